/*
 * Shows a table of rows over a dimmed background, with an optional indicator view beside it. Views
 * are built on first use and put together when the controller's view loads; data, cell classes and
 * indicator may be set before or after that. Each row's data may choose a cell identifier, which
 * selects both the cell and its height. After layout the table shrinks to its rows, and a deferred
 * step moves the container's anchor point to the indicator.
 */
#include "uikit/menu/JVMenuListViewController.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVHitTestView.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMenuListViewController);

namespace {

// One pending anchor update for the whole process.
bool g_anchorPending = false;

} // namespace

JVMenuListViewController::JVMenuListViewController() = default;

std::shared_ptr<UITableView> JVMenuListViewController::menuView()
{
    if (m_menuView)
        return m_menuView;
    m_menuView = std::make_shared<UITableView>(UIScreen::mainScreen()->bounds(), UITableViewStyle::Plain);
    m_menuView->setSeparatorColor(JV_HexAlphaColor(0, 0.1));
    m_menuView->setSeparatorInset({});
    m_menuView->setShowsHorizontalScrollIndicator(false);
    m_menuView->setShowsVerticalScrollIndicator(false);
    m_menuView->setAlwaysBounceVertical(false);
    m_menuView->setAlwaysBounceHorizontal(false);
    // Clipping cuts the rows to the rounded corners. It would cut off a shadow as well, which is
    // why the shadow belongs to the container.
    m_menuView->setClipsToBounds(true);
    m_menuView->layer()->setCornerRadius(8);
    // Needs a shared owner, so the table cannot be built from the constructor.
    auto self = sharedFromThis<JVMenuListViewController>();
    m_menuView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    m_menuView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    // Insets added by the platform would not be counted in viewDidLayoutSubviews, which sizes the
    // table from its rows alone.
    m_menuView->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    return m_menuView;
}

std::shared_ptr<UIView> JVMenuListViewController::backgroundView()
{
    if (m_background)
        return m_background;
    m_background = std::make_shared<UIView>(UIScreen::mainScreen()->bounds());
    m_background->setBackgroundColor(JV_HexAlphaColor(0, 0.2));
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // The controller owns the background, which owns the recognizer; a strong capture would close
    // that circle and keep them all alive.
    std::weak_ptr<JVMenuListViewController> weak = sharedFromThis<JVMenuListViewController>();
    tap->addTarget([weak](UIGestureRecognizer&) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto d = self->delegate(); d && d->respondsToBackgroundTap())
            d->jv_menuListBackgroundTapAction(*self);
    });
    tap->setDelegate(std::weak_ptr<UIGestureRecognizerDelegate>(sharedFromThis<JVMenuListViewController>()));
    m_background->addGestureRecognizer(tap);
    return m_background;
}

std::optional<bool> JVMenuListViewController::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer)
{
    // The menu's area matters only for recognizers attached to the controller's own view. The
    // background's tap sits on another view and may begin at once.
    if (!recognizer.view() || recognizer.view() != view().get() || !m_menuView)
        return true;
    CGPoint at = recognizer.locationInView(m_menuView.get());
    return !m_menuView->bounds().contains(at);
}

std::shared_ptr<JVHitTestView> JVMenuListViewController::containerView()
{
    if (m_container)
        return m_container;
    m_container = std::make_shared<JVHitTestView>(UIScreen::mainScreen()->bounds());
    m_container->layer()->setShadowColor(JV_HexAlphaColor(0, 0.1));
    m_container->layer()->setShadowOffset({ 0, 4 });
    m_container->layer()->setShadowRadius(8);
    m_container->layer()->setShadowOpacity(1);
    std::weak_ptr<JVMenuListViewController> weak = sharedFromThis<JVMenuListViewController>();
    // The container spans the screen above the background, so it must refuse points outside the
    // menu for taps to reach the background. With an unscrolled menu at (100, 300), the point (50,
    // 50) converts to (-50, -250) and is refused.
    m_container->setJv_pointInsideBlock([weak](CGPoint point, const UIEvent*, bool) {
        auto self = weak.lock();
        if (!self || !self->m_menuView)
            return false;
        CGPoint inMenu = self->m_container->convertPoint_toView(point, self->m_menuView.get());
        return self->m_menuView->bounds().contains(inMenu);
    });
    return m_container;
}

void JVMenuListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    view()->setBackgroundColor(UIColor::clearColor());
    // Added before the container so that it lies beneath it.
    view()->addSubview(backgroundView());
    view()->addSubview(containerView());
    setupIndicator();
    setupMenu();
    requestAnchorUpdate();
}

void JVMenuListViewController::registerCellClasses()
{
    auto table = menuView();
    for (std::size_t i = 0; i < m_cellClasses.size(); ++i) {
        const auto& cls = m_cellClasses[i];
        // A class without its own identifier goes by its name. The table and m_cellClassMap must
        // use the same key, since one makes the cell and the other supplies its height.
        std::string identifier = cls.menuCellIdentifier.value_or(cls.name);
        table->registerCellFactory(identifier, cls.make);
        m_cellClassMap[identifier] = cls;
        // The first class also serves rows that name no identifier. With classes A and B, such
        // rows become A cells, so the order of the array matters and an empty array leaves no
        // default.
        if (i == 0) {
            table->registerCellFactory(kDefaultIdentifier, cls.make);
            m_cellClassMap[kDefaultIdentifier] = cls;
        }
    }
}

void JVMenuListViewController::setupMenu()
{
    registerCellClasses();
    // Testing the superview keeps a repeated set-up from adding the table again.
    if (menuView()->superviewPointer() != containerView().get())
        containerView()->addSubview(menuView());
}

void JVMenuListViewController::setupIndicator()
{
    if (m_indicator && m_indicator->superviewPointer() != containerView().get())
        containerView()->insertSubview_belowSubview(m_indicator, m_menuView.get());
}

void JVMenuListViewController::setMenuDataArr(std::vector<std::shared_ptr<NSObject>> data)
{
    m_data = std::move(data);
    // Before loading, the data is just kept; calling menuView here would build the table too
    // early.
    if (isViewLoaded())
        menuView()->reloadData();
}

void JVMenuListViewController::setMenuCellClassArr(std::vector<JVMenuListCellClass> classes)
{
    m_cellClasses = std::move(classes);
    if (isViewLoaded())
        registerCellClasses();
}

void JVMenuListViewController::setIndicatorView(std::shared_ptr<UIView> indicator)
{
    // The old indicator must leave the container before its pointer is replaced, or it would stay
    // on screen.
    if (m_indicator)
        m_indicator->removeFromSuperview();
    m_indicator = std::move(indicator);
    if (isViewLoaded()) {
        setupIndicator();
        requestAnchorUpdate();
    }
}

std::string JVMenuListViewController::identifierForRow(long row) const
{
    // Rows out of range, data without the menu protocol and data that names no identifier all end
    // up with the default.
    if (row < 0 || std::size_t(row) >= m_data.size())
        return kDefaultIdentifier;
    if (auto chooser = std::dynamic_pointer_cast<JVMenuListDataProtocol>(m_data[std::size_t(row)]))
        if (auto id = chooser->menuReusableCellIdentifier())
            return *id;
    return kDefaultIdentifier;
}

std::shared_ptr<UITableViewCell> JVMenuListViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(identifierForRow(indexPath.row()), indexPath);
    // A cell that lacks the menu protocol is still shown, but receives no data.
    if (auto menuCell = std::dynamic_pointer_cast<JVMenuListCellProtocol>(cell))
        menuCell->setupMenuWithData(m_data[std::size_t(indexPath.row())]);
    return cell;
}

std::optional<double> JVMenuListViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (m_data.empty())
        return 0;
    auto it = m_cellClassMap.find(identifierForRow(indexPath.row()));
    // The class's function may be absent or decline by returning nullopt; in both cases the table
    // measures the row itself.
    if (it != m_cellClassMap.end() && it->second.menuCellHeightForData)
        if (auto h = it->second.menuCellHeightForData(m_data[std::size_t(indexPath.row())]))
            return *h;
    return UITableViewAutomaticDimension;
}

void JVMenuListViewController::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (auto d = delegate(); d && d->respondsToDidSelect())
        d->jv_menuList_didSelectRowAtIndexPath(*this, indexPath);
}

void JVMenuListViewController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    // A width of zero means the table has not been laid out yet, so row heights would mean
    // nothing.
    if (!m_menuView || !m_automaticHeight || m_menuView->frame().width() <= 0)
        return;
    CGRect f = m_menuView->frame();
    // The table first gets the full screen height so that its rows are measured in a tall frame,
    // then the height of their sum. Three rows of 62 points give 186; origin and width stay as
    // they were.
    m_menuView->setFrame(CGRect::make(f.minX(), f.minY(), f.width(), UIScreen::mainScreen()->bounds().height()));
    // Every row's laid-out height (the table places rows lazily, so the
    // rows' rectangles stand for their cells' frames).
    double sum = 0;
    for (long s = 0; s < m_menuView->numberOfSections(); ++s)
        for (long r = 0; r < m_menuView->numberOfRowsInSection(s); ++r)
            sum += m_menuView->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(r, s)).height();
    m_menuView->setFrame(CGRect::make(f.minX(), f.minY(), f.width(), sum));
}

void JVMenuListViewController::requestAnchorUpdate()
{
    if (!m_indicator || !m_anchorFollows || g_anchorPending)
        return;
    g_anchorPending = true;
    std::weak_ptr<JVMenuListViewController> weak = sharedFromThis<JVMenuListViewController>();
    DispatchQueue::main()->async([weak] {
        // Cleared before the controller is looked up, so a controller that has gone away cannot
        // leave the flag set and block later updates.
        g_anchorPending = false;
        if (auto self = weak.lock())
            self->updateAnchorPoint();
    });
}

void JVMenuListViewController::updateAnchorPoint()
{
    if (!m_indicator || !m_menuView || !m_container)
        return;
    auto layer = m_container->layer();
    CGPoint position = layer->position();
    CGPoint anchor = layer->anchorPoint();
    CGRect cb = m_container->bounds();
    CGPoint ind = m_indicator->center();
    CGPoint menu = m_menuView->center();
    double x = ind.x, y = ind.y;
    double dx = ind.x - menu.x, dy = ind.y - menu.y;
    // When the indicator's centre lies beyond the menu's edge, its outer edge is used instead of
    // its centre. For a menu 200 by 124 centred at (200, 300) and an indicator 20 by 10 at (250,
    // 233), dx is 50 and x stays 250, while dy is -67, past 62, and y becomes 228.
    if (std::abs(dx) > m_menuView->frame().width() / 2)
        x += (dx > 0 ? 1 : -1) * m_indicator->frame().width() / 2;
    if (std::abs(dy) > m_menuView->frame().height() / 2)
        y += (dy > 0 ? 1 : -1) * m_indicator->frame().height() / 2;
    // Anchor points are fractions of the bounds: (250, 228) in a 400 by 800 container gives
    // (0.625, 0.285). An empty side falls back to the middle and avoids a division by zero.
    CGPoint next { cb.width() > 0 ? x / cb.width() : 0.5, cb.height() > 0 ? y / cb.height() : 0.5 };
    layer->setAnchorPoint(next);
    // Moving the anchor alone would shift the container on screen, so the position moves by the
    // same distance: from (200, 400) with anchor (0.5, 0.5) to (250, 228). Later scaling then
    // grows from the indicator.
    layer->setPosition({ position.x + (next.x - anchor.x) * cb.width(), position.y + (next.y - anchor.y) * cb.height() });
}

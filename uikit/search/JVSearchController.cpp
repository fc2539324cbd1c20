#include "uikit/search/JVSearchController.h"

#include <algorithm>

#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIKeyboard.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/uikit/app/UIApplication.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/search/JVSearchControllerAppearance.h"
#include "uikit/search/JVSearchReadyDefaultViewController.h"

JV_REGISTER_CLASS(JVSearchController);

namespace {
// The platform's navigation-bar hide and show duration.
constexpr double kBarAnimation = 0.2;
} // namespace

JVSearchControllerAppearance::JVSearchControllerAppearance()
    : searchBarAppearance(std::make_shared<JVSearchBarAppearance>())
    , searchTableBackgroundColor(UIColor::whiteColor())
{
    auto& a = *searchBarAppearance;
    a.searchFieldInsets = { 10, 2, -2, 2 };
    a.cancelButtonInsets = { 6, -2, -6, 2 };
    a.separatorHeight = 0.5;
    a.separatorColor = JV_HexColor(0xDDDDDD);
    a.searchFieldCorner = 14;
    a.searchTextFont = UIFont::systemFontOfSize(14);
    a.searchTextColor = JV_HexColor(0x22242C);
    a.searchFieldBackgroundColor = JV_HexColor(0xF8F8F8);
    a.cancelButtonFont = UIFont::systemFontOfSize(16);
    a.cancelButtonNormalColor = JV_HexColor(0x495054);
    a.cancelButtonDisableColor = UIColor::colorWithHex(0x495054, 0.4);
}

std::shared_ptr<JVSearchControllerAppearance> JVSearchControllerAppearance::appearance()
{
    static const auto& shared = *new auto(std::make_shared<JVSearchControllerAppearance>());
    return shared;
}

JVSearchController::JVSearchController() : m_readyController(std::make_shared<JVSearchReadyDefaultViewController>()) {}

JVSearchController::~JVSearchController()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

JVSearchReadyControllerProtocol* JVSearchController::ready() const
{
    return dynamic_cast<JVSearchReadyControllerProtocol*>(m_readyController.get());
}

void JVSearchController::setSearchReadyController(std::shared_ptr<UIViewController> controller)
{
    if (controller == m_readyController)
        return;
    if (auto old = ready())
        old->setSearchController({});
    m_readyController = std::move(controller);
    if (auto fresh = ready())
        fresh->setSearchController(weakFromThis<JVSearchController>());
}

void JVSearchController::setSearchStatus(JVSearchStatus status)
{
    if (status == m_searchStatus)
        return;
    m_searchStatus = status;
    if (m_tableFrom && m_tableFrom->respondsToStatusDidChanged())
        m_tableFrom->searchControllerStatusDidChanged(*this);
    else
        searchControllerStatusDidChanged();
}

std::shared_ptr<UITableViewCell> JVSearchController::tableView_cellForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return std::make_shared<UITableViewCell>();
}

void JVSearchController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    setAutomaticallyAdjustsScrollViewInsets(false);
    view()->setBackgroundColor(UIColor::whiteColor());
    setJv_enableJVNaviRender(*this, true);
    if (auto r = ready())
        r->setSearchController(weakFromThis<JVSearchController>());
    _setupNavi();
    _setupSearch();
    _setupTable();
    m_searchStatus = JVSearchStatusNone;

    auto self = sharedFromThis<JVSearchController>();
    std::weak_ptr<JVSearchController> weak = self;
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(self, UIKeyboardWillShowNotification, [weak](const NSNotification& n) {
        if (auto s = weak.lock())
            s->searchControllerKeyboardWillShow(n.userInfo);
    });
    center.addObserver(self, UIKeyboardDidShowNotification, [weak](const NSNotification& n) {
        if (auto s = weak.lock())
            s->keyboardDidShow(n.userInfo);
    });
    center.addObserver(self, UIKeyboardWillHideNotification, [weak](const NSNotification& n) {
        if (auto s = weak.lock())
            s->keyboardWillHide(n.userInfo);
    });
    center.addObserver(self, UIKeyboardDidHideNotification, [weak](const NSNotification& n) {
        if (auto s = weak.lock())
            s->searchControllerKeyboardDidHide(n.userInfo);
    });
    m_tableView->addChangeObserver(std::weak_ptr<const void>(self), [weak](UIScrollView& sv, UIScrollViewChange change) {
        if (change != UIScrollViewChange::ContentOffset)
            return;
        if (auto s = weak.lock())
            s->contentOffsetDidChange(sv.contentOffset());
    });
}

void JVSearchController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (!m_searchBar)
        return;
    if (m_searchBar->isFirstResponder())
        setSearchStatus(m_searchBar->text().empty() ? JVSearchStatusReady : JVSearchStatusSearching);
    else
        setSearchStatus(JVSearchStatusNone);
}

void JVSearchController::_setupNavi()
{
    setJv_topBarSeparatorAlpha(*this, 0);
}

void JVSearchController::_setupSearch()
{
    m_searchBar = std::make_shared<JVSearchBar>(CGRectMake(0, 0, JV_ScreenWidth(), 56));
    m_searchBar->sizeToFit();
    m_searchBar->setDelegate(std::weak_ptr<UISearchBarDelegate>(std::static_pointer_cast<JVSearchBarDelegate>(sharedFromThis<JVSearchController>())));
    m_searchBar->setBackgroundColor(jv_naviPresentBackgroundColor(*this));
    setJv_topBarBlurAlpha(*this, 0);
    m_searchBar->addGestureRecognizer(std::make_shared<UIPanGestureRecognizer>());
    auto a = JVSearchControllerAppearance::appearance()->searchBarAppearance;
    m_searchBar->setAccessibilityIdentifier(a->searchAccessibilityIdentifier);
    m_searchBar->setJv_textFieldInsets(a->searchFieldInsets);
    m_searchBar->setJv_cancelButtonInsets(a->cancelButtonInsets);
    m_searchBar->setTintColor(a->tintColor);
    m_searchBar->setPlaceholder(a->placeholderText());
    m_searchBar->setJv_separatorColor(a->separatorColor);
    m_searchBar->setTranslucent(a->translucent);
    if (auto field = m_searchBar->jv_textField()) {
        field->layer()->setCornerRadius(std::max(0.0, a->searchFieldCorner));
        field->setFont(a->searchTextFont);
        field->setTextColor(a->searchTextColor);
        field->setBackgroundColor(a->searchFieldBackgroundColor);
    }
    m_searchBar->setSearchTextPositionAdjustment(a->searchTextOffset);
}

void JVSearchController::_setupTable()
{
    auto appearance = JVSearchControllerAppearance::appearance();
    auto self = sharedFromThis<JVSearchController>();
    if (!appearance->searchTableClass.empty() && !m_disableAppearanceTableClass) {
        auto made = ClassRegistry::shared().create(appearance->searchTableClass);
        m_tableFrom = std::dynamic_pointer_cast<JVSearchTableCustomProtocol>(made);
        if (m_tableFrom) {
            m_tableFrom->setSearchController(std::weak_ptr<JVSearchController>(self));
            m_tableView = m_tableFrom->tableViewWithFrame_style(CGRect {}, m_tableStyle);
        }
    }
    if (!m_tableView)
        m_tableView = std::make_shared<UITableView>(CGRect {}, m_tableStyle);
    m_tableView->setBackgroundColor(appearance->searchTableBackgroundColor ? appearance->searchTableBackgroundColor : UIColor::whiteColor());
    searchControllerTableViewInitial();
    if (m_tableView->contentInset() == UIEdgeInsets {})
        m_tableView->setContentInset({ 0, 0, JV_ScreenSafeBottom(), 0 });
    m_tableView->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    if (!m_tableView->tableDelegate())
        m_tableView->setDelegate(std::weak_ptr<UITableViewDelegate>(std::static_pointer_cast<UITableViewDelegate>(self)));
    if (!m_tableView->dataSource())
        m_tableView->setDataSource(std::weak_ptr<UITableViewDataSource>(std::static_pointer_cast<UITableViewDataSource>(self)));
    auto root = view();
    if (m_tableView->superviewPointer() != root.get())
        root->addSubview(m_tableView);
    m_tableConstraints = m_tableView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().bottom().right().equalTo(root);
        make.top().equalTo(root).offset(0);
    });

    m_container = JVSearchBarContainer::initWithSearchBar(m_searchBar);
    const UIEdgeInsets insets = appearance->searchBarBoundsInsets;
    const double containerHeight = m_searchBar->frame().size.height - insets.top - insets.bottom;
    setJv_height(*m_container, containerHeight);
    setJv_bottom(*m_searchBar, containerHeight + insets.bottom);
    m_tableView->setTableHeaderView(m_container);

    m_statusBarFillView = std::make_shared<UIView>();
    m_statusBarFillView->setBackgroundColor(m_searchBar->backgroundColor());
    root->insertSubviewAtIndex(m_statusBarFillView, 0);
    auto table = m_tableView;
    m_statusBarFillView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(root);
        make.bottom().equalTo(table->mas_top());
    });
}

void JVSearchController::setTableTop(double top)
{
    auto root = view();
    m_tableView->mas_updateConstraints([&](ConstraintMaker& make) { make.top().equalTo(root).offset(top); });
}

void JVSearchController::_setupReadyVC()
{
    if (!m_readyController)
        return;
    auto overlay = m_readyController->view();
    auto root = view();
    if (overlay->superviewPointer() == root.get())
        return;
    root->addSubview(overlay);
    addChildViewController(m_readyController);
    m_readyController->didMoveToParentViewController(this);
    layoutReadyOverlay();
}

void JVSearchController::layoutReadyOverlay()
{
    // By frame: the bar moves between the table header and the screen's
    // view, and the overlay hangs from its bottom wherever it is.
    if (!m_readyController || !m_readyController->isViewLoaded())
        return;
    auto overlay = m_readyController->view();
    auto root = view();
    if (overlay->superviewPointer() != root.get())
        return;
    UIView* barParent = m_searchBar->superviewPointer();
    const double top = barParent ? barParent->convertRect_toView(m_searchBar->frame(), root.get()).maxY() : 0;
    const CGRect b = root->bounds();
    overlay->setFrame(CGRectMake(0, top, b.size.width, std::max(0.0, b.size.height - top)));
}

void JVSearchController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    layoutReadyOverlay();
}

std::optional<bool> JVSearchController::searchBarShouldBeginEditing(UISearchBar&)
{
    if (!m_movingBar)
        _searchInputBegin();
    return true;
}

void JVSearchController::moveBar(const std::function<void()>& move)
{
    // Re-parenting a view ends its editing here; the search goes on, so the
    // field takes the keyboard back without starting the search again.
    const bool editing = m_searchBar->isFirstResponder();
    m_movingBar = true;
    move();
    if (editing)
        m_searchBar->becomeFirstResponder();
    m_movingBar = false;
}

void JVSearchController::_searchInputBegin()
{
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, true);
    m_searchBar->setShowsCancelButton_animated(true, true);
    auto appearance = JVSearchControllerAppearance::appearance();
    double top = 0;
    if (JV_IsNotchScreen())
        top = JV_ScreenSafeTop();
    else if (!UIApplication::sharedApplication() || !UIApplication::sharedApplication()->isStatusBarHidden())
        top = appearance->searchBarBoundsInsets.top - (appearance->searchBarAppearance->searchFieldInsets.top + 10) + 20;
    setTableTop(top);
    auto self = sharedFromThis<JVSearchController>();
    const bool empty = m_searchBar->text().empty();
    UIView::animateWithDuration_delay_options_animations_completion(kBarAnimation, 0, 0,
        [self, empty] {
            self->view()->layoutIfNeeded();
            if (empty) {
                self->_setupReadyVC();
                if (auto r = self->ready())
                    r->viewControllerWillAppearWithAnimation(true);
            }
        },
        [weak = std::weak_ptr<JVSearchController>(self)](bool) {
            auto s = weak.lock();
            if (!s)
                return;
            const bool isEmpty = s->m_searchBar->text().empty();
            s->setSearchStatus(isEmpty ? JVSearchStatusReady : JVSearchStatusSearching);
            auto root = s->view();
            const CGRect frame = s->m_searchBar->superviewPointer()
                ? s->m_searchBar->superviewPointer()->convertRect_toView(s->m_searchBar->frame(), root.get())
                : s->m_searchBar->frame();
            s->moveBar([&] {
                root->addSubview(s->m_searchBar);
                s->m_searchBar->setFrame(frame);
            });
            s->layoutReadyOverlay();
            if (isEmpty)
                if (auto r = s->ready())
                    r->viewControllerDidAppear();
        });
}

void JVSearchController::searchBarCancelButtonClicked(UISearchBar&)
{
    _searchInputEnd();
}

void JVSearchController::placeBarInContainer(double bottom)
{
    moveBar([&] { m_container->addSubview(m_searchBar); });
    setJv_bottom(*m_searchBar, bottom);
}

void JVSearchController::_searchInputEnd()
{
    m_searchBar->resignFirstResponder();
    m_searchBar->setText(std::nullopt);
    const JVSearchStatus old = m_searchStatus;
    setSearchStatus(JVSearchStatusNone);
    m_tableView->setContentOffset({ 0, 0 });
    if (!m_resultController)
        m_tableView->reloadData();
    m_searchBar->setShowsCancelButton_animated(false, true);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, true);
    setTableTop(0);
    auto self = sharedFromThis<JVSearchController>();
    UIView::animateWithDuration_delay_options_animations_completion(kBarAnimation, 0, 0,
        [self, old] {
            self->view()->layoutIfNeeded();
            if (old == JVSearchStatusReady)
                if (auto r = self->ready())
                    r->viewControllerWillDisappearWithAnimation(true);
            setJv_bottom(*self->m_searchBar, self->m_container->frame().size.height);
        },
        [weak = std::weak_ptr<JVSearchController>(self), old](bool) {
            auto s = weak.lock();
            if (!s)
                return;
            const double y = s->m_tableView->contentOffset().y;
            const double d = s->m_searchStatus != JVSearchStatusNone ? y : std::min(y, 0.0);
            s->placeBarInContainer(s->m_container->frame().size.height + d);
            if (old == JVSearchStatusReady)
                if (auto r = s->ready())
                    r->viewControllerDidDisappear();
        });
}

void JVSearchController::searchBar_textDidChange(UISearchBar&, const std::string& text)
{
    const JVSearchStatus old = m_searchStatus;
    const JVSearchStatus now = text.empty() ? JVSearchStatusReady : JVSearchStatusSearching;
    setSearchStatus(now);
    if (now == JVSearchStatusReady) {
        _setupReadyVC();
        if (auto r = ready()) {
            r->viewControllerWillAppearWithAnimation(false);
            r->viewControllerDidAppear();
        }
    } else if (old == JVSearchStatusReady) {
        if (auto r = ready()) {
            r->viewControllerWillDisappearWithAnimation(false);
            r->viewControllerDidDisappear();
        }
    }
    if (!m_resultController && text.empty())
        m_tableView->setContentOffset({ 0, 0 });
    if (m_tableFrom && m_tableFrom->respondsToTextDidChange()) {
        m_tableFrom->searchController_textDidChange(*this, text);
        return;
    }
    if (!m_resultController && (old == JVSearchStatusSearching || now == JVSearchStatusSearching))
        m_tableView->reloadData();
}

void JVSearchController::contentOffsetDidChange(CGPoint offset)
{
    if (!m_tableView || !m_container)
        return;
    if (m_tableView->isDragging()) {
        if (offset.y < m_lastContentOffset.y)
            m_dragDirection = -1;
        else if (offset.y > m_lastContentOffset.y)
            m_dragDirection = 1;
    }
    m_lastContentOffset = offset;
    auto insets = JVSearchControllerAppearance::appearance()->searchBarBoundsInsets;
    if (m_searchBar->superviewPointer() == m_container.get()) {
        const double a = m_searchStatus == JVSearchStatusNone && offset.y >= 0 ? 0 : offset.y;
        setJv_bottom(*m_searchBar, m_container->frame().size.height + a + insets.bottom);
    }
    auto nav = navigationController();
    if (!nav)
        return;
    const CGRect bar = m_searchBar->superviewPointer()
        ? m_searchBar->superviewPointer()->convertRect_toView(m_searchBar->frame(), nav->view().get())
        : m_searchBar->frame();
    const double navBottom = nav->navigationBar() ? nav->navigationBar()->frame().maxY() : 0;
    const CGRect tf = m_tableView->frame();
    const double alpha = navBottom >= bar.maxY() && tf.origin.x >= 0 && tf.origin.y >= 0 ? 1 : 0;
    if (alpha != jv_naviPresentSeparatorAlpha(*this))
        setJv_topBarSeparatorAlpha(*this, alpha);
}

void JVSearchController::scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate)
{
    if (!decelerate && !m_searchBar->isFirstResponder()) {
        const double h = m_container->frame().size.height;
        const double y = scrollView.contentOffset().y;
        if (y < h) {
            const double threshold = m_dragDirection == -1 ? 2 * h / 3 : h / 3;
            scrollView.setContentOffset_animated({ 0, y > threshold ? h : 0 }, true);
        }
    }
    m_dragDirection = 0;
}

void JVSearchController::keyboardDidShow(const Value& userInfo)
{
    const CGRect end = UIKeyboardFrameFromValue(userInfo[UIKeyboardFrameEndUserInfoKey]);
    const double overlap = std::max(0.0, JV_ScreenHeight() - end.origin.y);
    UIEdgeInsets inset = m_tableView->contentInset();
    inset.bottom = inset.bottom - m_keyboardInset + overlap;
    m_tableView->setContentInset(inset);
    m_keyboardInset = overlap;
}

void JVSearchController::keyboardWillHide(const Value&)
{
    UIEdgeInsets inset = m_tableView->contentInset();
    inset.bottom -= m_keyboardInset;
    m_tableView->setContentInset(inset);
    m_keyboardInset = 0;
}

void JVSearchController::jv_searchBarCancelButtonInitial()
{
    auto button = m_searchBar->jv_cancelButton();
    if (!button)
        return;
    auto a = JVSearchControllerAppearance::appearance()->searchBarAppearance;
    if (a->cancelButtonFont)
        button->titleLabel()->setFont(a->cancelButtonFont);
    button->setTitleColor(a->cancelButtonNormalColor, UIControlStateNormal);
    button->setTitleColor(a->cancelButtonHighlightColor, UIControlStateHighlighted);
    button->setTitleColor(a->cancelButtonDisableColor, UIControlStateDisabled);
    button->setAccessibilityIdentifier(a->cancelAccessibilityIdentifier);
    searchControllerRightButtonInitial();
}

void JVSearchController::setJv_topBarBackgroundColor(UIColorPtr color)
{
    ::setJv_topBarBackgroundColor(*this, std::move(color));
    m_searchBar->setBackgroundColor(::jv_topBarBackgroundColor(*this));
    m_statusBarFillView->setBackgroundColor(m_searchBar->backgroundColor());
}

/*
 * Shows the list of homes in a panel that slides down from the top over a dimmed background.
 * build() makes the views once, reloadTableView() sizes the panel to the number of homes, and
 * show() and hide() animate it in and out. Rows come from the view's own home manager, while the
 * check mark and the switch go through the data manager, held weakly because that object owns this
 * view. hide() also detaches the view, so it has to be added to a window again before the next
 * show().
 */
#include "features/home/switcher/JVHomeManageView.h"

#include "features/home/JVHomeEvents.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/switcher/JVHomeDataManager.h"
#include "features/home/switcher/JVHomeManageCell.h"
#include "features/home/switcher/JVHomeManageFooter.h"
#include "features/home/switcher/JVHomeManagerUtil.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/gestures/UITouch.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVHomeManageView);

JVHomeManageView::JVHomeManageView(CGRect frame)
    : UIView(frame)
    , m_homeManager(std::make_shared<JarvoSmartHomeManager>())
{
    // Starts hidden and without subviews. Those wait for build(), because wiring the table and
    // gestures uses sharedFromThis(), which does not work inside a constructor.
    setHidden(true);
}

// Creates the subviews on the first call and does nothing afterwards, so each entry point can call
// it without checking.
void JVHomeManageView::build()
{
    if (m_built)
        return;
    m_built = true;
    double w = bounds().size.width;
    m_tapView = std::make_shared<UIView>(bounds());
    m_tapView->setBackgroundColor(UIColor::clearColor());
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(sharedFromThis<JVHomeManageView>(), [](JVHomeManageView& v, UIGestureRecognizer&) { v.hide(); });
    // The delegate lets gestureRecognizer_shouldReceiveTouch() keep touches on the panel from
    // closing it.
    tap->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(sharedFromThis<JVHomeManageView>()));
    m_tapView->addGestureRecognizer(tap);
    addSubview(m_tapView);

    // Height 0 is a placeholder; reloadTableView() gives the panel and table their real frames.
    // The panel is added after the tap view and so lies above it.
    m_contentView = std::make_shared<UIView>(CGRect::make(0, 0, w, 0));
    m_contentView->setBackgroundColor(UIColor::whiteColor());
    addSubview(m_contentView);

    m_tableView = std::make_shared<UITableView>(CGRect::make(0, 0, w, 0), UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setBackgroundColor(UIColor::whiteColor());
    auto self = sharedFromThis<JVHomeManageView>();
    m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    m_contentView->addSubview(m_tableView);

    m_footerView = std::make_shared<JVHomeManageFooter>(CGRect::make(0, 0, w, kRowHeight));
    auto footerTap = std::make_shared<UITapGestureRecognizer>();
    footerTap->addTarget(self, [](JVHomeManageView& v, UIGestureRecognizer&) { v.footerTapped(); });
    m_footerView->addGestureRecognizer(footerTap);
    m_contentView->addSubview(m_footerView);
}

// Blank strip at the top of the panel, above the first row; it is taller on notched screens.
double JVHomeManageView::bandHeight() const { return JV_IsNotchScreen() ? 44 : 20; }

// Fits the panel to its rows, capped at two thirds of the screen plus the band; the extra row is
// the footer. Taking rows of 50, a screen of 812 and a band of 44, three homes need 200 and give
// 244. Twelve homes need 650, over the limit of about 541, so the panel is about 585 and the list
// scrolls.
double JVHomeManageView::panelHeight() const
{
    double band = bandHeight();
    double most = JV_ScreenHeight() * 2 / 3;
    float rows = float(m_homeManager->homes().size() + 1) * float(kRowHeight);
    return most > rows + 28 ? band + rows : most + band;
}

// Shows the homes already cached at once, then asks for a fresh list. Failure reloads too, so the
// panel gets a proper size even if no list ever arrived.
void JVHomeManageView::updateHomeList()
{
    build();
    if (!m_homeManager->homes().empty())
        reloadTableView();
    std::weak_ptr<JVHomeManageView> weak = weakFromThis<JVHomeManageView>();
    m_homeManager->getHomeListWithSuccess(
        [weak](const auto&) {
            if (auto self = weak.lock())
                self->reloadTableView();
        },
        [weak](const NSError&) {
            if (auto self = weak.lock())
                self->reloadTableView();
        });
}

void JVHomeManageView::reloadTableView()
{
    build();
    double w = bounds().size.width, h = panelHeight(), band = bandHeight();
    CGRect frame = m_contentView->frame();
    frame.size = { w, h };
    // Only the first layout moves the panel, placing it just above the top edge so that show() can
    // slide it in. Later reloads keep its y, so a list arriving while the panel is open resizes it
    // without closing it.
    if (!m_hasLoad) {
        frame.origin.y = -h;
        m_hasLoad = true;
    }
    m_contentView->setFrame(frame);
    // The table gets what the band and footer leave: in a panel of 244 with rows of 50 that is 244
    // - 44 - 50 = 150, exactly three homes.
    m_tableView->setFrame(CGRect::make(0, band, w, h - band - kRowHeight));
    m_footerView->setFrame(CGRect::make(0, h - kRowHeight, w, kRowHeight));
    m_tableView->reloadData();
}

void JVHomeManageView::show()
{
    build();
    setHidden(false);
    // Comes before the animation, so that with cached homes the panel already has its size when it
    // starts to move.
    updateHomeList();
    // Scrolling to row 0 needs that row to exist, and the list may still be empty here. When it
    // does exist, the panel opens at the top and not where it was last scrolled.
    if (m_tableView->numberOfRowsInSection(0) > 0)
        m_tableView->scrollToRowAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForRow_inSection(0, 0),
            UITableViewScrollPosition::Top, false);
    auto weak = weakFromThis<JVHomeManageView>();
    UIView::animateWithDuration_animations(0.3, [weak] {
        if (auto self = weak.lock()) {
            CGRect frame = self->m_contentView->frame();
            frame.origin.y = 0;
            self->m_contentView->setFrame(frame);
            self->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
        }
    });
}

void JVHomeManageView::hide()
{
    auto weak = weakFromThis<JVHomeManageView>();
    UIView::animateWithDuration_animations_completion(
        0.3,
        [weak] {
            if (auto self = weak.lock()) {
                CGRect frame = self->m_contentView->frame();
                frame.origin.y = -frame.size.height;
                self->m_contentView->setFrame(frame);
                self->setBackgroundColor(UIColor::clearColor());
            }
        },
        [weak](bool) {
            // Hiding and detaching wait for the animation to end; done earlier, they would cut off
            // the slide.
            if (auto self = weak.lock()) {
                self->setHidden(true);
                self->removeFromSuperview();
            }
        });
}

void JVHomeManageView::footerTapped()
{
    if (auto routes = JVModule::routeService())
        routes->openRoute("jvsh_house_manage", Value());
    JVHomeEvents::record(JVHomeEvents::kHomeManageOpened);
    hide();
}

void JVHomeManageView::layoutSubviews()
{
    UIView::layoutSubviews();
    // The tap view does not exist before build(), and layout can run earlier.
    if (m_tapView)
        m_tapView->setFrame(bounds());
}

long JVHomeManageView::tableView_numberOfRowsInSection(UITableView&, long)
{
    return long(m_homeManager->homes().size());
}

std::shared_ptr<UITableViewCell> JVHomeManageView::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVHomeManageCell>(
        table.dequeueReusableCellWithIdentifier(JVHomeManageCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<JVHomeManageCell>();
    auto homes = m_homeManager->homes();
    // The index is checked against the current list, which may have become shorter since the table
    // last counted its rows.
    if (std::size_t(indexPath.row()) < homes.size()) {
        const auto& home = homes[std::size_t(indexPath.row())];
        auto keeper = m_dataManager.lock();
        auto current = keeper ? keeper->currentHome() : nullptr;
        // The mark needs both a live data manager and a current home; without either, no row is
        // marked. The waiting text appears only for homes whose status is kInvited.
        cell->setContent(home->name(), current && current->homeId() == home->homeId(),
            home->dealStatus() != JVSmartHouseHomeBiz::kInvited);
    }
    return cell;
}

std::optional<double> JVHomeManageView::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // Must stay the height panelHeight() counts with, or the panel would no longer fit its rows.
    return kRowHeight;
}

// Closes the panel first, so a tap on a row that no longer exists or on a pending home also closes
// it, just without switching. Otherwise the data manager stores the new home and tells the
// listeners.
void JVHomeManageView::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    hide();
    auto homes = m_homeManager->homes();
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= homes.size())
        return;
    auto home = homes[std::size_t(indexPath.row())];
    if (JVHomeManagerUtil::checkHomeIsPending(home))
        return;
    JVHomeEvents::record(JVHomeEvents::kHomeSwitched);
    if (auto keeper = m_dataManager.lock())
        keeper->changeCurrentHome(home->homeId());
}

std::optional<bool> JVHomeManageView::gestureRecognizer_shouldReceiveTouch(UIGestureRecognizer&, UITouch& touch)
{
    // Accepts only touches below the panel's lower edge. The tap view fills this view from its
    // origin, so both values share one coordinate system: with a panel ending at 244, a touch at y
    // 300 closes it and one at y 100 is left to the rows.
    return touch.locationInView(m_tapView.get()).y > m_contentView->frame().maxY();
}

/*
 * Runs the scene tab: two scrolling lists in a pager, tap-to-run rules on page 0 and automations
 * on page 1, under a segment and a top bar. The lists live in JVSceneListStore; loadData asks it
 * for them, and its callbacks lead to rebuild, which throws the cards away and makes new ones.
 * Cards keep a section and a row, not a record, so a tap looks its rule up in the store again.
 * m_page ties segment, pager and actions together, while m_currentHome feeds the camera button.
 */
#include "features/scene/tab/JVSceneIndexViewController.h"

#include <algorithm>

#include "features/camera/module/JVCameraPanelModuleImpl.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "sdk/device/Service/JVMultiCameraSettings.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/skin/JVPopOptionView.h"
#include "features/scene/tab/JVDefaultSceneIndexEmptyCell.h"
#include "features/home/switcher/JVHomeDataManager.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/list/JVSceneHomeNavigation.h"
#include "features/scene/list/JVSceneItemIcons.h"
#include "features/scene/list/JVSceneListStore.h"
#include "features/scene/list/JVSceneRecommendMatch.h"
#include "features/scene/module/JVSceneRoutes.h"
#include "modulekit/JVUsageEvent.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "features/scene/run/JVSceneRunner.h"
#include "features/scene/list/JVSceneCardLook.h"
#include "features/scene/tab/JVSceneIndexAutoCell.h"
#include "features/scene/tab/JVSceneIndexNaviBarLeftView.h"
#include "features/scene/tab/JVSceneIndexNaviBarRightView.h"
#include "features/scene/tab/JVSceneIndexSceneCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "modulekit/services/JVSpeechProtocol.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/refresh/JVSmartRefreshHeader.h"

JV_REGISTER_CLASS(JVSceneIndexViewController);
JV_INSTANCE_VARIABLES(JVSceneIndexViewController, m_segment, m_paging, m_leftNav, m_rightNav, m_menu, m_shadow)

namespace {

// JV_EVENT_SCENE_LIST_QUERY_NO_HOMEID
constexpr const char* kEventListWithoutHome = "3f7119a377c03a09b7fd4b5a65feaaf5";
constexpr double kTopInset = 9, kBottomInset = 16, kSideInset = 16, kHeaderHeight = 58, kCardGap = 10;

void openRoute(const char* host, const Value& params = Value())
{
    // Without a route service the request is dropped silently.
    if (auto routes = JVModule::routeService())
        routes->openRoute(host, params);
}

// The title is wrapped in a control so that it can be kept in the same list as the cards and leave
// with them at the next rebuild. It takes no touches. The label's height is 58 - 24 - 12 = 22.
std::shared_ptr<UIControl> sectionHeader(const std::string& title, double y, double width)
{
    auto holder = std::make_shared<UIControl>();
    holder->setFrame(CGRect::make(kSideInset, y, width, kHeaderHeight));
    holder->setUserInteractionEnabled(false);
    auto label = std::make_shared<UILabel>();
    label->setText(title);
    label->setFont(UIFont::boldSystemFontOfSize(16));
    label->setTextColor(JV_HexColor(0x22242C));
    label->setFrame(CGRect::make(4, 24, width - 8, kHeaderHeight - 24 - 12));
    holder->addSubview(label);
    return holder;
}

} // namespace

void JVSceneIndexViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xFFFFFF));
    auto self = sharedFromThis<JVSceneIndexViewController>();
    // The views, headers and the shared store keep the closures made below. A strong pointer in
    // those the page itself owns would form a cycle and keep the page alive.
    std::weak_ptr<JVSceneIndexViewController> weak = self;
    double width = JV_ScreenWidth();

    // The top bar: the home (or the user) on the left, the buttons on the right.
    m_leftNav = std::make_shared<JVSceneIndexNaviBarLeftView>();
    // On a screen 375 wide this gives 375 - 64 - 112 = 199. The 112 is the width of the right
    // view.
    m_leftNav->setFrame(CGRect::make(0, 0, std::max(0.0, width - 64 - 112), 44));
    m_leftNav->setButtonDidClicked([] { JVHomeDataManager::sharedInstance()->showHomeManageView(); });
    m_rightNav = std::make_shared<JVSceneIndexNaviBarRightView>(
        [weak] {
            // The check made for showing the button is repeated at the tap, because the home or
            // its devices may have changed since.
            auto page = weak.lock();
            auto home = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
            if (home && page && page->shouldShowIPC())
                openRoute(JV_URL_CAMERAPANEL_JV_MULTI_CAMERA_PANEL, Value::dict({ { "homeId", home->homeId() } }));
        },
        [] {
            if (auto speech = JVModule::serviceOfProtocol<JVSpeechProtocol>())
                speech->showSpeechController();
        },
        [weak] {
            if (auto self = weak.lock())
                self->addRule();
        });
    setJv_topBarLeftItem(*this, JVNavigationBarItem::itemWithCustomView(m_leftNav));
    setJv_topBarRightItem(*this, JVNavigationBarItem::itemWithCustomView(m_rightNav));
    JVHomeDataManager::sharedInstance()->addDelegate(std::static_pointer_cast<JVHomeManagerDelegate>(self));
    // Has to come before refreshHomeContent below: the camera button is decided from
    // m_currentHome, and without it stays hidden.
    configureCurrentHomeDelegate();

    // Two pages side by side; the segment overlays their top.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        auto page = std::make_shared<UIScrollView>();
        page->setBackgroundColor(UIColor::whiteColor());
        page->setShowsVerticalScrollIndicator(false);
        page->setAlwaysBounceVertical(true);
        page->setAccessibilityIdentifier(i == 0 ? "scenepage_scenes" : "scenepage_autos");
        // Pulled down, the lists load again from the cloud.
        m_refresh[i] = JVSmartRefreshHeader::headerWithRefreshingBlock([weak] {
            if (auto self = weak.lock())
                self->loadData();
        });
        setJv_refreshHeader(*page, m_refresh[i]);
        // Both lists report to this one delegate, which tells them apart by address in
        // pageIndexOf.
        page->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(self));
        m_pages[i] = page;
    }
    m_paging = std::make_shared<JVTabPagingContainer>(CGRect {}, self);
    m_paging->setDatasource(std::static_pointer_cast<JVTabPagingContainerDataSource>(self));
    m_paging->setDelegate(std::static_pointer_cast<JVTabPagingContainerDelegate>(self));
    m_paging->setHoverViewPositionYOnCurrentItemScrollView(0);
    m_paging->scrollView()->setBounces(true);
    m_paging->setBackgroundColor(UIColor::whiteColor());
    m_paging->setAccessibilityIdentifier("scenepage_pages");
    // Only pages in view take part in the screen (finding, tapping).
    m_paging->scrollView()->addChangeObserver(self, [weak](UIScrollView&, UIScrollViewChange change) {
        // Other kinds of change are ignored; only a moved offset can bring a page into view or
        // take it out.
        if (auto self = weak.lock(); self && change == UIScrollViewChange::ContentOffset)
            self->showPagesInView();
    });
    // Added before the segment, the menu button and the shadow, so that these lie above the lists.
    view()->addSubview(m_paging);

    auto theme = JVTheme::theme();
    m_segment = std::make_shared<JVSegmentedControl>(CGRect::make(12, JV_NaviBarHeight(), width - 80, kSegmentHeight));
    m_segment->setTitles({ jv_localized("scene_ui_one_click_excute"), jv_localized("jv_automatic") });
    m_segment->setItemAccessibilityIdentifiers({ "scenepage_tab_scenes", "scenepage_tab_autos" });
    m_segment->setDefaultSelectedIndex(0);
    m_segment->itemSpacing = 10;
    m_segment->titleLabelZoomEnabled = false;
    m_segment->titleColor = JV_HexColor(0x495054);
    m_segment->titleFont = UIFont::systemFontOfSize(16);
    m_segment->titleSelectedColor = JV_HexColor(0x22242C);
    m_segment->titleSelectedFont = UIFont::systemFontOfSize(16);
    m_segment->titleLabelStrokeWidthEnabled = true;
    m_segment->contentEdgeInsetLeft = 0.0;
    m_segment->indicatorColor = theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF);
    m_segment->indicatorWidth = 10.0;
    m_segment->setIndicatorVerticalOffset(-5);
    m_segment->setBackgroundColor(UIColor::whiteColor());
    m_segment->setDelegate(std::static_pointer_cast<JVSegmentControlDelegate>(self));
    // The pager has to exist by now, since the segment is given its scroll view.
    m_segment->setContentScrollView(m_paging->scrollView());
    view()->addSubview(m_segment);

    m_menu = std::make_shared<UIButton>();
    auto gear = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_hover_setting");
    m_menu->setImage(gear ? gear->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr, UIControlStateNormal);
    m_menu->setTintColor(UIColor::blackColor());
    m_menu->setAccessibilityIdentifier("scenepage_menu");
    m_menu->setAccessibilityLabel(jv_localized("jv_accessibility_scene_settings"));
    m_menu->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->showMenu();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(m_menu);
    // A faint shadow under the segment as the cards pass beneath it.
    m_shadow = std::make_shared<UIView>();
    m_shadow->setUserInteractionEnabled(false);
    auto gradient = CAGradientLayer::layer();
    gradient->setColors({ UIColor::colorWithWhite(0.2, 0.05), UIColor::colorWithWhite(0.2, 0) });
    gradient->setLocations({ 0, 1 });
    gradient->setStartPoint({ 0, 0 });
    gradient->setEndPoint({ 0, 1 });
    gradient->setFrame(CGRect::make(0, 0, width, 16));
    m_shadow->layer()->addSublayer(gradient);
    view()->addSubview(m_shadow);

    auto store = JVSceneListStore::shared();
    // The store outlives this page, so its callback goes through the weak pointer and does nothing
    // once the page is gone.
    store->setOnChange([weak](const std::string&) {
        if (auto self = weak.lock())
            self->rebuild();
    });
    store->followCloudChanges();
    auto& center = NSNotificationCenter::defaultCenter();
    // Bursts of list, home, group and gateway changes end in one reload.
    store->followReloadNotifications([weak](bool withTemplates) {
        auto self = weak.lock();
        if (!self)
            return;
        // Only a change that touches the templates pays for the full load.
        if (withTemplates) {
            self->loadData();
            return;
        }
        // No success handler is given, so drawing the new lists is left to the store's change
        // callback set above.
        JVSceneListStore::shared()->loadWithoutTemplates(nullptr, [](const NSError& error) { JXProgressUtils::showError(error); });
    });
    // This observer and the two after it ask for the main queue, because their blocks touch views.
    center.addObserver(self, kNotificationSmartSceneRecomDeleted, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->loadData();
    }, nullptr, DispatchQueue::main());
    center.addObserver(self, kNotificationSmartSceneCreateSmartSuccess, [weak](const NSNotification& note) {
        if (auto self = weak.lock())
            self->handleCreated(note.userInfo);
    }, nullptr, DispatchQueue::main());
    // Pages pushed above this one may belong to the former home, so a new home id brings the stack
    // back to its root.
    center.addObserver(self, JVSmartHouseHomeBiz::kHomeIdDidChanged, [weak](const NSNotification&) {
        if (auto self = weak.lock(); self && self->navigationController())
            self->navigationController()->popToRootViewControllerAnimated(true);
    }, nullptr, DispatchQueue::main());

    // The pager asks numOfitemForPagingContainer and itemForPagingContainer_atIndex for its pages,
    // so m_pages has to be filled before this.
    m_paging->reloadData();
    m_segment->reloadData();
    // The last list of the home shows at once; the cloud's follows.
    if (store->all().empty())
        store->showCached();
    refreshHomeContent();
    // Draws what the store holds now without waiting for loadData. The cards take their sizes from
    // the screen width, so this works before the first layout pass.
    rebuild();
    loadData();
}

void JVSceneIndexViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    double width = bounds.size.width;
    m_segment->setFrame(CGRect::make(12, top, width - 80, kSegmentHeight));
    // On a view 375 wide the button starts at 375 - 40.5 = 334.5, while the segment ends at 12 +
    // 295 = 307, so the two do not meet.
    m_menu->setFrame(CGRect::make(width - 13.5 - 27, top + 12, 27, 27));
    m_shadow->setFrame(CGRect::make(0, top + kSegmentHeight, width, 16));
    CGRect pager = CGRect::make(0, top, width, std::max(0.0, bounds.size.height - top));
    // Layout passes can be frequent, and making all the cards again is costly, so this happens
    // only when the pager's frame has really changed.
    if (m_paging->frame() != pager) {
        m_paging->setFrame(pager);
        // The lists start under the segment and end above the tab bar.
        double height = std::max(0.0, pager.size.height - kSegmentHeight - JV_TabBarHeight());
        // The pages stand side by side: with a width of 375 they start at 0 and 375.
        // showPagesInView relies on these frames.
        for (std::size_t i = 0; i < m_pages.size(); ++i)
            m_pages[i]->setFrame(CGRect::make(width * double(i), kSegmentHeight, width, height));
        m_paging->reloadData();
        // Returns to the page that was on show, without animation, after the pager has read its
        // pages again.
        m_paging->jumpToItemWithIndex_animated(std::size_t(m_page), false);
        rebuild();
    }
    showPagesInView();
}

void JVSceneIndexViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    NSNotificationCenter::defaultCenter().post("JVDefaultSceneConfigureEmptyCellRoleNotice");
    // Other pages may have changed the home or the user while this one was covered, so the bar is
    // brought up to date each time.
    refreshHomeContent();
}

void JVSceneIndexViewController::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    // Back from the editor: the next editor opened here may be for no card.
    m_editedSceneId.clear();
}

void JVSceneIndexViewController::refreshHomeContent()
{
    // The bar is made in viewDidLoad; a call before that has nothing to fill.
    if (!m_leftNav)
        return;
    JVSmartHouseHomeBiz homes;
    // The index is brought up to date before the current home is read below, so that the bar works
    // from the settled choice.
    if (!homes.hasNoHome())
        homes.updateCurrentIndex();
    auto home = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
    m_titleText = home ? home->name() : "";
    // The camera button counts the home's cameras, whoever the bar names.
    updateCameraButton();
    // A user without a home of their own, or with only the untouched
    // default one, sees who they are instead of a home to switch.
    if (homes.hasNoHome() || homes.hasOneHome()) {
        auto user = JarvoSmartUser::sharedInstance();
        // Without a user the address is empty, and the default picture is passed along as the
        // placeholder.
        m_leftNav->updateImageUrl(user ? user->headIconUrl() : std::string());
        return;
    }
    // With no current home the name is empty and the id 0; the left view then keeps its old title
    // but takes the new id.
    m_leftNav->updateTitle_andHomeId(m_titleText, home ? home->homeId() : 0);
}

bool JVSceneIndexViewController::shouldShowIPC() const
{
    // With no home bound yet the answer is no, so the button stays hidden.
    return m_currentHome && JVMultiCameraSettings::offered(m_currentHome->deviceList());
}

void JVSceneIndexViewController::updateCameraButton()
{
    if (m_rightNav)
        m_rightNav->showIPC(shouldShowIPC());
}

void JVSceneIndexViewController::configureCurrentHomeDelegate()
{
    // The old home is let go before the new one is bound. If both turn out to be the same object,
    // the reverse order would leave it without a delegate.
    if (m_currentHome)
        m_currentHome->setDelegate(nullptr);
    m_currentHome = JarvoSmartHome::homeWithHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    m_currentHome->setDelegate(std::static_pointer_cast<JarvoSmartHomeDelegate>(sharedFromThis<JVSceneIndexViewController>()));
}

void JVSceneIndexViewController::home_didAddDeivice(JarvoSmartHome&, const Device&)
{
    // A device coming or going can change whether the multi-camera panel is offered, so the button
    // is decided again.
    updateCameraButton();
}

void JVSceneIndexViewController::home_didRemoveDeivice(JarvoSmartHome&, const std::string&)
{
    updateCameraButton();
}

void JVSceneIndexViewController::homeManager_changeCurrentHome(JVHomeDataManager&, const std::shared_ptr<JarvoSmartHomeModel>&)
{
    // The flag waits for the next rebuild, which moves both lists to their top and then clears it.
    m_scrollToTop = true;
    // Binding comes before the refresh, because the camera button is worked out from the newly
    // bound home.
    configureCurrentHomeDelegate();
    refreshHomeContent();
    selectPage(0);
}

void JVSceneIndexViewController::loadData()
{
    // A load without a current home still asks; the analytics hear of it.
    auto home = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
    if (!home || home->homeId() == 0)
        jv_usageEvent(kEventListWithoutHome, Value::dict({ { "source", "scene" } }));
    std::weak_ptr<JVSceneIndexViewController> weak = weakFromThis<JVSceneIndexViewController>();
    // One load fills both pages, so both headers are ended, but only those that are turning. The
    // closure is copied into the success and the failure handler, and a page already gone is
    // skipped.
    auto endRefreshing = [weak](bool failed) {
        auto self = weak.lock();
        if (!self)
            return;
        for (const auto& header : self->m_refresh)
            if (header && header->isRefreshing())
                failed ? header->endRefreshingWithError() : header->endRefreshing();
    };
    JVSceneListStore::shared()->load(
        [weak, endRefreshing](const JVSceneListStore::Result&) {
            endRefreshing(false);
            if (auto self = weak.lock())
                self->rebuild();
        },
        [endRefreshing](const NSError& error) {
            // After a failure there is no rebuild: the cards already on show stay, and the error
            // is reported over them.
            endRefreshing(true);
            JXProgressUtils::showError(error);
        });
}

std::optional<std::size_t> JVSceneIndexViewController::pageIndexOf(const UIScrollView& list) const
{
    // Compared by address; a scroll view that is not one of the two pages gives no index, and the
    // callers then do nothing.
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].get() == &list)
            return i;
    return std::nullopt;
}

void JVSceneIndexViewController::scrollViewDidScroll(UIScrollView& list)
{
    // Pulled more than 10 points past its end...
    if (auto i = pageIndexOf(list); i && list.contentSize().height < list.contentOffset().y + list.bounds().size.height - 10)
        m_pastEnd[*i] = true;
}

void JVSceneIndexViewController::scrollViewDidEndDecelerating(UIScrollView& list)
{
    // ...and come to rest, a page asks the cloud to match the home's
    // recommendations again.
    auto i = pageIndexOf(list);
    // A scroll that stayed within the list leaves the flag unset and ends here.
    if (!i || !m_pastEnd[*i])
        return;
    // Cleared first, so that one pull leads to one request. The mark below is kept for the home;
    // no list is loaded here.
    m_pastEnd[*i] = false;
    JVSceneRecommendMatch::markShouldRefreshRecommend(JVSceneListStore::shared()->homeId());
}

void JVSceneIndexViewController::selectPage(std::int64_t index)
{
    // Only the two pages exist; any other index leaves page, segment and pager as they are.
    if (index != 0 && index != 1)
        return;
    // Set before the segment and the pager are moved, so that callbacks they may send find the new
    // page already named.
    m_page = index;
    // A tap on the segment arrives here as well; when it already shows the index it is not
    // selected a second time.
    if (m_segment && m_segment->selectedIndex() != index)
        m_segment->selectAtIndex(long(index));
    // The pager knows whether it is already at rest there.
    if (m_paging)
        m_paging->jumpToItemWithIndex_animated(std::size_t(index), true);
    showPagesInView();
}

void JVSceneIndexViewController::showPagesInView()
{
    // The pager is made after the pages, so once it exists the pages can be used without a check.
    if (!m_paging)
        return;
    CGRect seen = m_paging->scrollView()->bounds();
    for (const auto& page : m_pages) {
        CGRect f = page->frame();
        // Half a point of overlap is needed, so a page that merely touches the edge stays hidden.
        // With a width of 375 and offset 0, page 1 starts at 375, not below 374.5, and is hidden;
        // at offset 1 the limit is 375.5 and it shows.
        bool inView = f.maxX() > seen.minX() + 0.5 && f.minX() < seen.maxX() - 0.5;
        page->setHidden(!inView);
    }
}

std::optional<std::size_t> JVSceneIndexViewController::numOfitemForPagingContainer(JVTabPagingContainer&)
{
    return m_pages.size();
}

std::shared_ptr<NSObject> JVSceneIndexViewController::itemForPagingContainer_atIndex(JVTabPagingContainer&, std::size_t index)
{
    // An index past the end gives null instead of reading beyond the array.
    return index < m_pages.size() ? m_pages[index] : nullptr;
}

void JVSceneIndexViewController::tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer&,
    const std::shared_ptr<NSObject>& item, std::size_t index)
{
    if (!item || index > 1)
        return;
    // The pager has already moved, so only the number and the segment follow. Going through
    // selectPage would tell the pager to jump again.
    m_page = std::int64_t(index);
    if (m_segment)
        m_segment->scrollSelectItemAtIndex(long(index));
    showPagesInView();
}

void JVSceneIndexViewController::segmentedControl_didSelectAtIndex(JVSegmentedControl&, long index)
{
    // Even the page still named current: a swipe away from it may be settling.
    selectPage(index);
}

void JVSceneIndexViewController::handleCreated(const Value& userInfo)
{
    // The new rule's page comes to the front.
    if (auto model = JarvoSmartSceneModel::fromJSON(userInfo["sceneModel"]))
        selectPage(model->conditions.empty() || model->isManualScene() ? 0 : 1);
    // Drops a scroll to the top still waiting from a change of home, so the rebuilds that follow
    // keep each list's offset.
    m_scrollToTop = false;
    refreshHomeContent();
    loadData();
}

// Names the card for finding and screen readers, wires the tap on its body, and returns the
// corner's action for the caller to pass to setCornerTapped. Section 0 holds the user's own rules,
// higher ones templates. The captured section and row fit the lists as they were at the last
// rebuild.
std::function<void()> JVSceneIndexViewController::wireCard(UIControl& card, UIView& corner, bool scenePage, std::size_t section,
    std::size_t row)
{
    bool own = section == 0;
    std::string kind = own ? (scenePage ? "scene" : "auto") : (scenePage ? "template" : "auto_template");
    // An own automation in row 2 becomes "auto_card_2" with the corner "auto_edit_2"; the first
    // tap-to-run template of section 2 becomes "template_card_2_0" with "template_add_2_0".
    std::string place = own ? std::to_string(row) : std::to_string(section) + "_" + std::to_string(row);
    card.setAccessibilityIdentifier(kind + "_card_" + place);
    corner.setAccessibilityIdentifier(kind + (own ? "_edit_" : "_add_") + place);
    // A tap-to-run card names its scene in its corner's label itself.
    if (!scenePage)
        corner.setAccessibilityLabel(jv_localized(own ? "edit" : "add"));
    std::weak_ptr<JVSceneIndexViewController> weak = weakFromThis<JVSceneIndexViewController>();
    // The corner edits an own rule and adds a template.
    auto tapCorner = [weak, own, section, row] {
        auto self = weak.lock();
        if (!self)
            return;
        if (own)
            self->editRule(row);
        else
            self->addTemplate(section, row);
    };
    card.addTarget(
        [weak, scenePage, own, section, row](UIControl&) {
            auto self = weak.lock();
            if (!self)
                return;
            // A template opens its details on either page. An own tap-to-run rule runs at once,
            // while an own automation first asks what to do.
            if (!own)
                self->openTemplate(section, row);
            else if (scenePage)
                self->tapScene(row);
            else
                self->tapAutomation(row);
        },
        UIControlEventTouchUpInside);
    return tapCorner;
}

std::shared_ptr<UIControl> JVSceneIndexViewController::makeSceneCard(const std::shared_ptr<JarvoSmartSceneModel>& scene,
    std::size_t section, std::size_t row)
{
    auto card = std::make_shared<JVSceneIndexSceneCell>(section == 0 ? JVSceneIndexSceneCell::Style::Own : JVSceneIndexSceneCell::Style::Template);
    auto size = JVSceneLists::sceneCardSize(JV_ScreenWidth());
    // The size comes before the scene, because setSceneModel lays the card out at once and
    // measures the name against its width. The position is given later by rebuildPage.
    card->setFrame(CGRect::make(0, 0, size.width, size.height));
    card->setSceneModel(scene);
    card->setCornerTapped(wireCard(*card, *card->topRightButton(), true, section, row));
    return card;
}

std::shared_ptr<UIControl> JVSceneIndexViewController::makeAutoCard(const std::shared_ptr<JarvoSmartSceneModel>& scene,
    std::size_t section, std::size_t row)
{
    auto card = std::make_shared<JVSceneIndexAutoCell>(section == 0 ? JVSceneIndexAutoCell::Style::Own : JVSceneIndexAutoCell::Style::Template);
    auto size = JVSceneLists::autoCardSize(JV_ScreenWidth());
    card->setFrame(CGRect::make(0, 0, size.width, size.height));
    card->setSceneModel(scene);
    card->setCornerTapped(wireCard(*card, *card->topRightButton(), false, section, row));
    card->autoSwithButton()->setAccessibilityIdentifier("auto_switch_" + std::to_string(row));
    card->autoSwithButton()->setAccessibilityLabel(jv_localized("jv_accessibility_power"));
    std::weak_ptr<JVSceneIndexViewController> weak = weakFromThis<JVSceneIndexViewController>();
    // The switch has its own action, so using it does not bring up the sheet that a tap on the
    // card opens.
    card->setSwitchTapped([weak, row] {
        if (auto self = weak.lock())
            self->tapAutomationSwitch(row);
    });
    return card;
}

void JVSceneIndexViewController::rebuild()
{
    // Both pages are rebuilt in order, the last one clearing m_scrollToTop. New cards replace the
    // old ones, so a pointer to a card should not be kept across this call.
    for (std::size_t page = 0; page < m_pages.size(); ++page)
        rebuildPage(page);
    showPagesInView();
}

void JVSceneIndexViewController::rebuildPage(std::size_t index)
{
    auto& page = m_pages[index];
    // The pages are made in viewDidLoad, so an earlier call finds nothing to fill.
    if (!page)
        return;
    // The page's view tree also holds the cards, so each is taken out of it before the list is
    // cleared; otherwise the old cards would stay beneath the new ones.
    for (const auto& card : m_cards[index])
        card->removeFromSuperview();
    m_cards[index].clear();
    if (m_empty[index])
        m_empty[index]->removeFromSuperview();
    m_empty[index].reset();

    bool scenePage = index == 0;
    const auto& pages = JVSceneListStore::shared()->pages();
    auto plan = JVSceneLists::sections(scenePage ? pages.scenes : pages.automations, scenePage);
    double width = JV_ScreenWidth();
    double grid = width - 2 * kSideInset;
    auto size = scenePage ? JVSceneLists::sceneCardSize(width) : JVSceneLists::autoCardSize(width);
    double y = kTopInset;
    // Cards flow two to a row (tap-to-run) or one (automations).
    auto place = [&](const std::shared_ptr<UIControl>& card, std::size_t row, std::size_t count) {
        double x = kSideInset;
        // The right-hand card is set from the right edge: on a screen 375 wide, a card of 166
        // starts at 375 - 16 - 166 = 193.
        if (scenePage && row % 2 == 1)
            x = width - kSideInset - size.width;
        card->setFrame(CGRect::make(x, y, size.width, size.height));
        page->addSubview(card);
        m_cards[index].push_back(card);
        // The next line starts after a right-hand card or after the last one. With three scenes,
        // row 0 keeps y, row 1 moves it down, and row 2, alone on its line, moves it again so that
        // the next title does not cover it.
        if (!scenePage || row % 2 == 1 || row + 1 == count)
            y += size.height + kCardGap;
    };
    // Only the user's own rules count here; templates can still follow below the picture.
    if (plan.own.empty()) {
        // The empty page's picture and tip.
        auto empty = std::make_shared<JVDefaultSceneIndexEmptyCell>(CGRect::make(kSideInset, kTopInset, grid, JVSceneLists::kEmptyCellHeight));
        empty->setType(scenePage ? JVDefaultSceneIndexEmptyCell::kScenes : JVDefaultSceneIndexEmptyCell::kAutomations);
        m_empty[index] = empty;
        page->addSubview(m_empty[index]);
        y += JVSceneLists::kEmptyCellHeight;
    }
    for (std::size_t row = 0; row < plan.own.size(); ++row)
        place(scenePage ? makeSceneCard(plan.own[row], 0, row) : makeAutoCard(plan.own[row], 0, row), row, plan.own.size());
    // The templates: collected first, then recommended, each under its title.
    std::size_t section = 1;
    for (const auto* list : { &plan.collected, &plan.recommended }) {
        // An empty list gets no title and uses up no section number. With nothing collected, the
        // recommended rules become section 1. The store's entry is asked with these same numbers,
        // so both sides have to count alike.
        if (list->empty())
            continue;
        auto header = sectionHeader(jv_localized(list == &plan.collected ? "scene_collected" : "recommend"), y, grid);
        page->addSubview(header);
        // Kept among the cards so that the next rebuild removes it too.
        m_cards[index].push_back(header);
        y += kHeaderHeight;
        for (std::size_t row = 0; row < list->size(); ++row)
            place(scenePage ? makeSceneCard((*list)[row], section, row) : makeAutoCard((*list)[row], section, row), row,
                list->size());
        ++section;
    }
    // y already includes the gap after the last card, so 10 + 16 = 26 points stay free below it.
    page->setContentSize({ width, y + kBottomInset });
    if (m_scrollToTop)
        page->setContentOffset({ 0, 0 });
    // Cleared only by the last page; clearing it earlier would leave the second list where it was.
    if (index + 1 == m_pages.size())
        m_scrollToTop = false;
}

std::shared_ptr<JarvoSmartSceneModel> JVSceneIndexViewController::templateAt(bool scenePage, std::size_t section,
    std::size_t row) const
{
    return JVSceneListStore::shared()->entry(scenePage, section, row);
}

void JVSceneIndexViewController::openTemplate(std::size_t section, std::size_t row)
{
    // The page is noted at the tap, so switching pages during the delay below cannot make the
    // lookup read the other list.
    bool scenePage = m_page == 0;
    std::weak_ptr<JVSceneIndexViewController> weak = weakFromThis<JVSceneIndexViewController>();
    // The record is looked up when the page opens: the lists may have moved.
    auto open = [weak, scenePage, section, row] {
        auto self = weak.lock();
        auto scene = self ? self->templateAt(scenePage, section, row) : nullptr;
        // A row that no longer exists when the delay ends opens nothing. The route receives the
        // scene as JSON, not the shared record.
        if (scene)
            openRoute(JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL, Value::dict({ { "sceneModel", scene->toJSON() } }));
    };
    // Section 2 of the tap-to-run page opens at once; the other templates wait a quarter of a
    // second.
    if (scenePage && section == 2)
        open();
    else
        DispatchQueue::main()->after(0.25, open);
}

void JVSceneIndexViewController::addTemplate(std::size_t section, std::size_t row)
{
    auto scene = templateAt(m_page == 0, section, row);
    if (!scene)
        return;
    // Only automations are held back for devices the home lacks; a tap-to-run template goes on to
    // the editor.
    if (m_page == 1 && JVSceneItemIcons::hasNotPurchasedItem(*scene)) {
        JVProgressHUD::showSimpleMessage(jv_localized("scene_need_add_all_devices"), UIWindow::keyWindow());
        return;
    }
    std::make_shared<JVSmartSceneProtocolImpl>()->editScene(scene);
}

void JVSceneIndexViewController::tapScene(std::size_t row)
{
    // Only cards of the tap-to-run page lead here, so the list is named outright instead of being
    // taken from m_page.
    auto scene = JVSceneListStore::shared()->entry(true, 0, row);
    if (!scene)
        return;
    JVSceneRunner::shared()->run(scene);
}

void JVSceneIndexViewController::editRule(std::size_t row)
{
    // The row is read in the list that m_page names, so a caller has to make sure m_page matches
    // the card that was tapped.
    auto scene = JVSceneListStore::shared()->entry(m_page == 0, 0, row);
    if (scene)
        std::make_shared<JVSmartSceneProtocolImpl>()->editScene(scene);
}

// Finds the card that a transition to or from the editor should use. The scene's id is remembered
// rather than the card, because a rebuild during editing replaces the cards. The id is cleared in
// viewDidAppear, once the page is back on show.
std::shared_ptr<UIView> JVSceneIndexViewController::animationView() const
{
    // The rule the edit session holds (it is let go before the way back).
    if (auto editing = JVSceneEditManager::sharedInstance()->currentSceneModel(); editing && !editing->sceneId.empty())
        m_editedSceneId = editing->sceneId;
    // Asks for the view only if it is loaded, so that a mere query does not load the page.
    auto view = viewIfLoaded();
    if (m_editedSceneId.empty() || !view)
        return nullptr;
    for (const auto& page : m_cards)
        for (const auto& card : page) {
            std::shared_ptr<JarvoSmartSceneModel> scene;
            if (auto* tapToRun = dynamic_cast<JVSceneIndexSceneCell*>(card.get()))
                scene = tapToRun->sceneModel();
            else if (auto* automation = dynamic_cast<JVSceneIndexAutoCell*>(card.get()))
                scene = automation->sceneModel();
            // Section titles are in these lists too; they match neither card class, so their scene
            // stays null and they are passed over.
            if (scene && scene->sceneId == m_editedSceneId && card->isDescendantOfView(view.get()))
                return card;
        }
    return nullptr;
}

void JVSceneIndexViewController::tapAutomation(std::size_t row)
{
    auto scene = JVSceneListStore::shared()->entry(false, 0, row);
    if (!scene)
        return;
    std::weak_ptr<JVSceneIndexViewController> weak = weakFromThis<JVSceneIndexViewController>();
    // The id and the state are copied at the tap. The sheet can stay open while the lists reload,
    // and the switch still goes to the same rule and does what its button said.
    std::string id = scene->sceneId;
    bool enabled = scene->enabled;
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_cancelButtonBold_actionHandler("",
        "", nullptr, JVAlertViewStyle::ActionSheet, { jv_localized("edit"), jv_localized(enabled ? "jv_disable" : "jv_touch") },
        jv_localized("jv_cancel"), false, [weak, row, id, enabled](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            if (!self)
                return;
            // The titles count from 1 in the order given: 1 edits, 2 switches. Any other index,
            // such as that of the cancel button, does nothing.
            if (index == 1) {
                // editRule reads its list from m_page, so the automations are named before the
                // call.
                self->m_page = 1;
                self->editRule(row);
            } else if (index == 2) {
                JVSceneListStore::shared()->switchAutomation(id, !enabled, nullptr,
                    [](const NSError& error) { JXProgressUtils::showError(error); });
            }
        });
}

void JVSceneIndexViewController::tapAutomationSwitch(std::size_t row)
{
    auto scene = JVSceneListStore::shared()->entry(false, 0, row);
    if (!scene)
        return;
    // The new state is the opposite of what the store holds at the tap. No success handler is
    // passed; only a failure is reported here.
    JVSceneListStore::shared()->switchAutomation(scene->sceneId, !scene->enabled, nullptr,
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVSceneIndexViewController::showMenu()
{
    struct Row {
        const char* title;
        const char* image;
        const char* id;
    } rows[] = { { "jv_scene_menu_manage", "jv_scene_manage", "scenepage_scenemanage" },
        { "jv_scene_menu_log", "jv_scene_log", "scenepage_scenelog" } };
    std::vector<JVPopOptionItemModel> items;
    // As wide as its longest title needs, with room for the icon.
    auto appearance = std::make_shared<JVPopOptionAppearance>();
    // Starts at 0 so that the widest title decides: titles needing 120 and 150 give a menu of 150.
    appearance->width = 0;
    for (const auto& row : rows) {
        items.push_back({ row.image, jv_localized(row.title), row.id, JVSceneCardLook::skinImage(row.image) });
        appearance->width = std::max(appearance->width, JVPopOptionAppearance::widthToFitWithTitle(items.back().title));
    }
    CGRect button = m_menu->frame();
    // Converting to a null view gives window coordinates. On a view 375 wide the button's middle
    // is 348, so the menu points at x = 345.5, 2 points above the button's lower edge.
    CGPoint anchor = view()->convertPoint_toView(CGPoint { button.midX() - 2.5, button.maxY() - 2 }, nullptr);
    std::weak_ptr<JVSceneIndexViewController> weak = weakFromThis<JVSceneIndexViewController>();
    JVPopOptionView::showWithItems(std::move(items), anchor, appearance, [weak](std::size_t row) {
        auto self = weak.lock();
        if (!self)
            return;
        // The rows follow the table above: 1 is the log, and 0 sorts the rules of the page on show
        // when the choice is made.
        if (row == 1)
            JVSceneHomeNavigation::gotoSceneLog();
        else if (self->m_page == 0)
            JVSceneHomeNavigation::gotoReorderScenes();
        else
            JVSceneHomeNavigation::gotoReorderAutomations();
    });
}

void JVSceneIndexViewController::addRule()
{
    // The guide of what the page on show lists; the add routes check the
    // user's rights.
    if (m_page == 0)
        JVSceneHomeNavigation::gotoAddNewScene();
    else if (m_page == 1)
        JVSceneHomeNavigation::gotoAddNewAutomation();
}

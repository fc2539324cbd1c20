/*
 * Runs the scene tab's main page: a top bar for the home, and a pager with tap-to-run scenes on
 * page 0 and automations on page 1. Both lists come from one load, whose result the shared
 * JVSmartSceneHomeBiz keeps and handleSceneList splits between the pages. Loads are numbered, so
 * late or overlapping answers and the "no answer" message do not contradict each other. m_page
 * names the current page, and the segment, the pager and the menu are kept in step with it.
 * viewDidLoad builds the parts in an order that later steps rely on, and callbacks hold the page
 * weakly.
 */
#include "features/scene/tab/JVSmartSceneIndexViewController.h"

#include <algorithm>

#include "features/camera/module/JVCameraPanelModuleImpl.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "sdk/device/Service/JVMultiCameraSettings.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/switcher/JVHomeDataManager.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/module/JVSceneRoutes.h"
#include "modulekit/JVUsageEvent.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "features/scene/tab/JVSceneIndexAutoCell.h"
#include "features/scene/tab/JVSceneIndexNaviBarLeftView.h"
#include "features/scene/tab/JVSceneIndexNaviBarRightView.h"
#include "features/scene/tab/JVSceneIndexSceneCell.h"
#include "features/scene/tab/JVScenePopOptionView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "modulekit/services/JVSettingsProtocol.h"
#include "modulekit/services/JVSpeechProtocol.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/refresh/JVSmartRefreshHeader.h"

JV_REGISTER_CLASS(JVSmartSceneIndexViewController);
JV_INSTANCE_VARIABLES(JVSmartSceneIndexViewController, m_segment, m_paging, m_leftNav, m_rightNav, m_menu, m_shadow)

namespace {

// Does nothing when no route service is registered.
void openRoute(const char* host, const Value& params = Value())
{
    if (auto routes = JVModule::routeService())
        routes->openRoute(host, params);
}

} // namespace

void JVSmartSceneIndexViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xFFFFFF));
    auto self = sharedFromThis<JVSmartSceneIndexViewController>();
    // Closures stored in child views and shared objects use this weak pointer, because a strong
    // one would keep the page alive through its own parts.
    std::weak_ptr<JVSmartSceneIndexViewController> weak = self;
    double width = JV_ScreenWidth();

    // The top bar: the home (or the user) on the left, the buttons on the right.
    m_leftNav = std::make_shared<JVSceneIndexNaviBarLeftView>();
    // The left part gets what the margins and the right buttons leave: on a 390-point screen that
    // is 390 - 64 - 112 = 214. The floor of 0 covers very narrow widths.
    m_leftNav->setFrame(CGRect::make(0, 0, std::max(0.0, width - 64 - 112), 44));
    m_leftNav->initHome();
    m_leftNav->setButtonDidClicked([] { JVHomeDataManager::sharedInstance()->showHomeManageView(); });
    m_rightNav = std::make_shared<JVSceneIndexNaviBarRightView>(
        [weak] {
            auto page = weak.lock();
            auto home = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
            // Checked again at the tap, since the home or its cameras may have changed after the
            // button was last updated.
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
    m_smartHouseHomeManager = std::make_shared<JarvoSmartHomeManager>();
    m_smartHouseHomeManager->setDelegate(std::static_pointer_cast<JarvoSmartHomeManagerDelegate>(self));
    // Has to run before the refreshHomeContent call further down, which decides on the camera
    // button from m_currentHome.
    configureCurrentHomeDelegate();

    // Two pages side by side; the segment overlays their top.
    m_sceneVC = std::make_shared<JVSceneListViewContrller>(kSegmentHeight);
    m_sceneVC->setDelegate(std::static_pointer_cast<JVSceneListDataDelegate>(self));
    m_autoVC = std::make_shared<JVAutoListViewController>(kSegmentHeight);
    m_autoVC->setDelegate(std::static_pointer_cast<JVAutoListDataDelegate>(self));
    // Both lists report a missing answer to the same method, because one load serves them both;
    // listNotAnswered makes sure it is told once.
    for (const auto& page : { std::static_pointer_cast<JVSceneCardListPage>(m_sceneVC), std::static_pointer_cast<JVSceneCardListPage>(m_autoVC) })
        page->setOnNoAnswer([weak] {
            if (auto self = weak.lock())
                self->listNotAnswered();
        });
    // Starts with an empty frame. The first layout pass sees that it differs from the real one,
    // and then places the pager and both pages.
    m_paging = std::make_shared<JVTabPagingContainer>(CGRect {}, self);
    m_paging->setDatasource(std::static_pointer_cast<JVTabPagingContainerDataSource>(self));
    m_paging->setDelegate(std::static_pointer_cast<JVTabPagingContainerDelegate>(self));
    m_paging->setHoverViewPositionYOnCurrentItemScrollView(0);
    m_paging->scrollView()->setBounces(true);
    m_paging->setBackgroundColor(UIColor::whiteColor());
    m_paging->setAccessibilityIdentifier("scenepage_pages");
    // Only pages in view take part in the screen (finding, tapping).
    m_paging->scrollView()->addChangeObserver(self, [weak](UIScrollView&, UIScrollViewChange change) {
        if (auto self = weak.lock(); self && change == UIScrollViewChange::ContentOffset)
            self->showPagesInView();
    });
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
    m_segment->setContentScrollView(m_paging->scrollView());
    view()->addSubview(m_segment);

    m_menu = std::make_shared<UIButton>();
    auto gear = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_hover_setting");
    // Template mode drops the image's own colours, so the tint set below decides how the icon
    // looks.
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
    // The shadow lies over the top of the cards, so it must let touches through to them.
    m_shadow->setUserInteractionEnabled(false);
    auto gradient = CAGradientLayer::layer();
    // Fades from 5% opacity at the top edge to nothing 16 points further down.
    gradient->setColors({ UIColor::colorWithWhite(0.2, 0.05), UIColor::colorWithWhite(0.2, 0) });
    gradient->setLocations({ 0, 1 });
    gradient->setStartPoint({ 0, 0 });
    gradient->setEndPoint({ 0, 1 });
    gradient->setFrame(CGRect::make(0, 0, width, 16));
    m_shadow->layer()->addSublayer(gradient);
    view()->addSubview(m_shadow);

    auto biz = JVSmartSceneHomeBiz::sharedInstance();
    // A switch, an order or another phone's change: the lists as kept now.
    biz->setOnChange([weak](const std::string& sceneId) {
        auto self = weak.lock();
        if (self && sceneId.empty())
            self->handleSceneList(JVSmartSceneHomeBiz::sharedInstance()->all());
        else if (self)
            self->m_autoVC->refreshAutomationWithSceneId_enable(sceneId, true);
    });
    // Follows the handler above, so changes reported from here on have somewhere to go.
    biz->followCloudChanges();
    biz->setTemplateFailureHandler([weak](const NSError& error) {
        auto self = weak.lock();
        // Stays quiet when the newest load has already been reported late and is still open. With
        // m_load 3, m_loadSaidLate 3 and m_loadEnded 2 the user has been told about load 3, and a
        // template error would be a second message for it.
        if (self && self->m_loadSaidLate == self->m_load && self->m_loadEnded < self->m_load)
            return;
        JXProgressUtils::showError(error);
    });
    auto& center = NSNotificationCenter::defaultCenter();
    // Bursts of list, home, group and gateway changes end in one reload.
    biz->setDelegate(std::static_pointer_cast<JVSmartSceneHomeBizDelegate>(self));
    center.addObserver(self, kDefaultHomeDeviceListRefresh, [weak](const NSNotification& note) {
        // Device lists of other homes are ignored, since the camera button speaks only for the
        // current home.
        auto self = weak.lock();
        if (self && self->m_currentHome && note.userInfo["homeId"].intValue() == self->m_currentHome->homeId())
            self->updateCameraButton();
    }, nullptr, DispatchQueue::main());
    // A good moment for the rating prompt, when its rules allow one.
    if (auto settings = JVModule::serviceOfProtocol<JVSettingsProtocol>())
        settings->showCommentDialogIfNeed();
    center.addObserver(self, kNotificationSmartSceneRecomDeleted, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->loadData();
    }, nullptr, DispatchQueue::main());
    center.addObserver(self, kNotificationSmartSceneCreateSmartSuccess, [weak](const NSNotification& note) {
        if (auto self = weak.lock())
            self->handleCreated(note.userInfo);
    }, nullptr, DispatchQueue::main());
    // Pages pushed from here belong to the home they were opened for, so a change of home brings
    // the user back to the root.
    center.addObserver(self, JVSmartHouseHomeBiz::kHomeIdDidChanged, [weak](const NSNotification&) {
        if (auto self = weak.lock(); self && self->navigationController())
            self->navigationController()->popToRootViewControllerAnimated(true);
    }, nullptr, DispatchQueue::main());

    m_paging->reloadData();
    m_segment->reloadData();
    // The last list of the home shows at once; the cloud's follows.
    if (biz->all().empty())
        biz->showCached();
    // Asked a second time because showCached may have just filled the list. While it is still
    // empty, the pages wait for the first load.
    if (!biz->all().empty())
        handleSceneList(biz->all());
    refreshHomeContent();
    // The first page pulls itself down a moment later; its refresh makes
    // the first load, so the user sees the lists being fetched.
    m_sceneVC->starRefreshing();
}

void JVSmartSceneIndexViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    double width = bounds.size.width;
    // The segment ends left of the menu button. On a 390-point width it runs from 12 to 322, and
    // the button from 349.5 to 376.5.
    m_segment->setFrame(CGRect::make(12, top, width - 80, kSegmentHeight));
    m_menu->setFrame(CGRect::make(width - 13.5 - 27, top + 12, 27, 27));
    m_shadow->setFrame(CGRect::make(0, top + kSegmentHeight, width, 16));
    CGRect pager = CGRect::make(0, top, width, std::max(0.0, bounds.size.height - top));
    // Layout passes come often, and reloading the pager in each would disturb a swipe. Only a
    // changed frame goes through here; the visibility check below still runs each time.
    if (m_paging->frame() != pager) {
        m_paging->setFrame(pager);
        // The pages' lists start under the segment and end above the tab bar.
        m_sceneVC->view()->setFrame(CGRect::make(0, 0, width, pager.size.height));
        // The order from left to right has to match the indexes given to the pager: automations
        // start one full width in, as page 1.
        m_autoVC->view()->setFrame(CGRect::make(width, 0, width, pager.size.height));
        m_paging->reloadData();
        // The offset of a page depends on the width, so the current page is sought again after a
        // resize. Going from 390 to 844 points moves page 1 from offset 390 to 844.
        m_paging->jumpToItemWithIndex_animated(std::size_t(m_page), false);
    }
    showPagesInView();
}

void JVSmartSceneIndexViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    NSNotificationCenter::defaultCenter().post("JVDefaultSceneConfigureEmptyCellRoleNotice");
    // The home may have been renamed or switched on another screen, so the bar is brought up to
    // date on each return.
    refreshHomeContent();
}

void JVSmartSceneIndexViewController::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    // Back from the editor: the next editor opened here may be for no card.
    m_editedSceneId.clear();
}

// Decides what the left of the bar names, and updates the camera button on the way. It is called
// on each appearance and for home changes, and starts no load of the lists.
void JVSmartSceneIndexViewController::refreshHomeContent()
{
    // Until viewDidLoad has built the bar there is nothing to fill.
    if (!m_leftNav)
        return;
    JVSmartHouseHomeBiz homes;
    // The index is brought up to date only when there is a home it could point to.
    if (!homes.hasNoHome())
        homes.updateCurrentIndex();
    auto home = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
    m_titleText = home ? home->name() : "";
    // The camera button counts the home's cameras, whoever the bar names.
    updateCameraButton();
    // A user without a home of their own, or with only the untouched
    // default one, sees who they are instead of a home to switch.
    if (homes.hasNoHome() || homes.hasOneHome()) {
        // Without a user object the picture address is empty; the bar is still switched to its
        // user form.
        auto user = JarvoSmartUser::sharedInstance();
        m_leftNav->updateImageUrl(user ? user->headIconUrl() : std::string());
        return;
    }
    m_leftNav->updateTitle_andHomeId(m_titleText, home ? home->homeId() : 0);
}

// True only with a current home whose devices qualify for the multi-camera panel. It reads
// m_currentHome, so the answer is as fresh as the last configureCurrentHomeDelegate.
bool JVSmartSceneIndexViewController::shouldShowIPC() const
{
    return m_currentHome && JVMultiCameraSettings::offered(m_currentHome->deviceList());
}

void JVSmartSceneIndexViewController::updateCameraButton()
{
    if (m_rightNav)
        m_rightNav->showIPC(shouldShowIPC());
}

void JVSmartSceneIndexViewController::configureCurrentHomeDelegate()
{
    // The former home lets go of this page before it is replaced; otherwise its device events
    // would go on updating the camera button for the wrong home.
    if (m_currentHome)
        m_currentHome->setDelegate(nullptr);
    m_currentHome = JarvoSmartHome::homeWithHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    m_currentHome->setDelegate(std::static_pointer_cast<JarvoSmartHomeDelegate>(sharedFromThis<JVSmartSceneIndexViewController>()));
}

void JVSmartSceneIndexViewController::home_didAddDeivice(JarvoSmartHome&, const Device&)
{
    // One more device may be what makes the camera panel available, so the button is decided anew.
    updateCameraButton();
}

void JVSmartSceneIndexViewController::home_didRemoveDeivice(JarvoSmartHome&, const std::string&)
{
    updateCameraButton();
}

void JVSmartSceneIndexViewController::homeManager_changeCurrentHome(JVHomeDataManager&, const std::shared_ptr<JarvoSmartHomeModel>&)
{
    // Remembered for the next list that arrives, which then shows from its top. No load is started
    // here; handleSceneList uses the flag up.
    m_scrollToTop = true;
    configureCurrentHomeDelegate();
    refreshHomeContent();
    selectPage(0);
}

void JVSmartSceneIndexViewController::sceneListShouldRefresh()
{
    // Fetches the home's rules together with the recommended ones, unlike the callback below,
    // which leaves the recommendations as they are.
    loadData();
}

void JVSmartSceneIndexViewController::sceneListShouldRefreshWithoutRecomScene()
{
    loadDataWithoutRecomScene();
}

void JVSmartSceneIndexViewController::refreshSceneListData(JVSceneListViewContrller&)
{
    // The user pulled this list down themselves, so a pending jump to the top from a change of
    // home is dropped.
    m_scrollToTop = false;
    loadData();
}

void JVSmartSceneIndexViewController::refreshAutoListData(JVAutoListViewController&)
{
    m_scrollToTop = false;
    loadData();
}

void JVSmartSceneIndexViewController::automationStateUpdateWithSceneId_enable(const std::string& sceneId, bool enable)
{
    // Writes the state into the kept models as well as the card, so that a later redraw from those
    // models does not bring the old state back. An id that matches no kept automation changes no
    // model.
    for (const auto& automation : JVSmartSceneHomeBiz::sharedInstance()->cachedAutos())
        if (automation->sceneId == sceneId)
            automation->enabled = enable;
    m_autoVC->refreshAutomationWithSceneId_enable(sceneId, enable);
}

void JVSmartSceneIndexViewController::endRefreshing(bool failed)
{
    // One load fills both lists, so both spinners stop together, whichever page started it.
    m_sceneVC->endRefreshing(failed);
    m_autoVC->endRefreshing(failed);
}

void JVSmartSceneIndexViewController::homeManager_didAddHome(JarvoSmartHomeManager&, const std::shared_ptr<JarvoSmartHomeModel>&)
{
    refreshHomeContent();
}

void JVSmartSceneIndexViewController::homeManager_didRemoveHome(JarvoSmartHomeManager&, std::int64_t)
{
    refreshHomeContent();
}

void JVSmartSceneIndexViewController::loadData()
{
    auto biz = JVSmartSceneHomeBiz::sharedInstance();
    // A load without a current home still asks; the analytics hear of it.
    auto home = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
    if (!home || home->homeId() == 0)
        jv_usageEvent(kEventListWithoutHome, Value::dict({ { "source", "scene" } }));
    // Called for each request and not reused, because making the answers also gives the load its
    // number.
    auto [shown, failed] = listAnswers();
    biz->getNormalAndRecommendedSceneListWithHomeId_withSuccess_failure(biz->homeId(), shown, failed);
}

// Builds the pair of answers for one load. m_load is the number of the newest load started,
// m_loadEnded the highest one answered, and m_loadSaidLate the one already reported as unanswered.
// Comparing the three tells whether the newest load is still open and whether the user has heard
// of it.
std::pair<JVSmartSceneHomeBiz::Loaded, JVSmartSceneHomeBiz::Failure> JVSmartSceneIndexViewController::listAnswers()
{
    std::weak_ptr<JVSmartSceneIndexViewController> weak = weakFromThis<JVSmartSceneIndexViewController>();
    std::uint64_t load = ++m_load;
    return {
        [weak, load](const JVSmartSceneHomeBiz::SceneList&) {
            // What the business object keeps now: an older answer never
            // replaces a newer list.
            if (auto self = weak.lock()) {
                // Answers may arrive out of order. If load 5 ends before load 4, the later answer
                // gives max(5, 4) = 5, and load 5 still counts as ended.
                self->m_loadEnded = std::max(self->m_loadEnded, load);
                self->handleSceneList(JVSmartSceneHomeBiz::sharedInstance()->all());
                self->endRefreshing(false);
            }
        },
        [weak, load](const NSError& error) {
            auto self = weak.lock();
            if (self) {
                // A failure ends a load just as a list does, so a later listNotAnswered for it
                // stays silent.
                self->m_loadEnded = std::max(self->m_loadEnded, load);
                self->endRefreshing(true);
                // Said when the spinner stopped: a second word now would
                // name a moment long past.
                if (self->m_loadSaidLate == load)
                    return;
            }
            // Reached also when the page is gone, so the user still learns that the request
            // failed.
            JXProgressUtils::showError(error);
        },
    };
}

void JVSmartSceneIndexViewController::listNotAnswered()
{
    // Speaks only for the newest load, while it is open and not yet reported. With m_load 3,
    // m_loadEnded 2 and m_loadSaidLate 0 it goes on; when the second list reports the same load,
    // m_loadSaidLate is 3 and it returns.
    if (m_load == 0 || m_loadEnded >= m_load || m_loadSaidLate == m_load)
        return;
    // Noted before anything is shown; the load's own failure and the template handler look at it
    // to avoid a second message.
    m_loadSaidLate = m_load;
    endRefreshing(true);
    JXProgressUtils::showError(jv_localized("scene_list_no_answer"));
}

void JVSmartSceneIndexViewController::loadDataWithoutRecomScene()
{
    auto biz = JVSmartSceneHomeBiz::sharedInstance();
    // The home's own list joins the templates kept from the last load.
    auto [shown, failed] = listAnswers();
    biz->getSceneListWithHomeId_withSuccess_failure(biz->homeId(), shown, failed);
}

// The one place where lists reach the pages, whether from the cache, an answer or a change. Both
// pages are filled from the same list, so a rule that changed its kind leaves one page as it joins
// the other.
void JVSmartSceneIndexViewController::handleSceneList(const JVSmartSceneHomeBiz::SceneList& scenes)
{
    m_scenes = scenes;
    auto pages = JVSceneLists::split(scenes);
    m_sceneVC->refreshWithSceneArr_needScrollTopTop(pages.scenes, m_scrollToTop);
    m_autoVC->refreshWithAutoArr_needScrollTopTop(pages.automations, m_scrollToTop);
    // The request to scroll to the top is good for one list. It is cleared after both pages have
    // read it, or later refreshes would throw the user back up.
    m_scrollToTop = false;
    showPagesInView();
}

const JVSceneCardListPage& JVSmartSceneIndexViewController::shownPage() const
{
    // Page 0 is the fallback, matching the page shown at the start.
    if (m_page == 1)
        return *m_autoVC;
    return *m_sceneVC;
}

// Moves the page number, the segment and the pager together for taps and for changes made by code.
// A finished swipe comes through the pager's own callback further down.
void JVSmartSceneIndexViewController::selectPage(std::int64_t index)
{
    // Only two pages exist, and a negative index would turn into a huge one in the cast to size_t
    // below.
    if (index != 0 && index != 1)
        return;
    m_page = index;
    // A segment that already stands at the index is left alone, so a choice that came from it is
    // not sent back to it.
    if (m_segment && m_segment->selectedIndex() != index)
        m_segment->selectAtIndex(long(index));
    // The pager knows whether it is already at rest there.
    if (m_paging)
        m_paging->jumpToItemWithIndex_animated(std::size_t(index), true);
    showPagesInView();
}

// Hides the page that lies outside the pager's window and shows the one inside it. During a swipe
// both overlap the window, so both stay visible.
void JVSmartSceneIndexViewController::showPagesInView()
{
    if (!m_paging)
        return;
    // The origin of a scroll view's bounds is its scroll offset, so this rectangle is the part of
    // the content now on screen.
    CGRect seen = m_paging->scrollView()->bounds();
    // Asks only for views already loaded, so checking visibility does not create a page's view
    // early.
    for (const auto& page : { m_sceneVC->viewIfLoaded(), m_autoVC->viewIfLoaded() }) {
        if (!page)
            continue;
        CGRect f = page->frame();
        // Half a point of overlap is ignored, to absorb rounding. At offset 390 with a 390-point
        // width the window is 390 to 780: page 0 ends at 390, not beyond 390.5, and is hidden,
        // while page 1 starts at 390, before 779.5, and is shown.
        bool inView = f.maxX() > seen.minX() + 0.5 && f.minX() < seen.maxX() - 0.5;
        page->setHidden(!inView);
    }
}

std::optional<std::size_t> JVSmartSceneIndexViewController::numOfitemForPagingContainer(JVTabPagingContainer&)
{
    // Has to agree with the indexes handled in the method below and with the two titles of the
    // segment.
    return 2;
}

std::shared_ptr<NSObject> JVSmartSceneIndexViewController::itemForPagingContainer_atIndex(JVTabPagingContainer&, std::size_t index)
{
    if (index == 0)
        return m_sceneVC;
    if (index == 1)
        return m_autoVC;
    return nullptr;
}

void JVSmartSceneIndexViewController::tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer&,
    const std::shared_ptr<NSObject>& item, std::size_t index)
{
    if (!item || index > 1)
        return;
    // The pager has already come to this page, so only the number and the segment follow. Going
    // through selectPage would send the pager a new jump.
    m_page = std::int64_t(index);
    if (m_segment)
        m_segment->scrollSelectItemAtIndex(long(index));
    showPagesInView();
}

void JVSmartSceneIndexViewController::tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container,
    const std::shared_ptr<NSObject>& item, std::size_t)
{
    if (item)
        container.setHoverViewPositionYOnCurrentItemScrollView(0);
}

void JVSmartSceneIndexViewController::segmentedControl_didSelectAtIndex(JVSegmentedControl&, long index)
{
    // Even the page still named current: a swipe away from it may be settling.
    selectPage(index);
}

// A rule without conditions, or one marked as manual, belongs to page 0; any other goes to page 1.
// When the notification carries no readable model the page stays as it is, and the lists are still
// loaded again.
void JVSmartSceneIndexViewController::handleCreated(const Value& userInfo)
{
    // The new rule's page comes to the front.
    if (auto model = JarvoSmartSceneModel::fromJSON(userInfo["sceneModel"]))
        selectPage(model->conditions.empty() || model->isManualScene() ? 0 : 1);
    m_scrollToTop = false;
    refreshHomeContent();
    loadData();
}

// Finds the card of the rule being edited, or null when there is none. The id is remembered
// between calls, since the edit session may end before the closing half needs the same card;
// viewDidAppear forgets it.
std::shared_ptr<UIView> JVSmartSceneIndexViewController::animationView() const
{
    // The rule the edit session holds (it is let go before the way back).
    if (auto editing = JVSceneEditManager::sharedInstance()->currentSceneModel(); editing && !editing->sceneId.empty())
        m_editedSceneId = editing->sceneId;
    // Looks only at a view that is already loaded, so asking for the card never builds the page.
    auto view = viewIfLoaded();
    if (m_editedSceneId.empty() || !view)
        return nullptr;
    for (const auto* page : { &m_sceneVC->cards(), &m_autoVC->cards() })
        for (const auto& card : *page) {
            // The two card classes share no accessor for their rule here, so each is tried in
            // turn. A card of another kind leaves this null and is passed over.
            std::shared_ptr<JarvoSmartSceneModel> scene;
            if (auto* tapToRun = dynamic_cast<JVSceneIndexSceneCell*>(card.get()))
                scene = tapToRun->sceneModel();
            else if (auto* automation = dynamic_cast<JVSceneIndexAutoCell*>(card.get()))
                scene = automation->sceneModel();
            // A card outside this page's view tree has no place on screen to relate to, so it does
            // not count as a match.
            if (scene && scene->sceneId == m_editedSceneId && card->isDescendantOfView(view.get()))
                return card;
        }
    return nullptr;
}

void JVSmartSceneIndexViewController::showMenu()
{
    // The position in this table is the number the menu reports back: 0 for managing, 1 for the
    // log. The callback below depends on that order.
    struct Row {
        const char* title;
        const char* image;
        const char* id;
    } rows[] = { { "jv_scene_menu_manage", "jv_scene_manage", "scenepage_scenemanage" },
        { "jv_scene_menu_log", "jv_scene_log", "scenepage_scenelog" } };
    std::vector<JVScenePopOptionItemModel> items;
    // As wide as its longest title needs, with room for the icon; the
    // rows' icons are the scene skin's.
    auto appearance = std::make_shared<JVScenePopOptionAppearance>();
    // Starts at 0 so that the titles alone decide the width: titles needing 120 and 150 points
    // give a menu of 150.
    appearance->width = 0;
    for (const auto& row : rows) {
        items.push_back({ row.image, jv_localized(row.title), row.id, nullptr });
        appearance->width = std::max(appearance->width, JVScenePopOptionAppearance::widthToFitWithTitle(items.back().title));
    }
    CGRect button = m_menu->frame();
    // Converting to a null view gives window coordinates. A button at x 349.5, y 100 and 27 points
    // square has its middle at 363 and its bottom at 127, so the anchor is (360.5, 125) before
    // conversion.
    CGPoint anchor = view()->convertPoint_toView(CGPoint { button.midX() - 2.5, button.maxY() - 2 }, nullptr);
    std::weak_ptr<JVSmartSceneIndexViewController> weak = weakFromThis<JVSmartSceneIndexViewController>();
    // The page is read when a row is chosen, so managing opens the ordering screen for the list
    // that is current at that moment.
    auto menu = JVScenePopOptionView::showWithItems(std::move(items), anchor, appearance, [weak](std::size_t row) {
        auto self = weak.lock();
        if (!self)
            return;
        if (row == 1)
            JVSmartSceneHomeBiz::gotoSceneLog();
        else if (self->m_page == 0)
            JVSmartSceneHomeBiz::gotoReorderScenes();
        else
            JVSmartSceneHomeBiz::gotoReorderAutomations();
    });
    menu->setDismissCallback([] { });
}

void JVSmartSceneIndexViewController::addRule()
{
    // The guide of what the page on show lists; the add routes check the
    // user's rights.
    if (m_page == 0)
        JVSmartSceneHomeBiz::gotoAddNewScene();
    else if (m_page == 1)
        JVSmartSceneHomeBiz::gotoAddNewAutomation();
}

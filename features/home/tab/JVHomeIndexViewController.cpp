/*
 * Runs the home tab: it follows the current home, loads its details and shows its rooms as pages
 * under a shared header and tab strip. Content comes from the cache first, then from the home
 * list, then from the detail load in reloadListIsRefresh; the pager is created by the first of
 * these to reach reloadData or refreshData. The header, strip and bars are built in setupViews,
 * which waits for any account upgrade, whereas the observers are installed earlier in viewDidLoad.
 * Events from the header, strip and tiles come back as delegate calls and end in a route, a tile
 * action or a new load.
 */
#include "features/home/skin/JVSHUIBinder.h"
#include "features/home/tab/JVHomeIndexViewController.h"

#include "features/home/tab/JVHomeSceneStrip.h"

#include <algorithm>
#include <any>

#include "features/home/JVHomeEvents.h"
#include "features/home/JVJXHomeDeviceTempDataUtil.h"
#include "features/home/JVJXHomeDataMappingService.h"
#include "features/home/JarvoSmartHomeUtil.h"
#include "features/home/model/JVHomeListProtocols.h"
#include "features/home/skeleton/JVTSTableViewController.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "features/home/skin/JVSHDefaultTabHoverView.h"
#include "features/home/header/JVHIHeaderView.h"
#include "features/home/header/JVHITabHoverView.h"
#include "features/home/actions/JVHomeDeviceSelectUtil.h"
#include "features/home/header/JVHITopBarView.h"
#include "features/home/switcher/JVHomeDataManager.h"
#include "features/home/tab/JVHomeIndexContentViewController.h"
#include "features/home/tab/JVHomeQuickSwitch.h"
#include "features/family/ui/JVFamilyProtocol.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/JVModuleMixBridge.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/services/JVNotificationBlock.h"
#include "modulekit/services/JVSmartBusinessMaskModuleProtocol.h"
#include "modulekit/services/JVValueAddedServiceProtocol.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "foundation/log/JVLogger.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVBleMeshHomeLists.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshSearch.h"
#include "uikit/core/UIImageJVHelpers.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVMultiCameraSettings.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewControllerJVHelpers.h"
#include "modulekit/services/JVSettingsProtocol.h"
#include "features/home/actions/JVJXHomeDeviceActionUtil.h"
#include "modulekit/services/JVTestFlightProtocol.h"

JV_REGISTER_CLASS(JVHomeIndexViewController);
JV_INSTANCE_VARIABLES(JVHomeIndexViewController, m_errorView, m_updateView, m_actionTopBarView, m_headerView,
    m_hoverView, m_pagingView, m_hoverShadowView)

namespace {

// Per process: the first home list of a process that finds a cached home
// loads without the indicator.
bool g_homeListLoaded = false;
// Set by the first detail load that succeeds, which installs the MQTT action; later loads then
// leave the action alone.
bool g_mqttActionRegistered = false;

// Guards the two hooks below. Both are copied out under the lock and called after it is released.
std::mutex g_hookLock;
JVHomeIndexViewController::TileActionHandler g_tileActionHandler;
JVHomeIndexViewController::NoHomeFactory g_noHomeFactory;

// The one-time multi-camera coach mark, when its module is there.
void offerCoachMark(const JVSmartHouseHomeBiz& biz, const std::shared_ptr<UIView>& view)
{
    // Called on appearance, after a full reload and when the camera configuration arrives. No
    // record is kept here of whether the mark was shown; the mask service is handed the device
    // list each time.
    auto mask = JVModule::serviceOfProtocol<JVSmartBusinessMaskModuleProtocol>();
    auto model = biz.currentHome();
    auto home = model ? JarvoSmartHome::homeWithHomeId(model->homeId()) : nullptr;
    if (mask && home)
        mask->showIPCMaskViewWithDevice_onView(home->deviceList(), view);
}


// True only if a route service exists, accepts the route and opens it. An unknown route is a quiet
// false and shows no message, so a caller that must record successful openings only has to test
// the result.
bool openHomeRoute(const std::string& route, const Value& params = Value::dict())
{
    auto routes = JVModule::routeService();
    return routes && routes->canOpenRoute(route) && routes->openRoute(route, params);
}

// The handler is copied out so it runs without the lock and may replace itself.
void dispatchTileAction(const JVHomeTileAction& action)
{
    JVHomeIndexViewController::TileActionHandler handler;
    {
        std::lock_guard lock(g_hookLock);
        handler = g_tileActionHandler;
    }
    if (handler)
        handler(action);
}

// A home without a place gets one on the home module's map; the home
// screen saves it (the name kept) and reloads its weather.
void pickHomePlace(std::int64_t homeId)
{
    auto maps = JVModule::serviceOfProtocol<JVMapKitProtocol>();
    if (!maps)
        return;
    maps->gotoMapViewControllerWithDoneActionBlock([homeId](const std::string& title, double latitude, double longitude) {
        // A call outlives its home object and still answers.
        auto home = JarvoSmartHome::homeWithHomeId(homeId);
        auto model = home->homeModel();
        if (!model)
            return;
        home->updateHomeInfoWithName(model->name(), title, latitude, longitude,
            [] { NSNotificationCenter::defaultCenter().post("kNotificationReloadDashboardTemperature"); },
            [](const NSError& error) { JXProgressUtils::showError(error); });
    });
}

// The refusal is the one every home module shows (a member is told to ask
// the home's administrator); the home in hand must be the joined one too.
std::shared_ptr<JarvoSmartHomeModel> administeredHome(const JVSmartHouseHomeBiz& biz)
{
    // The validation comes first because it also shows the refusal. Null therefore means either
    // that the user was refused or that there is no current home, and callers just stop.
    if (!JarvoSmartHomeUtil::homeAdminValidation())
        return nullptr;
    return biz.currentHome();
}

} // namespace

void JVHomeIndexViewController::setTileActionHandler(TileActionHandler handler)
{
    std::lock_guard lock(g_hookLock);
    g_tileActionHandler = std::move(handler);
}

void JVHomeIndexViewController::setNoHomeControllerFactory(NoHomeFactory factory)
{
    std::lock_guard lock(g_hookLock);
    g_noHomeFactory = std::move(factory);
}

// Clears the two load flags only; the tile handler and the no-home factory stay installed.
void JVHomeIndexViewController::resetProcessState()
{
    g_homeListLoaded = false;
    g_mqttActionRegistered = false;
}

JVHomeIndexViewController::~JVHomeIndexViewController()
{
    // Observers are registered under m_observerOwner, not under the controller, so this one call
    // drops them all, however many observe() added.
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

void JVHomeIndexViewController::observe(const char* name, std::function<void(const NSNotification&)> handler)
{
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, name, std::move(handler));
}

// Gives nullopt while there is no current home, and also before viewDidLoad has created m_homeBiz.
// The room count is the one fact taken from the home object; the others come from the model.
std::optional<JVHomeHeaderFacts> JVHomeIndexViewController::headerFacts() const
{
    auto current = m_homeBiz ? m_homeBiz->currentHome() : nullptr;
    if (!current)
        return std::nullopt;
    JVHomeHeaderFacts facts;
    facts.homeId = current->homeId();
    facts.name = current->name();
    facts.geoName = current->geoName();
    facts.longitude = current->longitude();
    facts.latitude = current->latitude();
    facts.roomCount = JarvoSmartHome::homeWithHomeId(current->homeId())->roomList().size();
    return facts;
}

// Order matters here. m_homeBiz comes first because the header request and the list handler work
// from it. checkIfNeedUpdateSdk comes last because it may build the views at once, and setupViews
// needs the header request, the list handler and the background colour. Since an upgrade can put
// the views off, handlers that may run before then test m_headerView.
void JVHomeIndexViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    // A good moment for the rating prompt, when its rules allow one.
    if (auto settings = JVModule::serviceOfProtocol<JVSettingsProtocol>())
        settings->showCommentDialogIfNeed();
    std::weak_ptr<JVHomeIndexViewController> weak = weakFromThis<JVHomeIndexViewController>();
    if (auto self = weak.lock())
        JVHomeDataManager::sharedInstance()->addDelegate(self);
    m_homeBiz = std::make_shared<JVSmartHouseHomeBiz>();
    m_homeBiz->setDelegate(weak);
    // The header is redrawn at once without a fetch, so the new home's name shows while its
    // details load. The load's own redraw then fetches the header data.
    m_homeBiz->setOnChangeCurrentHomeAction([weak](const JVSmartHouseHomeBiz::HomePtr&) {
        if (auto self = weak.lock()) {
            self->reloadHeaderView(false);
            self->reloadListIsRefresh(true);
            // Whatever was open belonged to the home that is gone.
            jv_goBackToFirstPage(*self, true);
        }
    });
    // From here on the tab hears of homes added and removed elsewhere and of
    // the MQTT channel coming up.
    m_homeBiz->homeManager();
    // Both sources ask for the current home when they are called and capture none, so one request
    // object serves across changes of home. Once the controller is gone, the facts are nullopt and
    // the second source answers that there is no home.
    m_headerRequest = JVHomeHeaderRequest::create(
        [weak]() -> std::optional<JVHomeHeaderFacts> {
            auto self = weak.lock();
            return self ? self->headerFacts() : std::nullopt;
        },
        [weak] {
            auto self = weak.lock();
            return !self || self->m_homeBiz->hasNoHome();
        });
    m_headerRequest->setHomeFlagsSource([weak] {
        auto self = weak.lock();
        if (!self)
            return JVHomeHeaderRequest::HomeFlags {};
        return JVHomeHeaderRequest::HomeFlags { self->m_homeBiz->hasOneHome(), self->m_homeBiz->isCurrentDefaultHome(),
            self->m_homeBiz->isShowIpc() };
    });
    // The camera entry's switch and threshold come from the cloud's configuration.
    JVMultiCameraSettings::fetch([weak] {
        // Before the views exist (an account awaiting its data upgrade), the
        // header reads the kept values when it is built.
        auto self = weak.lock();
        if (self && self->m_headerView && self->m_actionTopBarView)
            self->reloadHeaderView(false);
        // The mark waits on the same switch and threshold: a home of
        // cameras shown before they came has it offered now.
        if (self && self->m_pagingView && self->m_homeBiz)
            offerCoachMark(*self->m_homeBiz, self->view());
    });
    // Changes to the home's data arrive through this callback, where the type tells a tile's
    // report and a change of rooms from the rest. localDataUpdate uses it to redraw as little as
    // it can.
    m_listHandler = JVHomeListHandler::initWithHomeBiz(m_homeBiz);
    m_listHandler->setLocalDataUpdate([weak](unsigned type) {
        if (auto self = weak.lock())
            self->localDataUpdate(type);
    });
    auto headerReload = [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->reloadHeaderView(true);
    };
    observe("kNotificationReloadDashboardTemperature", headerReload);
    observe("kJVJXNotificationHomeHeaderNeedRefresh", headerReload);
    observe("kNotificationSmartSceneListUpdate", headerReload);
    auto addHome = [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->handleNotificationAddHome();
    };
    observe("kNotificationHomeAcceptAdd", addHome);
    observe("kAcceptFamilyNotification", addHome);
    // A group page made a group: its panel opens once the pages are back.
    observe("kCreateGroupComplete", [](const NSNotification& n) {
        // A payload without a group id in string form, or an id with no known model, is ignored.
        // The delayed call holds the model itself, so the panel opens for the group found now.
        Value groupId = JVNotificationPayload::valueOf(n)["group"];
        if (!groupId.isString() || groupId.stringValue().empty())
            return;
        auto group = JarvoSmartGroup::groupWithGroupId(groupId.stringValue());
        auto model = group ? group->groupModel() : nullptr;
        if (!model)
            return;
        DispatchQueue::main()->after(kGroupPanelDelay, [model] {
            JVHomeDeviceSelectUtil::sharedInstance()->didSelectRowWithModel(nullptr, model);
        });
    });
    // The payload is passed on because it may carry a block that has to wait until the new home
    // has loaded.
    observe("kJVMCNotificationHomeIdDidChanged", [weak](const NSNotification& n) {
        if (auto self = weak.lock())
            self->updateCurrentHome(n.userInfo);
    });
    observe("kJVJXNotificationUpdateDefaultHome", [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->reloadHomeManageIfHasCacheData();
    });
    // With one home the header shows the user's picture: a new profile redraws it.
    observe("JXNotificationUpdateUserInfo", [weak](const NSNotification&) {
        if (auto self = weak.lock(); self && self->m_headerView && self->m_homeBiz->hasOneHome())
            self->reloadHeaderView(false);
    });
    m_reachability = Reachability::reachabilityForInternetConnection();
    // Runs on a network change and whenever the app becomes active. The header request is told in
    // either case, but the redraw needs the views, which may not exist yet.
    auto networkTips = [weak](const NSNotification&) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_headerRequest->showErrorTips(self->m_reachability->isReachable());
        if (self->m_headerView)
            self->reloadHeaderView(false);
    };
    // The last argument limits this to changes posted by our own m_reachability; other
    // Reachability objects in the process do not trigger it.
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, Reachability::kReachabilityChangedNotification,
        networkTips, m_reachability);
    observe(UIApplicationDidBecomeActiveNotification, networkTips);
    // Away from the screen the header drops its network tip, so a stale one
    // never greets the user's return (it is shown again when still true).
    observe(UIApplicationDidEnterBackgroundNotification, [weak](const NSNotification&) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_headerRequest->didEnterBackground();
        if (self->m_headerView)
            self->reloadHeaderView(false);
    });
    // Started once the observer is in place, so no change slips by unheard. The notifier reports
    // changes, so the present state is handed to the header request directly on the next line.
    m_reachability->startNotifier();
    m_headerRequest->didBecomeActive(m_reachability->isReachable());

    m_window = std::make_shared<UIWindow>(CGRectMake(0, 0, JV_ScreenWidth(), JV_ScreenHeight()));

    // A skin entry that is missing, is not a string or does not parse leaves #F8F8F8. The colour
    // has to be settled before setupViews, which paints the view with it and later hands it to the
    // pager.
    auto configs = JVTSUISkinManager::sharedInstance()->skinUIConfigs();
    std::string background = "#F8F8F8";
    if (auto it = configs.find(JVSHUIConfigContentBackgroundColorKey); it != configs.end())
        if (const auto* text = std::any_cast<std::string>(&it->second))
            background = *text;
    m_contentBgColor = jv_colorWithHexString(background);
    if (!m_contentBgColor)
        m_contentBgColor = jv_colorWithHexString("#F8F8F8");
    checkIfNeedUpdateSdk();
}

// The window is cached weakly, so the cache does not keep it alive. Once it is gone the next call
// searches again: the key window, then the first window in the list, else null, which callers have
// to handle.
std::shared_ptr<UIWindow> JVHomeIndexViewController::homwWindow()
{
    auto window = m_homwWindow.lock();
    if (!window) {
        window = UIWindow::keyWindow();
        if (!window) {
            auto windows = UIWindow::windows();
            if (!windows.empty())
                window = windows.front();
        }
        m_homwWindow = window;
    }
    return window;
}

std::shared_ptr<JVHomeUpdateView> JVHomeIndexViewController::updateView()
{
    // Built on first use and then kept, so a failed upgrade shows its state on the overlay already
    // on screen, and that overlay's retry button leads back to updateSdk.
    if (!m_updateView) {
        m_updateView = std::make_shared<JVHomeUpdateView>(UIScreen::mainScreen()->bounds());
        m_updateView->setReUpdateBlock([weak = weakFromThis<JVHomeIndexViewController>()] {
            if (auto self = weak.lock())
                self->updateSdk();
        });
    }
    return m_updateView;
}

void JVHomeIndexViewController::checkIfNeedUpdateSdk()
{
    // The start takes one of two ways. When an upgrade is due, setupViews and getHomeData are left
    // to updateSdk's success handler; otherwise they run here at once. If no window is found the
    // upgrade still runs, only without its overlay.
    if (JarvoSmartSDK::sharedInstance()->checkVersionUpgrade()) {
        if (auto window = homwWindow())
            window->addSubview(updateView());
        updateSdk();
        return;
    }
    setupViews();
    getHomeData();
    // The beta invitation is offered at each set-up, but not after an
    // account upgrade.
    if (auto beta = JVModule::serviceOfProtocol<JVTestFlightProtocol>())
        beta->checkIfShowTestFlightDialog();
}

// Can run several times through the overlay's retry. Failure builds nothing and only switches the
// overlay to its failed state, so setupViews is reached from here only when an upgrade has
// succeeded.
void JVHomeIndexViewController::updateSdk()
{
    std::weak_ptr<JVHomeIndexViewController> weak = weakFromThis<JVHomeIndexViewController>();
    JarvoSmartSDK::sharedInstance()->upgradeVersion(
        [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            self->updateView()->closeUpdateView();
            self->setupViews();
            self->getHomeData();
        },
        [weak](const NSError&) {
            if (auto self = weak.lock())
                self->updateView()->showUpdatedView(JVHomeUpdateView::Failed);
        });
}

namespace {

// The cloud decides whether the voice-assistant tip is due.
void checkShowAlexaGuide()
{
    if (auto services = JVModule::serviceOfProtocol<JVValueAddedServiceProtocol>())
        services->checkIfNeedShowAlexaGuide();
}

// Every appearance looks for the home's mesh nodes again: a proxy or node
// lost while another screen showed is found without a new home load.
void scanDevice(const JVSmartHouseHomeBiz* biz)
{
    // The two kinds of mesh are handled independently. This scan is started only while the manager
    // is not logged in; the SIG proxy scan further down needs a current home with a SIG mesh
    // model.
    if (auto mesh = JVCurrentMesh::meshModel()) {
        auto manager = JVBLEMeshManager::sharedInstance();
        if (!manager->isLogin())
            manager->startScanWithName(mesh->code(), mesh->password(), false, 0, 0);
    }
    auto home = biz ? biz->currentHome() : nullptr;
    auto sig = home ? JVBleMeshHomeLists::sigMeshModel(home->homeId()) : nullptr;
    if (!sig)
        return;
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    // A search for new devices keeps the radio until it ends.
    if (manager->scanType() == 0 && manager->sigSearch() && manager->sigSearch()->isSearching())
        return;
    JVLOG(1, "JVSmartHouse", "Start scan proxy");
    manager->startScanWithScanType(1, sig);
}

} // namespace

void JVHomeIndexViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    scanDevice(m_homeBiz.get());
    // Raised by updateCurrentHome when a home finished loading while the tab was off screen. It is
    // cleared first, so one postponed tip leads to one check.
    if (m_needCheckAlexa) {
        m_needCheckAlexa = false;
        checkShowAlexaGuide();
    }
    // Once the homes have loaded (the pages exist).
    if (m_pagingView && m_homeBiz)
        offerCoachMark(*m_homeBiz, view());
}

// The header and the strip are created with no height and are not added to this view:
// addPagingView gives them to the pager, which hosts them. The top bar does belong to this view
// and has to come before the shadow, whose position starts at the bar's lower edge.
void JVHomeIndexViewController::setupViews()
{
    setJv_topBarHidden(*this, true);
    view()->setBackgroundColor(m_contentBgColor);
    std::weak_ptr<JVHomeIndexViewController> weak = weakFromThis<JVHomeIndexViewController>();
    CGFloat width = JV_ScreenWidth();

    m_actionTopBarView = JVHITopBarView::create(m_headerRequest->getDataProvider(), weak);
    view()->addSubview(m_actionTopBarView);

    m_headerView = JVHIHeaderView::create(m_headerRequest->getDataProvider(), JVHomeHeaderConfig::getViewConfig(), {},
        weak, width);
    m_headerView->setFrame(CGRectMake(0, 0, width, 0));
    // Items that come or go change the header's height; the pages hold the
    // header at its height, so the content under it moves with it.
    m_headerView->setViewSizeUpate([weak](CGSize size) {
        auto self = weak.lock();
        if (self && self->m_pagingView && size.height != self->m_pagedHeaderHeight)
            self->placeHeaderInPages();
    });

    m_hoverView = JVHITabHoverView::create(m_listHandler->tabHoverDataProvider(), weak, width);
    m_hoverView->setFrame(CGRectMake(0, 0, width, 0));

    // A faint shadow under the sticking tab strip, fading downwards.
    CGFloat viewWidth = view()->bounds().size.width;
    m_hoverShadowView = std::make_shared<UIView>(CGRectMake(0, m_actionTopBarView->frame().maxY(), viewWidth, 16));
    m_gradeLayer = CAGradientLayer::layer();
    m_gradeLayer->setFrame(CGRectMake(0, 0, viewWidth, 16));
    m_gradeLayer->setColors({ UIColor::colorWithWhite(0.2, 0.05), UIColor::colorWithWhite(0.2, 0) });
    m_gradeLayer->setLocations({ 0, 1 });
    m_gradeLayer->setStartPoint({ 0, 0 });
    m_gradeLayer->setEndPoint({ 0, 1 });
    m_hoverShadowView->layer()->addSublayer(m_gradeLayer);
    // The shadow lies over the top edge of the pages, so without this it would take touches meant
    // for the tiles under it.
    m_hoverShadowView->setUserInteractionEnabled(false);
    m_hoverShadowView->setHidden(true);
    view()->addSubview(m_hoverShadowView);
    UIInstanceNames::setAll(*this, { JV_INSTANCE_NAME(m_actionTopBarView), JV_INSTANCE_NAME(m_headerView),
                                       JV_INSTANCE_NAME(m_hoverView), JV_INSTANCE_NAME(m_hoverShadowView) });
}

// Cached content goes up first and the network follows, so a user with a cached home sees pages
// before the cloud answers. The strip starts at height 0 and gets its real height from
// checkIfIsOneHome.
void JVHomeIndexViewController::getHomeData()
{
    m_hoverView->setFrame(CGRectMake(0, 0, JV_ScreenWidth(), 0));
    if (m_pagingView)
        m_pagingView->setHoverView(m_hoverView);
    reloadHomeManageIfHasCacheData();
    reloadHomeManageFromNetwork();
}

void JVHomeIndexViewController::reloadHomeManageIfHasCacheData()
{
    if (m_homeBiz->hasNoHome())
        return;
    // The current home is settled before anything is drawn, because headerFacts reads it when the
    // header is redrawn on the next line.
    m_homeBiz->updateCurrentIndex();
    reloadHeaderView(false);
    m_listHandler->fetchLocalData();
    checkIfIsOneHome();
    // Ends on the first room. A caller that wants to stay on another page has to note its index
    // first and jump back, as the layout toggle does.
    reloadData();
    std::weak_ptr<JVHomeIndexViewController> weak = weakFromThis<JVHomeIndexViewController>();
    m_headerRequest->fetchDataByType(0, [weak](const Value&) {
        if (auto self = weak.lock()) {
            self->reloadHeaderViewData();
            self->checkIfIsOneHome();
        }
    }, nullptr);
}

void JVHomeIndexViewController::reloadHomeManageFromNetwork()
{
    // Taken before the request, because the answer may fill the cache. The success handler needs
    // to know whether pages could be drawn from cached homes before the cloud replied.
    bool cachedEmpty = m_homeBiz->cachedHomes().empty();
    if (cachedEmpty || g_homeListLoaded)
        showLoading();
    std::weak_ptr<JVHomeIndexViewController> weak = weakFromThis<JVHomeIndexViewController>();
    m_homeBiz->fetchHomeListWithSuccess(
        [weak, cachedEmpty](const std::vector<JVSmartHouseHomeBiz::HomePtr>&) {
            auto self = weak.lock();
            if (!self)
                return;
            if (self->m_homeBiz->hasNoHome()) {
                // This branch starts no detail load, whose handlers would otherwise take the
                // indicator down, so it has to be done here.
                self->hideLoading();
                self->showNoHome();
                self->m_homeBiz->updateCurrentIndex();
                self->reloadHeaderView(true);
            } else {
                self->checkIfIsOneHome();
                self->m_homeBiz->updateCurrentIndex();
                // True only for the process's first list over cached homes: those pages are
                // already up and are refreshed where they stand. In the other cases it is false
                // and the pages are rebuilt from the first room. The flag is read here, so it must
                // not be set until after this call.
                self->reloadListIsRefresh(!cachedEmpty && !g_homeListLoaded);
            }
            self->removeErrorView();
            g_homeListLoaded = true;
            // The tab's first home list (a launch, a sign-in): the tip may be due.
            if (!self->m_assistantTipAsked) {
                self->m_assistantTipAsked = true;
                checkShowAlexaGuide();
            }
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideLoading();
            JXProgressUtils::showError(error);
            // With a home still at hand, its details are loaded and the tab stays usable. Only
            // without one does the error view cover the screen, and a tap on it runs this method
            // again.
            if (self->m_homeBiz->currentHome()) {
                self->m_homeBiz->updateCurrentIndex();
                self->reloadListIsRefresh(true);
            } else {
                self->showErrorView();
            }
        });
}

// Loads the current home's details and then redraws. With refresh true the pages are updated in
// place; with false they are rebuilt and the pager returns to the first room. The success callback
// runs before the redraw, the failure callback after the fallback to an earlier home. Neither runs
// if the controller has gone by then.
void JVHomeIndexViewController::reloadListIsRefresh(bool refresh, std::function<void()> success,
    std::function<void(const NSError&)> failure)
{
    std::weak_ptr<JVHomeIndexViewController> weak = weakFromThis<JVHomeIndexViewController>();
    m_listHandler->fetchHomeDetail(
        [weak, refresh, success] {
            auto self = weak.lock();
            if (!self)
                return;
            // Raised while this handler runs, so that a local data update arriving meanwhile is
            // dropped by localDataUpdate; the redraw below covers it. It is lowered at the end, or
            // later changes would be lost too.
            self->m_isRefresh = true;
            self->checkIfIsOneHome();
            // Until the first detail load has succeeded no action is installed, so a change of the
            // channel during that load does not start another one from here. Afterwards each
            // change redraws the header and reloads the home.
            if (!g_mqttActionRegistered) {
                g_mqttActionRegistered = true;
                self->m_homeBiz->setOnMqttChangedAction([weak] {
                    if (auto again = weak.lock()) {
                        again->reloadHeaderView(false);
                        again->reloadListIsRefresh(true);
                    }
                });
            }
            self->hideLoading();
            // Only a home whose details arrived is remembered, which makes it a usable place to
            // return to when a later load fails.
            if (auto current = self->m_homeBiz->currentHome())
                self->m_homeBiz->setLastHomeId(current->homeId());
            if (success)
                success();
            if (refresh)
                self->refreshData();
            else
                self->reloadData();
            self->offerUserGuide();
            self->promptNearbyScan();
            self->m_isRefresh = false;
        },
        [weak, failure](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_isRefresh = false;
            // The failed load may be the answer to a pull. Its header is closed as failed; with no
            // pull under way the page tells nobody.
            if (auto page = self->currentPage())
                page->stopAnimationWithError(true);
            self->hideLoading();
            JXProgressUtils::showError(error);
            // Back to the home that loaded last, wherever the list holds it now.
            if (self->m_homeBiz->lastHomeId() > 0)
                self->m_homeBiz->updateHomeSelectHomeId(self->m_homeBiz->lastHomeId());
            else
                self->m_homeBiz->updateHomeSelectIndex(0);
            // If no home has loaded yet (the last id is not above 0), the first in the list was
            // chosen instead. Either way the selection may have moved, so the header has to show
            // the home now current.
            self->reloadHeaderView(false);
            if (failure)
                failure(error);
        });
}

void JVHomeIndexViewController::offerUserGuide()
{
    // The guide is meant for a home with nothing in it: one device of its own or one shared device
    // is enough to skip it. The stored mark and then the module's ability to answer the selector
    // are checked before the call is made by name.
    static constexpr const char* kGuideShownKey = "userActivatorShow";
    auto model = m_homeBiz->currentHome();
    auto home = model ? JarvoSmartHome::homeWithHomeId(model->homeId()) : nullptr;
    if (!home || !home->deviceList().empty() || !home->sharedDeviceList().empty())
        return;
    if (JVSLKVOperator::integerValueForKey_defaultValue(kGuideShownKey, Value(0)).intValue() != 0)
        return;
    auto service = JVModule::serviceOfProtocol("JVActivatorProtocol");
    if (!service || !JVModuleMixBridge::resolvedTargetForSelector(service, "showUserGuideInVC:completion:"))
        return;
    // Remembered only once the user saw it: a guide switched off today is offered again.
    std::function<void(bool)> done = [](bool shown) {
        if (shown)
            JVSLKVOperator::setNumberValue(Value(1), kGuideShownKey);
    };
    (void)JVModuleMixBridge::performSelector(service, "showUserGuideInVC:completion:",
        { std::any(std::string(className())), std::any(done) });
}

void JVHomeIndexViewController::promptNearbyScan()
{
    // Needs a role above 0 in the current home, so an invited user or one without such a role is
    // not asked. The completion here carries no result, unlike the guide's, so the mark is stored
    // whenever it runs.
    static constexpr const char* kScanShownKey = "showDeviceScanView";
    auto home = m_homeBiz->currentHome();
    if (!home || home->role() <= 0)
        return;
    if (JVSLKVOperator::integerValueForKey_defaultValue(kScanShownKey, Value(0)).intValue() != 0)
        return;
    // The pairing module is reached by name: this module does not include it.
    auto service = JVModule::serviceOfProtocol("JVActivatorProtocol");
    if (!service || !JVModuleMixBridge::resolvedTargetForSelector(service, "startScanVCName:completion:"))
        return;
    std::function<void()> done = [] { JVSLKVOperator::setNumberValue(Value(1), kScanShownKey); };
    (void)JVModuleMixBridge::performSelector(service, "startScanVCName:completion:",
        { std::any(std::string(className())), std::any(done) });
}

// The flag set during a detail load swallows one update only, as it is lowered right here; a
// second update in the same load is handled normally. What passes is treated by its type: reported
// tiles replace their rows on the showing pages, a change of rooms also reloads the strip, and
// everything else redraws the header and refreshes the pages.
void JVHomeIndexViewController::localDataUpdate(unsigned type)
{
    if (m_isRefresh) {
        m_isRefresh = false;
        return;
    }
    if (type == JVHomeListHandler::kTileReported && m_pagingView && view()->window()) {
        // The header shows no tile's points, and the pages off screen
        // reload when they show. A covered tab rebuilds as for any change:
        // its pages are not shown again when it is uncovered.
        for (const auto& [index, item] : m_pagingView->showingItems())
            if (auto page = std::dynamic_pointer_cast<JVHomeIndexContentViewController>(item))
                page->reloadReplacedRows(m_listHandler->reportedRows());
        return;
    }
    // The strip's tabs and the pager's page count both come from the list handler. When the rooms
    // change, both have to be reloaded, or a tab would no longer stand for the page at its index.
    if (type == JVHomeListHandler::kRoomsChanged)
        m_hoverView->reloadData();
    reloadHeaderView(false);
    if (m_pagingView)
        m_pagingView->refreshData();
}

// The pager fills the space between the navigation bar and the tab bar: on a screen 800 high with
// bars of 88 and 83 that is 629. Both callers reload it right afterwards, so the delegate, the
// data source and the page class must be in place by the time this returns. No scroll has been
// reported yet, so the bars get their top state from fitColorWithOffset(0).
void JVHomeIndexViewController::addPagingView()
{
    CGFloat top = JV_NaviBarHeight();
    m_pagingView = std::make_shared<JVTabPagingContainer>(
        CGRectMake(0, top, JV_ScreenWidth(), JV_ScreenHeight() - JV_TabBarHeight() - top),
        std::static_pointer_cast<UIViewController>(shared_from_this()));
    m_pagingView->setDelegate(weakFromThis<JVHomeIndexViewController>());
    m_pagingView->setDatasource(weakFromThis<JVHomeIndexViewController>());
    m_pagingView->scrollView()->setBounces(true);
    m_pagingView->setBackgroundColor(m_contentBgColor);
    m_pagingView->setHoverView(m_hoverView);
    placeHeaderInPages();
    view()->addSubview(m_pagingView);
    fitColorWithOffset(0);
    m_pagingView->registerClass_forItemWithReuseIdentifier(kPageIdentifier, kPageIdentifier);
    UIInstanceNames::setAll(*this, { JV_INSTANCE_NAME(m_pagingView) });
}

void JVHomeIndexViewController::reloadData()
{
    // Whatever load this answers, a pull under way has its answer now.
    if (m_pagingView)
        if (auto page = currentPage())
            page->stopAnimation();
    if (!m_pagingView)
        addPagingView();
    // This method also serves a change of home, and the new home may have fewer rooms than the old
    // page index, so the pager goes back to 0 before it asks for pages.
    m_pagingView->jumpToItemWithIndex_animated(0, false);
    reloadHoverAndPaging();
    m_pagingView->reloadData();
    if (m_homeBiz)
        offerCoachMark(*m_homeBiz, view());
}

// The counterpart of reloadData that leaves the user in the room on screen. A pager created here
// has no page that could be refreshing, so only an existing one is told to stop.
void JVHomeIndexViewController::refreshData()
{
    if (m_pagingView) {
        if (auto page = currentPage())
            page->stopAnimation();
    } else {
        addPagingView();
    }
    reloadHoverAndPaging();
    m_pagingView->refreshData();
}

void JVHomeIndexViewController::reloadHoverAndPaging()
{
    m_hoverView->reloadData();
    reloadHeaderView(true);
}

// Call only after setupViews, as the header and the top bar are used without a check. With fetch
// true the header is drawn twice: at once from what is known, and again when the fetched data
// arrives. updateHeader comes first because the views draw from the data provider of this request.
void JVHomeIndexViewController::reloadHeaderView(bool fetch)
{
    m_headerRequest->updateHeader();
    if (fetch)
        m_headerRequest->fetchDataByType(0, [weak = weakFromThis<JVHomeIndexViewController>()](const Value&) {
            if (auto self = weak.lock())
                self->reloadHeaderViewData();
        }, nullptr);
    reloadHeaderViewData();
    m_actionTopBarView->reloadData();
}

void JVHomeIndexViewController::reloadHeaderViewData()
{
    // Reloading can change the header's own frame, so the height is noted beforehand. An unchanged
    // height spares the pages a new placement.
    CGFloat before = m_headerView->frame().size.height;
    m_headerView->reloadData();
    // The pages hold the header at its height: a tip or a weather block that
    // came or went moves the content under it.
    if (m_pagingView && m_headerView->frame().size.height != before)
        placeHeaderInPages();
}

// Each hand-over of the header to the pager goes through here, so m_pagedHeaderHeight holds the
// height the pages were last given. It is set before setHeaderView, so a size callback arriving
// during that call finds nothing new and does not place the header a second time.
void JVHomeIndexViewController::placeHeaderInPages()
{
    m_pagedHeaderHeight = m_headerView->frame().size.height;
    m_pagingView->setHeaderView(m_headerView);
}

// Null before the pager exists, when it has no current item, or when that item is of another
// class, so callers have to test it.
std::shared_ptr<JVHomeIndexContentViewController> JVHomeIndexViewController::currentPage() const
{
    return m_pagingView ? std::dynamic_pointer_cast<JVHomeIndexContentViewController>(m_pagingView->currentItem()) : nullptr;
}

// Decides whether the tab strip shows, which goes beyond what the name says. For the default home
// or no home the strip is hidden and its height set to 0; otherwise it gets its expected height.
// The pager is given the strip again so that it takes up the new height. The shadow view is only
// ever hidden here; fitColorWithOffset brings it back once the page is scrolled far enough.
void JVHomeIndexViewController::checkIfIsOneHome()
{
    bool hide = m_homeBiz->isCurrentDefaultHome() || m_homeBiz->hasNoHome();
    CGRect frame = m_hoverView->frame();
    frame.size.height = hide ? 0 : m_hoverView->getExpectSize().height;
    m_hoverView->setFrame(frame);
    m_hoverView->setHidden(hide);
    m_gradeLayer->setHidden(hide);
    if (hide)
        m_hoverShadowView->setHidden(true);
    if (m_pagingView)
        m_pagingView->setHoverView(m_hoverView);
    m_actionTopBarView->reloadData();
}

// Turns a page's scroll offset into the share of the header that has gone, and paints the bars
// with that much white. With a header of 200, offset 50 gives 0.25, and offset 197 gives 0.985,
// which is past 0.98 and brings up the shadow. A header under 1 point counts as fully gone, which
// also avoids a division by zero. A pull below the top clamps to 0 and hides the shadow.
void JVHomeIndexViewController::fitColorWithOffset(double offset)
{
    double h = m_headerView->frame().size.height;
    double p = h < 1 ? 1 : std::clamp(offset / h, 0.0, 1.0);
    if (offset >= 0 && p > 0.98) {
        // Only while a tab strip exists; otherwise the shadow keeps its state.
        if (!m_homeBiz->isCurrentDefaultHome() && !m_homeBiz->hasNoHome()) {
            m_hoverShadowView->setHidden(false);
            view()->bringSubviewToFront(m_hoverShadowView.get());
            CGRect frame = m_hoverShadowView->frame();
            // Worked out anew each time, because the strip's height changes with the home and the
            // shadow has to sit directly under it.
            frame.origin.y = m_actionTopBarView->frame().maxY() + m_hoverView->frame().size.height;
            m_hoverShadowView->setFrame(frame);
        }
    } else {
        m_hoverShadowView->setHidden(true);
    }
    m_hoverView->fitWithOffsetPercent(p);
    m_actionTopBarView->fitWithOffsetPercent(p);
    auto white = UIColor::colorWithWhite(1, p);
    m_hoverView->setBackgroundColor(white);
    m_headerView->setBackgroundColor(white);
    m_actionTopBarView->setBackgroundColor(white);
}

void JVHomeIndexViewController::showLoading()
{
    m_loading = true;
    // Over the whole screen, tab bar included, until the load answers (a
    // request that hangs ends at its time-out).
    if (!m_window)
        return;
    m_window->setHidden(false);
    JXProgressUtils::showMessag("", m_window);
}

// The state is a flag and not a count, so one call hides the window however often showLoading ran
// before it.
void JVHomeIndexViewController::hideLoading()
{
    m_loading = false;
    if (!m_window)
        return;
    JXProgressUtils::hideHUDForView(m_window, true);
    m_window->setHidden(true);
}

// A retry that fails comes back here with the view still attached, so it is brought to the front
// and not added again.
void JVHomeIndexViewController::showErrorView()
{
    if (!m_errorView) {
        m_errorView = std::make_shared<JVHomeErrorView>(view()->bounds());
        m_errorView->wire();
        m_errorView->setRefreshBlock([weak = weakFromThis<JVHomeIndexViewController>()] {
            if (auto self = weak.lock())
                self->reloadHomeManageFromNetwork();
        });
    }
    if (m_errorView->superview())
        view()->bringSubviewToFront(m_errorView.get());
    else
        view()->addSubview(m_errorView);
}

void JVHomeIndexViewController::removeErrorView()
{
    if (m_errorView && m_errorView->superview())
        m_errorView->removeFromSuperview();
    // Dropped, not kept for reuse, so the next failure builds a view that fits the bounds of that
    // moment.
    m_errorView = nullptr;
}

// Works in two steps: after half a second the device list route is opened, and in a later turn of
// the main queue the no-home screen is pushed onto the navigation stack. The factory is copied at
// the start, so a change made during the wait has no effect, and without one nothing is pushed.
// The window's picture is taken before the push, so it does not contain the new screen.
void JVHomeIndexViewController::showNoHome()
{
    NoHomeFactory factory;
    {
        std::lock_guard lock(g_hookLock);
        factory = g_noHomeFactory;
    }
    std::weak_ptr<JVHomeIndexViewController> weak = weakFromThis<JVHomeIndexViewController>();
    DispatchQueue::main()->after(0.5, [weak, factory] {
        openHomeRoute("devList");
        DispatchQueue::main()->after(0.001, [weak, factory] {
            auto self = weak.lock();
            auto nav = self ? self->navigationController() : nullptr;
            if (!self || !nav || !factory)
                return;
            // The screen it covers shows blurred behind it.
            auto window = UIApplication::sharedApplication()->keyWindow();
            self->m_homeEmptyView = factory(window ? jv_imageWithView(*window) : nullptr);
            if (self->m_homeEmptyView)
                nav->pushViewController(self->m_homeEmptyView, false);
        });
    });
}

// Takes the no-home and house management screens out of the navigation stack, wherever they sit in
// it, and keeps the order of the rest. Then the home list is fetched again, as the new home has to
// be in it.
void JVHomeIndexViewController::handleNotificationAddHome()
{
    if (auto nav = navigationController()) {
        std::vector<std::shared_ptr<UIViewController>> kept;
        for (const auto& controller : nav->viewControllers()) {
            std::string name = controller ? std::string(controller->className()) : "";
            if (controller == m_homeEmptyView || name == "JVHomeIndexEmptyController"
                || name == "JVHouseManagementViewController") {
                if (controller == m_homeEmptyView) {
                    reloadHeaderView(false);
                    checkIfIsOneHome();
                    // Our own reference has to go as well, or the removed screen would stay in
                    // memory.
                    m_homeEmptyView = nullptr;
                }
                continue;
            }
            kept.push_back(controller);
        }
        // The stack is replaced once, with the finished list and without animation, so no
        // half-cleared state is seen.
        nav->setViewControllers(kept, false);
    }
    reloadHomeManageFromNetwork();
    m_homeBiz->updateCurrentIndex();
}

// Switches the tab to the home that is now current. The indicator raised here is taken down by
// reloadListIsRefresh on success and on failure alike. As refresh is false, the pages are rebuilt
// and start at the first room.
void JVHomeIndexViewController::updateCurrentHome(const Value& userInfo)
{
    showLoading();
    if (m_hoverShadowView)
        m_hoverShadowView->setHidden(true);
    removeErrorView();
    m_homeBiz->updateCurrentIndex();
    // Posted after updateCurrentIndex, so an observer that asks for the current home in response
    // does not get the index from before the update.
    NSNotificationCenter::defaultCenter().post(JVSmartHouseHomeBiz::kHomeIdDidChanged);
    // The message centre's next step (opening the device) waits for the new home.
    auto block = userInfo["block"].objectAs<JVNotificationBlock>();
    std::weak_ptr<JVHomeIndexViewController> weak = weakFromThis<JVHomeIndexViewController>();
    reloadListIsRefresh(false, [weak, block] {
        if (auto self = weak.lock()) {
            // Off screen, the tip waits for the next appearance.
            if (self->isViewLoaded() && self->view()->window())
                checkShowAlexaGuide();
            else
                self->m_needCheckAlexa = true;
        }
        // Null when the change came from the switcher, which passes an empty Value. If the load
        // fails the block is not run, since no failure callback is given.
        if (block)
            block->run();
    });
}

void JVHomeIndexViewController::homeBiz_didAddHome(JVSmartHouseHomeBiz&, const std::shared_ptr<JarvoSmartHomeModel>& home)
{
    handleNotificationAddHome();
    JarvoSmartHomeUtil::checkHomeIsPending(home);
}

void JVHomeIndexViewController::homeManager_changeCurrentHome(JVHomeDataManager&, const std::shared_ptr<JarvoSmartHomeModel>&)
{
    updateCurrentHome(Value());
}

void JVHomeIndexViewController::homeBiz_didDeleteHome(JVSmartHouseHomeBiz&, std::int64_t)
{
    std::string_view key = "isPositiveRemove";
    if (!JVSLKVOperator::boolValueForKey_defaultValue(key, Value()).isNil()) {
        reloadHomeManageFromNetwork();
        return;
    }
    JVSLKVOperator::setNumberValue(Value(false), key);
    DispatchQueue::main()->after(2, [weak = weakFromThis<JVHomeIndexViewController>()] {
        if (auto self = weak.lock())
            self->reloadHomeManageFromNetwork();
    });
}

// Pager.

std::optional<std::size_t> JVHomeIndexViewController::numOfitemForPagingContainer(JVTabPagingContainer&)
{
    // One page for each room name, so a tab's index in the strip can be used directly as a page
    // index.
    return m_listHandler->roomNames().size();
}

std::shared_ptr<NSObject> JVHomeIndexViewController::itemForPagingContainer_atIndex(JVTabPagingContainer& container,
    std::size_t index)
{
    auto page = std::dynamic_pointer_cast<JVHomeIndexContentViewController>(
        container.dequeueReusableItemWithReuseIdentifier(kPageIdentifier));
    if (!page)
        return nullptr;
    // A dequeued page may have served another room before, so its delegates and blocks are all set
    // again. The blocks hold the controller weakly because the controller owns the pager, which in
    // turn holds the pages.
    std::weak_ptr<JVHomeIndexViewController> weak = weakFromThis<JVHomeIndexViewController>();
    page->setDisableFirstAutoRequst(true);
    page->setConfigDelegate(m_listHandler);
    page->setRequestDelegate(m_listHandler);
    page->setCallbackDelegate(weak);
    page->setDataProviderDelegate(m_listHandler->getViewModelDelegateWithIndex(std::int64_t(index)));
    page->setBeginRefreshingCompletionBlock([weak] {
        if (auto self = weak.lock())
            self->m_hoverView->contentViewBeginRefreshing();
    });
    page->setEndRefreshingCompletionBlock([weak] {
        if (auto self = weak.lock())
            self->m_hoverView->contentViewEndRefreshing();
    });
    // A pull reloads the whole home, not just this room, and refreshes in place so the user stays
    // on the page that was pulled.
    page->setReloadBlock([weak] {
        if (auto self = weak.lock())
            self->reloadListIsRefresh(true);
    });
    // Pages out of sight report too, for instance when updateItemHeaderView gives them a new
    // header. Only the current page may colour the bars, or they would follow an offset nobody
    // sees.
    page->setScrollBlock([weak](JVHomeIndexContentViewController& scrolled, double offset) {
        auto self = weak.lock();
        if (self && self->currentPage().get() == &scrolled)
            self->fitColorWithOffset(offset);
    });
    // Comes last because the reload works through the delegates and the data provider set above.
    page->forceReload();
    return page;
}

void JVHomeIndexViewController::tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container,
    const std::shared_ptr<NSObject>& item, std::size_t index)
{
    auto page = std::dynamic_pointer_cast<JVHomeIndexContentViewController>(item);
    if (!page)
        return;
    // The rooms may have changed since this page was made or last shown, so it is bound to its
    // index again and reloaded before it appears. The strip's position on its table is then set
    // from the header's present height.
    page->setDataProviderDelegate(m_listHandler->getViewModelDelegateWithIndex(std::int64_t(index)));
    page->forceReload();
    container.setHoverViewPositionYOnCurrentItemScrollView(m_headerView->frame().size.height);
}

void JVHomeIndexViewController::tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer&,
    const std::shared_ptr<NSObject>& item, std::size_t index)
{
    if (item) {
        // The index has to be stored before the strip reloads, because the strip draws its
        // selected tab from this provider.
        m_listHandler->tabHoverDataProvider()->currentRoomIndex = index;
        m_hoverView->reloadData();
    }
    if (auto page = currentPage()) {
        // A page resting at its top reports no scroll of its own, so the bars would keep the
        // colours of the page just left. For example, coming from a scrolled room to one at offset
        // 0, this call clears the white again.
        double y = page->tableView()->contentOffset().y;
        if (y <= 0)
            fitColorWithOffset(y);
    }
    JVHomeEvents::record(index == 0 ? JV_EVENT_10000087 : JV_EVENT_10000092);
}

// Tile events.

JVHomeTileAction JVHomeIndexViewController::resolve(JVHomeTileAction::Kind kind, const Tile& tile,
    bool substituteGroupModel) const
{
    // Device and group are looked up separately and either may stay null, as may the tile itself;
    // whoever receives the action has to cope with that.
    JVHomeTileAction action;
    action.kind = kind;
    action.tile = tile;
    if (!tile)
        return action;
    if (auto device = JarvoSmartDevice::deviceWithDeviceId(tile->devId))
        action.device = device->deviceModel();
    if (tile->groupId)
        if (auto group = JarvoSmartGroup::groupWithGroupId(*tile->groupId))
            action.group = group->groupModel();
    // A tile that has a group but no device gets a device model built from the group's product
    // information, with the group's data points set on it. Handlers can then treat both kinds of
    // tile alike. Product information that is not a dictionary gives a model made from an empty
    // one. Folding passes false and hands on the device and group as found.
    if (substituteGroupModel && !action.device && action.group) {
        Value product = action.group->productInfo();
        action.device = JarvoSmartDeviceModel::fromJSON(product.isDictionary() ? product : Value::dict());
        action.device->setDps(action.group->dps());
    }
    return action;
}

void JVHomeIndexViewController::deviceCellTapAction(const Tile& tile)
{
    auto action = resolve(JVHomeTileAction::Kind::Tap, tile, true);
    if (action.device)
        m_listHandler->readWaringInfoIfNeed(action.device->devId());
    dispatchTileAction(action);
}

// Unlike the other tile events this one does not go through the tile action handler: the switch is
// sent from here, and only an error is shown. The bool argument is not used. The events record the
// tap itself, so they do not wait for the outcome.
void JVHomeIndexViewController::deviceCell_quickSwitchAction(const Tile& tile, bool)
{
    auto action = resolve(JVHomeTileAction::Kind::Tap, tile, true);
    JVHomeQuickSwitch::switchDevice(action.device, action.group, [](const std::optional<NSError>& error) {
        if (error)
            JXProgressUtils::showError(*error);
    });
    JVHomeEvents::record(JV_EVENT_10000090);
    JVHomeEvents::record(JV_EVENT_CLICK_HOME_DEVICE_ITEM_SWITCH);
}

void JVHomeIndexViewController::deviceCell_quickItemAction(const Tile& tile, const JVJXHomeQuickDataEntity& item)
{
    auto action = resolve(JVHomeTileAction::Kind::QuickItem, tile, true);
    action.item = item;
    dispatchTileAction(action);
}

void JVHomeIndexViewController::deviceCell_quickItemLongPressAction(const Tile& tile, const JVJXHomeQuickDataEntity& item)
{
    // Differs from a tap on the item only in its kind, QuickOp in place of QuickItem, by which the
    // handler tells the two apart.
    auto action = resolve(JVHomeTileAction::Kind::QuickOp, tile, true);
    action.item = item;
    dispatchTileAction(action);
}

void JVHomeIndexViewController::deviceCell_quickFoldAction(const Tile& tile, bool folded)
{
    auto action = resolve(JVHomeTileAction::Kind::Fold, tile, false);
    action.folded = folded;
    // Stored before the handler runs, so whatever the handler sets off finds the new fold state
    // already in place.
    JVJXHomeDeviceTempDataUtil::sharedInstance()->updateFoldStatus(folded, action.device, action.group);
    dispatchTileAction(action);
}

// Null when the strip's tab view is of another class than the default one, so the result has to be
// checked.
std::shared_ptr<JVSHDefaultTabHoverView> JVHomeIndexViewController::tabStrip() const
{
    return std::dynamic_pointer_cast<JVSHDefaultTabHoverView>(m_hoverView->tabView());
}

void JVHomeIndexViewController::tabHoverTabDidChange_tabIndex(UIView&, std::size_t index)
{
    if (m_pagingView)
        m_pagingView->jumpToItemWithIndex_animated(index, true);
}

void JVHomeIndexViewController::tipCellSetAction(const std::shared_ptr<JVHomeShareHeaderEntity>&)
{
    openHomeRoute("jvsh_receive_share");
}

void JVHomeIndexViewController::viewComponentTriggerHomeSelectAction(UIView&)
{
    openHomeRoute(kHomeSwitcherRoute);
    JVHomeEvents::record(JV_EVENT_10000080);
    JVHomeEvents::record(JV_EVENT_CLICK_HOME_POP_HOME_MANAGER);
}

void JVHomeIndexViewController::viewComponentTriggerShowMoreOptionAction(UIView&)
{
    // The strip shows its menu itself.
    JVHomeEvents::record(JV_EVENT_CLICK_HOME_SHOW_POP_OPTIONS);
}

// Both open the pairing module's add-device page, for the home's
// administrators only (a member is told why not).
void JVHomeIndexViewController::viewComponentTriggerAddDeviceAction(UIView&)
{
    // Called for its side effect as well as its answer: a member sees the refusal from inside this
    // call, and nothing more needs to be done here.
    if (administeredHome(*m_homeBiz))
        openHomeRoute("smartCategory");
}

void JVHomeIndexViewController::viewComponentTriggerVoiceControlAction(UIView&)
{
    JVJXHomeDeviceActionUtil::sharedInstance()->showSpech();
    JVHomeEvents::record(JV_EVENT_10000083);
    JVHomeEvents::record(JV_EVENT_CLICK_HOME_VOICE);
}

void JVHomeIndexViewController::viewComponentTriggerDeviceListEmptyAction(const std::shared_ptr<JVHomeEmptyEntity>&)
{
    if (!administeredHome(*m_homeBiz))
        return;
    openHomeRoute("smartCategory");
    JVHomeEvents::record(JV_EVENT_10000085);
}

void JVHomeIndexViewController::viewComponentTriggerUserIconAction(UIView&)
{
    openHomeRoute("user");
}

void JVHomeIndexViewController::viewComponentTriggerIpcControlAction(UIView&)
{
    if (auto home = m_homeBiz->currentHome())
        openHomeRoute("jv_multi_camera_panel", Value::dict({ { "homeId", home->homeId() } }));
}

void JVHomeIndexViewController::viewComponentTriggerSortTypeDeviceAction(UIView&)
{
    // The layout toggle records before it acts.
    JVHomeEvents::record(JV_EVENT_CLICK_HOME_POP_CELL_TYPE);
    // A stored 2 becomes 1 and a stored 1 becomes 2. With 0 the next value depends on the layout
    // showing now: 1 if the cells are simple, otherwise 2. Any other value returns without
    // changing the setting or redrawing.
    std::int64_t stored = JVSLKVOperator::integerValueForKey(JVHomeListHandler::kSortTypeKey).intValue();
    std::int64_t next;
    if (stored == 2)
        next = 1;
    else if (stored == 1)
        next = 2;
    else if (stored == 0)
        next = m_listHandler->tabHoverDataProvider()->isSimpleCell ? 1 : 2;
    else
        return;
    JVSLKVOperator::setNumberValue(Value(next), JVHomeListHandler::kSortTypeKey);
    // Noted before the reload, which ends on the first page, and restored without animation. Index
    // 0 needs no jump.
    long index = m_pagingView ? m_pagingView->currentIndex() : 0;
    reloadHomeManageIfHasCacheData();
    if (m_pagingView && index > 0)
        m_pagingView->jumpToItemWithIndex_animated(std::size_t(index), false);
}

void JVHomeIndexViewController::viewComponentTriggerSortDeviceGroupAction(UIView&)
{
    auto home = administeredHome(*m_homeBiz);
    if (!home)
        return;
    // The event is recorded only if the route opened, so a build without that page records
    // nothing.
    if (openHomeRoute("family_devices", Value::dict({ { "homeId", home->homeId() } })))
        JVHomeEvents::record(JV_EVENT_CLICK_HOME_POP_SORT);
}

void JVHomeIndexViewController::viewComponentTriggerShowWeatherInfoAction(UIView&)
{
    // A home with a place opens the dashboard. Without weather data or without a place, an
    // administrator is sent to the map to pick one. Someone who is refused leaves through the last
    // branch, and no event is recorded for that tap.
    auto weather = m_headerRequest->headerEntity().weather;
    if (weather && weather->hasGeo)
        openHomeRoute("jv_family_dashboard");
    else if (auto home = administeredHome(*m_homeBiz))
        pickHomePlace(home->homeId());
    else
        return;
    JVHomeEvents::record(JV_EVENT_10000086);
    JVHomeEvents::record(JV_EVENT_CLICK_HOME_WEATHER);
}

void JVHomeIndexViewController::viewComponentTriggerAllRoomsAction(UIView&)
{
    if (auto home = administeredHome(*m_homeBiz))
        openHomeRoute("jvsh_room_manage?homeId=" + std::to_string(home->homeId()));
    // Recorded even when a member was refused.
    JVHomeEvents::record(JV_EVENT_10000088);
}

void JVHomeIndexViewController::viewComponent_didTappedSceneItem(UIView&, const JVHISceneItemEntity& item)
{
    JVHomeSceneStrip::run(item.model);
    JVHomeEvents::record(JV_EVENT_10000093);
    JVHomeEvents::record(JV_EVENT_CLICK_HOME_SCENE_ITEM);
}

/*
 * Searches for devices nearby and shows finds as badges over a ripple, or a tips view when Wi-Fi
 * or Bluetooth is off at loading. Most paths lead to searchStart, such as loading, a return to the
 * front, a retry or a closed Wi-Fi screen; it decides from the phone's state which searches run.
 * m_activatorType remembers the searches asked for and m_config what they run with, and searchStop
 * relies on both. Finds come through the context into m_allDevices, and gotoNext carries them to
 * the list or straight to adding. m_isShow gates restarts, and m_run outdates late token replies.
 */
#include "features/pairing/discovery/JVNearbyDeviceRadarViewController.h"

#include <algorithm>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/discovery/JVADiscoveryManager.h"
#include "features/pairing/discovery/JVNearbyDeviceAddViewController.h"
#include "features/pairing/discovery/JVNearbySearchDeviceListVC.h"
#include "features/pairing/help/JVWifiPasswordVC.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "features/pairing/model/JVPairingFormat.h"
#include "features/pairing/service/JVActivatorJumpH5Tool.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/WifiSettingsSheet.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/activator/JVSavedWifiPasswords.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVNearbyDeviceRadarViewController);
JV_INSTANCE_VARIABLES(JVNearbyDeviceRadarViewController, m_gwAlert, m_radar, m_tips)

namespace {

constexpr const char* kRadarLog = "JVActivatorModule";

} // namespace

JVNearbyDeviceRadarViewController::~JVNearbyDeviceRadarViewController()
{
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<NSObject*>(this));
}

std::shared_ptr<JVNearbyDeviceAddContext> JVNearbyDeviceRadarViewController::addDevicesContext()
{
    // Made on first use, when a shared_ptr already owns the page. searchStop and resetDevice test
    // m_context itself, so that leaving an unused page doesn't create a context.
    if (!m_context) {
        m_context = std::make_shared<JVNearbyDeviceAddContext>();
        m_context->setDelegate(std::dynamic_pointer_cast<JVNearbyDeviceAddContextDelegate>(shared_from_this()));
    }
    return m_context;
}

void JVNearbyDeviceRadarViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("home_add_device")));
    if (isEmbedded())
        setJv_topBarHidden(*this, true);
    double width = UIScreen::mainScreen()->bounds().size.width;
    // Embedded, the owner's bar is above the page's view.
    double top = isEmbedded() ? 0 : JV_NaviBarHeight();
    double height = isEmbedded() ? JV_ScreenHeight() - JV_NaviBarHeight() : view()->bounds().size.height - top;
    m_radar = JVNearbyRadarView::make(CGRect::make(0, top, width, height));
    m_radar->setDelegate(std::static_pointer_cast<JVNearbyRadarViewDelegate>(sharedFromThis<JVNearbyDeviceRadarViewController>()));
    auto weak = weakFromThis<JVNearbyDeviceRadarViewController>();
    m_tips = std::make_shared<JVNearbyActivatorStatusTipsView>();
    m_tips->setFrame(CGRect::make(0, top, width, height));
    m_tips->build();
    // Showing the radar first matters: with the tips hidden handleTips steps aside, so this search
    // runs even when Wi-Fi or Bluetooth is still off, on whatever the phone allows.
    m_tips->setOnSearch([weak] {
        if (auto self = weak.lock()) {
            self->showRadar(true);
            self->searchStart();
        }
    });
    m_tips->setOnOpenBle([weak] {
        if (auto self = weak.lock())
            self->bleSearchBtnClick();
    });
    m_tips->setOnOpenWifi([weak] {
        if (auto self = weak.lock())
            self->openWifiSettings();
    });
    view()->addSubview(m_radar);
    view()->addSubview(m_tips);
    auto env = JVSearchActivatorEnvironment::current();
    bool onWifi = env.isOnWifi();
    bool bluetoothOn = env.isBluetoothOn();
    m_tips->updateWifiAndBleSubviews(!onWifi, !bluetoothOn);
    showRadar(onWifi && bluetoothOn);
    observeThePhone();
    if (m_isShow)
        searchStart();
}

// Listens for network changes, the app's coming and going, and Bluetooth. The notification
// handlers touch views, so they are sent to the main queue.
void JVNearbyDeviceRadarViewController::observeThePhone()
{
    auto weak = weakFromThis<JVNearbyDeviceRadarViewController>();
    auto& centre = NSNotificationCenter::defaultCenter();
    centre.addObserver(sharedFromThis<NSObject>(), Reachability::kReachabilityChangedNotification,
        [weak](const NSNotification&) {
            auto self = weak.lock();
            if (!self || !self->m_isShow)
                return;
            auto env = JVSearchActivatorEnvironment::current();
            // True means the tips were on view: either something is still off or handleTips has
            // called searchStart itself, and a second start must not follow.
            if (self->handleTips(env.isOnWifi(), env.isBluetoothOn()))
                return;
            if (env.isOnWifi() && !self->m_radar->isHidden()) {
                std::int64_t wifiMask = JVASActivatorWired | JVASActivatorHomeKit;
                self->m_activatorType |= wifiMask;
                auto engine = self->addDevicesContext()->activatorService();
                engine->stopConfig(wifiMask, self->m_config, false);
                (void)engine->startActivatorService(wifiMask, self->m_config);
            }
        },
        nullptr, DispatchQueue::main());
    centre.addObserver(sharedFromThis<NSObject>(), UIApplicationDidBecomeActiveNotification,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->applicationWillBecomeActive();
        },
        nullptr, DispatchQueue::main());
    // Resigning active comes before the background, and on iOS also for short interruptions; the
    // search pauses for those too.
    centre.addObserver(sharedFromThis<NSObject>(), UIApplicationWillResignActiveNotification,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->applicationDidEnterBackground();
        },
        nullptr, DispatchQueue::main());
    m_bleManager = std::make_shared<JVBluetoothStateManager>();
    m_bleManager->setDelegate(weakFromThis<JVNearbyDeviceRadarViewController>());
}

void JVNearbyDeviceRadarViewController::applicationWillBecomeActive()
{
    if (!m_isShow)
        return;
    auto env = JVSearchActivatorEnvironment::current();
    if (handleTips(env.isOnWifi(), env.isBluetoothOn()))
        return;
    if (!m_radar->isHidden())
        searchStart();
}

void JVNearbyDeviceRadarViewController::applicationDidEnterBackground()
{
    if (!m_isShow || m_radar->isHidden())
        return;
    // The cache is kept for the return. Alerts go when there are finds; with none, an overtime
    // view stays up and searchStart then leaves the countdown alone.
    searchStop(false);
    if (!m_allDevices.empty())
        m_alertTools.removeSubviews();
}

// Gives 5, 4 or 3. The environment's yes settles it as 5; otherwise 3 from the manager passes
// through and anything else becomes 4, so a manager that says 5 while the environment says off
// still yields 4.
std::int64_t JVNearbyDeviceRadarViewController::bluetoothState()
{
    if (JVSearchActivatorEnvironment::current().isBluetoothOn())
        return 5;
    // Off as the search sees it; the radio tells whether the app may use it.
    std::int64_t raw = m_bleManager ? m_bleManager->state() : 4;
    return raw == 3 ? 3 : 4;
}

void JVNearbyDeviceRadarViewController::stateManager_didChangeState(JVBluetoothStateManager&, std::int64_t)
{
    if (!m_isShow || !isViewLoaded())
        return;
    auto env = JVSearchActivatorEnvironment::current();
    bool bluetoothOn = env.isBluetoothOn();
    // Comes before handleTips, whose early return would leave the alert standing.
    if (bluetoothOn)
        m_alertTools.dismissBleAlertView();
    if (handleTips(env.isOnWifi(), bluetoothOn))
        return;
    m_radar->setupBleBtnHidden(bluetoothOn);
    if (bluetoothOn && !m_radar->isHidden()) {
        // Only plain Bluetooth restarts; the meshes wait for the next search.
        m_activatorType |= JVASActivatorBle;
        auto engine = addDevicesContext()->activatorService();
        engine->stopConfig(JVASActivatorBle, m_config, false);
        (void)engine->startActivatorService(JVASActivatorBle, m_config);
    }
}

void JVNearbyDeviceRadarViewController::bleSearchBtnClick()
{
    m_alertTools.showBleAertView(bluetoothState());
}

void JVNearbyDeviceRadarViewController::openWifiSettings()
{
    if (auto top = JV_TopViewController())
        top->presentViewController(std::make_shared<WifiSettingsSheet>(), true);
}

void JVNearbyDeviceRadarViewController::checkEnableRadarDevices()
{
    searchStop(false);
    JVActivatorJumpH5Tool::gotoH5(JVActivatorJumpH5Tool::Method);
}

// The flag set in gotoNext is taken down here even when embedded, so one trip to the list earns at
// most one restart; an appearance without it starts nothing.
void JVNearbyDeviceRadarViewController::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    // An owner restarts the search itself when it appears again.
    if (!std::exchange(m_awayAtList, false) || isEmbedded())
        return;
    m_isShow = true;
    searchStart();
}

void JVNearbyDeviceRadarViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    JVADiscoveryManager::sharedInstance()->setRootVCShowDialog(false);
}

// Keeps the two views exclusive: one is hidden exactly when the other shows. handleTips reads that
// state to learn which mode the page is in.
void JVNearbyDeviceRadarViewController::showRadar(bool radar)
{
    m_radar->setHidden(!radar);
    m_radar->isShow = radar;
    m_tips->setHidden(radar);
    m_tips->isShow = !radar;
}

// Returns true when the caller has nothing left to do, false when the radar is on view or nothing
// is loaded. While the tips show, a missing Wi-Fi or Bluetooth updates them; with both on, the
// page changes over and searches. Once the radar shows, a dropped Wi-Fi doesn't bring the tips
// back here.
bool JVNearbyDeviceRadarViewController::handleTips(bool onWifi, bool bluetoothOn)
{
    if (!m_tips || m_tips->isHidden())
        return false;
    if (!onWifi || !bluetoothOn) {
        m_tips->updateWifiAndBleSubviews(!onWifi, !bluetoothOn);
        return true;
    }
    // The radar must show before the call: searchStart asks handleTips again, and were the tips
    // still on view the two would call each other without end.
    showRadar(true);
    searchStart();
    return true;
}

std::vector<JVNearbyGateway> JVNearbyDeviceRadarViewController::gateways() const
{
    auto homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    auto home = homeId > 0 ? JarvoSmartHome::homeWithHomeId(homeId) : nullptr;
    return home ? JVNearbySearchLayout::zigbeeGateways(home->deviceList()) : std::vector<JVNearbyGateway> {};
}

void JVNearbyDeviceRadarViewController::searchStart()
{
    if (!m_isShow || !isViewLoaded() || m_isModalPWVC)
        return;
    auto env = JVSearchActivatorEnvironment::current();
    bool onWifi = env.isOnWifi();
    bool bluetoothOn = env.isBluetoothOn();
    if (handleTips(onWifi, bluetoothOn))
        return;
    if (m_isFromHelp) {
        // Good for one start: after gotoDetailsHelpH5 the overtime view comes up again, and the
        // next call searches.
        m_isFromHelp = false;
        showOvertime();
        return;
    }
    m_radar->rippleView()->start();
    // With finds there is nothing to time out. Without them the count starts afresh, unless the
    // overtime view is up, where it would run out beneath it.
    if (!m_allDevices.empty()) {
        m_alertTools.removeSubviews();
        timerStop();
        m_radar->dismissManualTipsView();
    } else if (!m_alertTools.overtimeViewIsShow()) {
        timerStart();
    }
    m_radar->helpTips(!m_allDevices.empty());
    m_radar->setupBleBtnHidden(bluetoothOn);
    // The running and the wanted mask are compared as bits: were 1 and 2 running and 1 and 4
    // wanted, 3 & ~5 = 2, so 2 stops, 4 starts and 1 is started again without a stop.
    std::int64_t mask = JVNearbySearchLayout::maskForPhone(onWifi, bluetoothOn);
    auto choice = JVNearbySearchLayout::gatewayChoice(gateways(), m_config.gwDevId);
    if (choice.startSubDevices)
        mask |= JVASActivatorSubDevice;
    // The new mask replaces the old: what the phone no longer allows (or a
    // gateway gone offline) stops, under the configuration it started with.
    if (std::int64_t dropped = m_activatorType & ~mask; dropped && m_context)
        m_context->activatorService()->stopConfig(dropped, m_config, false);
    m_config.gwDevId = choice.gwDevId;
    m_radar->gatewayShow(choice.showBox);
    if (choice.showBox) {
        auto all = gatewayModels();
        auto chosen = std::find_if(all.begin(), all.end(), [&](const auto& g) { return g->devId() == m_config.gwDevId; });
        if (chosen != all.end() && !m_config.gwDevId.empty())
            m_radar->updateGatewayContent((*chosen)->isOnline() ? (*chosen)->name() : "", (*chosen)->isOnline());
    }
    m_activatorType = mask;
    // Back from the found list, the page hears the context again.
    addDevicesContext()->setDelegate(std::dynamic_pointer_cast<JVNearbyDeviceAddContextDelegate>(shared_from_this()));
    auto engine = addDevicesContext()->activatorService();
    // An empty mask starts nothing, yet the token is still asked for below. A failed start is
    // logged and doesn't end the run.
    if (mask)
        if (auto started = engine->startActivatorService(mask, m_config); !started)
            JVLOG(1, kRadarLog, "search did not start: %s", started.error().description().c_str());
    // Numbers this run. A reply belongs to it while m_run is unchanged: asked for in run 4, it is
    // dropped once searchStop or another start has made it 5.
    unsigned run = ++m_run;
    auto weak = weakFromThis<JVNearbyDeviceRadarViewController>();
    engine->getTokenSuccess(
        [weak, run](const std::string& token) {
            auto self = weak.lock();
            if (!self || self->m_run != run || !self->m_isShow)
                return;
            self->m_activatorType |= JVASActivatorAuto | JVASActivatorRouter;
            self->m_config.token = token;
            (void)self->addDevicesContext()->activatorService()->startActivatorService(
                JVASActivatorAuto | JVASActivatorRouter, self->m_config);
            // The last stage needs the network's name; when the phone won't give it, nullopt lets
            // startWifiConfig fall back on the one in m_config.
            JarvoSmartActivator::getSSID(
                [weak](const std::string& ssid) {
                    if (auto self = weak.lock())
                        self->startWifiConfig(ssid);
                },
                [weak](const std::optional<NSError>&) {
                    if (auto self = weak.lock())
                        self->startWifiConfig(std::nullopt);
                });
        },
        [](const NSError& error) { JVLOG(1, kRadarLog, "no pairing token: %s", error.description().c_str()); });
}

void JVNearbyDeviceRadarViewController::setWifiCredentials(const std::string& ssid, const std::string& password)
{
    m_config.ssid = ssid;
    m_config.password = password;
    if (m_radar) {
        m_radar->updateWifiBtnContent();
        m_radar->dismissManualTipsView();
    }
}

void JVNearbyDeviceRadarViewController::startWifiConfig(const std::optional<std::string>& ssid)
{
    if (!ssid && m_config.ssid.empty())
        return;
    std::string name = ssid.value_or(m_config.ssid);
    // Typed for "Home" and still on "Home", the password stands. On "Office" a stored password
    // replaces both name and password; with none stored, m_config stays as it is.
    bool typedForThis = m_config.ssid == name && !m_config.password.empty();
    // What the user typed for this network wins over what was stored.
    if (!typedForThis) {
        if (auto stored = JVSavedWifiPasswords::passwordFor(name); stored && !stored->empty())
            setWifiCredentials(name, *stored);
    }
    if (m_config.ssid.empty() || m_config.password.empty())
        return;
    m_activatorType |= JVASActivatorEZ;
    (void)addDevicesContext()->activatorService()->startActivatorService(JVASActivatorEZ, m_config);
}

// Ends the searches in m_activatorType, the countdown and the ripple, and copes with a view or
// context not yet made. The mask isn't cleared: the next searchStart compares against it.
void JVNearbyDeviceRadarViewController::searchStop(bool clearCache)
{
    // Outdates a token reply still on its way, which could otherwise start searches again after
    // the stop.
    ++m_run;
    if (m_context)
        m_context->activatorService()->stopConfig(m_activatorType, m_config, clearCache);
    timerStop();
    if (m_radar)
        m_radar->rippleView()->stop();
}

void JVNearbyDeviceRadarViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    // The question is the page's own, with a bar of its own: inside the
    // add-device page leaving hands the found devices back unasked.
    if (m_allDevices.empty() || isEmbedded())
        return leave();
    std::weak_ptr<JVNearbyDeviceRadarViewController> weak = weakFromThis<JVNearbyDeviceRadarViewController>();
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("config_nearby_back_alert_title"), "",
        jv_localized("config_nearby_back_alert_yes"), { jv_localized("config_nearby_back_alert_no") },
        [weak](const JVAlertView::Ptr&, long index) {
            if (auto self = weak.lock(); self && index == 0)
                self->leave();
        });
}

// The order counts: the page is marked as not shown so that no phone event restarts the search,
// the searches end with their cache cleared, and the finds go back to the service before the page
// closes.
void JVNearbyDeviceRadarViewController::leave()
{
    setIsShow(false);
    searchStop(true);
    resetDevice();
    jv_naviDefaultBackItemAction(*this);
}

void JVNearbyDeviceRadarViewController::resetDevice()
{
    auto groups = JVNearbySearchLayout::handleSearchDeviceData(m_allDevices);
    if (!groups.empty() && m_context)
        m_context->activatorService()->activatorInitial(groups);
}

void JVNearbyDeviceRadarViewController::contextDeviceUpdate(const JVActivatorDeviceModelPtr& entry)
{
    displayDevice(entry);
}

void JVNearbyDeviceRadarViewController::displayDevice(const JVActivatorDeviceModelPtr& entry)
{
    if (!entry)
        return;
    // Compared by pointer: the same entry reported again isn't added twice.
    if (std::find(m_allDevices.begin(), m_allDevices.end(), entry) == m_allDevices.end())
        m_allDevices.push_back(entry);
    // An entry past the badge capacity is still in m_allDevices, so gotoNext carries it on; it
    // just has no badge.
    if (m_badges.size() < static_cast<std::size_t>(JVNearbySearchLayout::kBadgeCapacity)) {
        std::shared_ptr<JVActivatorSearchDeviceDisplayView> badge;
        bool mesh = entry->deviceModelType == JVActivatorKindBleMesh || entry->deviceModelType == JVActivatorKindSigMesh;
        // Each of the two mesh kinds shares one badge, and its flag says whether that badge is
        // still to be made. For other kinds the reference lands on the second flag, but mesh is
        // tested before it is read or written.
        bool& newGroup = entry->deviceModelType == JVActivatorKindBleMesh ? m_newBleMeshBadge : m_newSigMeshBadge;
        // Three ways: an entry with a living badge refreshes it; a further mesh entry, say the
        // second or third of a kind, refreshes the badge of its kind; the rest get a new one.
        auto existing = std::dynamic_pointer_cast<JVActivatorSearchDeviceDisplayView>(entry->deviceView.lock());
        if (existing) {
            existing->updateDisplay();
        } else if (mesh && !newGroup) {
            for (const auto& b : m_badges)
                if (b->deviceModel() && b->deviceModel()->deviceModelType == entry->deviceModelType)
                    b->updateDisplay();
        } else {
            badge = std::make_shared<JVActivatorSearchDeviceDisplayView>();
            badge->setDeviceModel(entry);
            entry->deviceView = badge;
            if (mesh)
                newGroup = false;
        }
        if (badge) {
            // Worked out at the first badge and again when the spots run out. The emitter's
            // location is a fraction of the ripple's size: 0.5 of a width of 375 puts the centre
            // at 187.5.
            if (m_freeSpots.empty()) {
                auto ripple = m_radar->rippleView();
                CGRect frame = ripple->frame();
                CGPoint centre { frame.size.width * ripple->emitterLocation().x,
                    frame.size.height * ripple->emitterLocation().y };
                m_freeSpots = JVNearbySearchLayout::caculateAllCircleViews(JVNearbySearchLayout::kBadgeCapacity, centre,
                    JVActivatorSearchDeviceDisplayView::side(), frame.size.width);
            }
            CGPoint spot = JVNearbySearchLayout::takeFreeSpot(m_freeSpots);
            badge->setCenter(CGPoint { spot.x, spot.y + 2 });
            m_radar->addSubview(badge);
            m_badges.push_back(badge);
            animateWithDeviceView(badge);
        }
    }
    radarViewDisplayHandle();
}

void JVNearbyDeviceRadarViewController::animateWithDeviceView(const std::shared_ptr<UIView>& badge)
{
    // A find pops in: it fades up while it springs from half its size.
    badge->setAlpha(0);
    badge->setTransform(CGAffineTransform::makeScale(0.5, 0.5));
    std::weak_ptr<UIView> weak = badge;
    UIView::animateWithDuration_animations(kBadgeFadeSeconds, [weak] {
        if (auto b = weak.lock())
            b->setAlpha(1);
    });
    // A damping of 0.3 lets the badge swing past its full size before it settles; the spring runs
    // beside the fade, each with its own length.
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
        kBadgeSpringSeconds, 0, 0.3, 7, 0,
        [weak] {
            if (auto b = weak.lock())
                b->setTransform(CGAffineTransform::identity());
        },
        nullptr);
}

void JVNearbyDeviceRadarViewController::radarViewDisplayHandle()
{
    // Acts at exactly one find. By the second the countdown has been stopped and the next button
    // shown, so there is nothing to repeat.
    if (m_allDevices.size() != 1)
        return;
    timerStop();
    m_alertTools.removeSubviews();
    m_radar->dismissManualTipsView();
    m_radar->showNextBtn();
    m_radar->helpTips(true);
}

void JVNearbyDeviceRadarViewController::timerStart()
{
    m_seconds = 0;
    if (m_radar)
        m_radar->timerStart();
}

void JVNearbyDeviceRadarViewController::timerStop()
{
    if (m_radar)
        m_radar->timerStop();
}

// Finds are tested first, then the timeout, then the hint, so a device that turns up in the last
// second prevents the overtime view.
void JVNearbyDeviceRadarViewController::timerRunWithSecond(int seconds)
{
    m_seconds = seconds;
    if (!m_allDevices.empty()) {
        m_alertTools.removeSubviews();
        timerStop();
        m_radar->dismissManualTipsView();
        return;
    }
    // The >= still catches the timeout if a second was skipped. A page that searches on its own
    // times out even when it isn't shown.
    if (m_seconds >= timeoutSeconds() && (m_isShow || searchesOnItsOwn())) {
        searchStop(false);
        m_radar->dismissManualTipsView();
        showOvertime();
        return;
    }
    // The == gives the hint a single moment per count, and it is left out once a password is
    // known.
    if (m_seconds == static_cast<int>(kManualTipsSeconds) && m_config.password.empty() && !searchesOnItsOwn()
        && m_radar->isShowManualTips)
        m_radar->showManualTipsView();
}

void JVNearbyDeviceRadarViewController::showOvertime()
{
    m_alertTools.showOvertimeView(weakFromThis<JVNearbyDeviceRadarViewController>());
}

// Waits for the alert to be gone: searchStart doesn't start the countdown while the overtime view
// is up.
void JVNearbyDeviceRadarViewController::tryOnceMore()
{
    auto weak = weakFromThis<JVNearbyDeviceRadarViewController>();
    m_alertTools.dismissAnimated(true, [weak] {
        if (auto self = weak.lock())
            self->searchStart();
    });
}

// Acts after the alert has gone, through the owner if there is one and otherwise by going back a
// page. A page that searches on its own just closes the alert.
void JVNearbyDeviceRadarViewController::gotoManualVC()
{
    auto weak = weakFromThis<JVNearbyDeviceRadarViewController>();
    m_alertTools.dismissAnimated(true, [weak] {
        auto self = weak.lock();
        if (!self || self->searchesOnItsOwn())
            return;
        if (auto owner = self->m_delegate.lock())
            return owner->gotoManualAddDeviceMode(0);
        // Pushed on its own, the manual page is the one under the radar.
        if (auto nav = self->navigationController())
            nav->popViewControllerAnimated(true);
    });
}

void JVNearbyDeviceRadarViewController::gotoDetailsHelpH5()
{
    JVActivatorJumpH5Tool::gotoH5(JVActivatorJumpH5Tool::SearchFailure);
    auto weak = weakFromThis<JVNearbyDeviceRadarViewController>();
    m_alertTools.dismissAnimated(true, [weak] {
        if (auto self = weak.lock())
            self->m_isFromHelp = true;
    });
}

void JVNearbyDeviceRadarViewController::askWifi()
{
    // Cleared before asking, so a cancelled screen leaves nothing from before in m_config.
    m_config.ssid.clear();
    m_config.password.clear();
    auto top = JV_TopViewController();
    if (!top)
        return;
    auto screen = std::make_shared<JVWifiPasswordVC>();
    screen->setDelegate(std::static_pointer_cast<JVWifiPasswordVCDelegate>(sharedFromThis<JVNearbyDeviceRadarViewController>()));
    // Holds searchStart back while the screen is open. Set after the test for a presenter, as
    // without a screen no answer would come to lower it.
    m_isModalPWVC = true;
    top->presentViewController(JVNavigationController::initWithRootViewController(screen), true);
}

// A cancelled or half-filled answer leaves m_config as askWifi cleared it. The search is asked for
// in either case, one second later.
void JVNearbyDeviceRadarViewController::wifiPassword_fromCancle(const JVSearchActivatorConfig& config, bool cancelled)
{
    m_isModalPWVC = false;
    if (!cancelled && !config.ssid.empty() && !config.password.empty())
        setWifiCredentials(config.ssid, config.password);
    // Once the screen has gone.
    auto weak = weakFromThis<JVNearbyDeviceRadarViewController>();
    DispatchQueue::main()->after(1.0, [weak] {
        if (auto self = weak.lock())
            self->searchStart();
    });
}

std::vector<std::shared_ptr<JarvoSmartDeviceModel>> JVNearbyDeviceRadarViewController::gatewayModels() const
{
    auto homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    auto home = homeId > 0 ? JarvoSmartHome::homeWithHomeId(homeId) : nullptr;
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> models;
    if (!home)
        return models;
    // Null entries are passed over. Matching devices A off, B on, C off and D on come out as B, D,
    // A, C: the sort is stable, so each half keeps the home's order.
    for (const auto& device : home->deviceList())
        if (device && device->capability() == 4097)
            models.push_back(device);
    // In the order of the box's gateways: online ones first.
    std::stable_sort(models.begin(), models.end(), [](const auto& a, const auto& b) { return a->isOnline() && !b->isOnline(); });
    return models;
}

std::shared_ptr<JVSelectedGatewayAlertView> JVNearbyDeviceRadarViewController::gwAlertView()
{
    if (!m_gwAlert) {
        m_gwAlert = std::make_shared<JVSelectedGatewayAlertView>();
        m_gwAlert->build();
        m_gwAlert->setDelegate(weakFromThis<JVNearbyDeviceRadarViewController>());
    }
    return m_gwAlert;
}

void JVNearbyDeviceRadarViewController::chooseGateway()
{
    // The countdown rests while a person chooses; selectedGateway_frontModel_fromCancle starts it
    // from 0 if there are still no finds.
    timerStop();
    auto alert = gwAlertView();
    alert->setGwArr(gatewayModels());
    alert->showSelectedGatewayView();
}

void JVNearbyDeviceRadarViewController::selectedGateway_frontModel_fromCancle(
    const std::shared_ptr<JarvoSmartDeviceModel>& chosen, const std::shared_ptr<JarvoSmartDeviceModel>& previous, bool)
{
    if (m_allDevices.empty())
        timerStart();
    // Nothing chosen: the box returns to the previous gateway, with an empty name if that is
    // offline, and its search isn't touched. With no previous one either, the id is cleared.
    if (!chosen) {
        m_radar->updateGatewayContent(previous && previous->isOnline() ? previous->name() : "", previous && previous->isOnline());
        if (!previous)
            m_config.gwDevId.clear();
        return;
    }
    m_radar->updateGatewayContent(chosen->name(), true);
    auto engine = addDevicesContext()->activatorService();
    if (previous) {
        // The gateway that searched so far stops under its own id.
        m_config.gwDevId = previous->devId();
        engine->stopConfig(JVASActivatorSubDevice, m_config, false);
    }
    m_config.gwDevId = chosen->devId();
    m_activatorType |= JVASActivatorSubDevice;
    (void)engine->startActivatorService(JVASActivatorSubDevice, m_config);
}

void JVNearbyDeviceRadarViewController::gotoNext()
{
    // Lowered before the stop, so that a phone event can't start the search again while the finds
    // are being added.
    m_isShow = false;
    searchStop(false);
    auto groups = JVNearbySearchLayout::handleSearchDeviceData(m_allDevices);
    auto context = addDevicesContext();
    context->activatorService()->setNoNeedChangeDeviceStatus(true);
    // A single find in a single group skips the list; the context is given the groups and the
    // configuration before addDevices runs. Two devices, even in one group, go to the list.
    if (groups.size() == 1 && groups[0].deviceModels.size() == 1) {
        context->setDeviceArray(groups);
        context->setActivatorConfig(m_config);
        context->addDevices(groups[0].deviceModels, groups[0].type);
        return;
    }
    auto list = std::make_shared<JVNearbySearchDeviceListVC>();
    list->setUp(groups, m_config, context);
    // Set before the push, for viewDidAppear to restart the search on the way back.
    m_awayAtList = true;
    if (auto nav = navigationController())
        nav->pushViewController(list, true);
}

// Opens the next page with the added devices; with none added the radar stays. Rooms are passed on
// when a current home is found.
void JVNearbyDeviceRadarViewController::updateDevices_successArr_currentType_hasAdd(
    const std::vector<JVSearchActivatorDeviceListModel>&, const JVActivatorDeviceModels& added, std::uint64_t, bool)
{
    if (added.empty())
        return;
    auto page = std::make_shared<JVNearbyDeviceAddViewController>();
    page->setSelectDeviceArray(added);
    auto homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    if (auto home = homeId > 0 ? JarvoSmartHome::homeWithHomeId(homeId) : nullptr)
        page->setRoomArray(home->roomList());
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

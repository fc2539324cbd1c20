/*
 * Loads the script bundle of a device or group into a bridge and a root view, then relays device
 * and app changes to it as named events. viewDidLoad registers observers, loads the bundle and
 * lays the mask on top; loadWebView creates the bridge, root view and context together. Events
 * leave through sendEvent, which needs that context and drops them while there is none. Device
 * state is read through liveDevice, which prefers the kit's record to the screen's own. Once
 * groupUpdate sets m_panelChanged, no further dpDataChange is sent and no new state report starts.
 */
#include "features/panel/script/JVRCTPanelViewController.h"

#include <algorithm>
#include <filesystem>

#include "features/panel/bridges/JVRCTBridgeKit.h"
#include "features/panel/screens/JVPanelLoadMaskView.h"
#include "features/panel/screens/JVPanelLogHelper.h"
#include "features/panel/screens/JVPanelOfflineCover.h"
#include "features/panel/screens/JVPanelService.h"
#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "features/panel/script/JVRCTPanelManager.h"
#include "features/panel/JVPanelMediator.h"
#include "features/panel/script/JVRCTPreloadBridge.h"
#include "foundation/runtime/JarvoSmartAPMECrashProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/script/ScriptRootView.h"
#include "platform/script/ScriptRuntime.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVRCTPanelViewController);
JV_INSTANCE_VARIABLES(JVRCTPanelViewController, m_mask, m_offlineCover)

JVRCTPanelViewController::~JVRCTPanelViewController()
{
    // The current context is shared by all panels, and one opened later may have put its own
    // there. It is cleared only while it is still this panel's.
    if (m_context && JVRCTPanelContext::currentPanelContext() == m_context)
        JVRCTPanelContext::setCurrentPanelContext(nullptr);
    if (m_bridge) {
        m_bridge->setJv_panelContext(nullptr);
        // The bridge is this panel's alone; a script still running there
        // (one that never returns included) ends with it.
        m_bridge->invalidate();
    }
    if (m_meshOfflineTimer)
        m_meshOfflineTimer->invalidate();
    // observeRuntime registers under m_runtimeOwner, not under the controller, so removal has to
    // name the same object.
    NSNotificationCenter::defaultCenter().removeObserver(m_runtimeOwner.get());
}

// loadDevicePanel reads both values, so they must be set before the view loads to have an effect
// on that load.
void JVRCTPanelViewController::setBundle(std::string path, bool isBizPack)
{
    m_bundlePath = std::move(path);
    m_isBizPack = isBizPack;
}

void JVRCTPanelViewController::viewDidLoad()
{
    JVBasePanelViewController::viewDidLoad();
    // This replaces a value given through setShowLoading before the view loaded. The flag is read
    // again when the mask is dismissed, so a later call still counts.
    m_showLoading = true;
    // Observers go in before the load, so a notification posted while the bundle starts is not
    // missed.
    observeRuntime();
    setRCTFatalErrorIfNeed();
    loadDevicePanel();
    if (!m_mask)
        m_mask = std::make_shared<JVPanelLoadMaskView>(UIScreen::mainScreen()->bounds());
    // On the first load the mask does not exist while loadWebView runs, so the root view is simply
    // added; adding the mask afterwards puts it on top.
    view()->addSubview(m_mask);
    showOffline(!onlineState());
}

void JVRCTPanelViewController::showOffline(bool offline)
{
    // Touches pass, as through the list panel's: a Bluetooth panel may
    // still connect its device from under it.
    if (!m_offlineCover)
        m_offlineCover = JVPanelOfflineCover::make(offlineBandFrame());
    // panelFrame depends on whether the cover is hidden, so the root view gets its frame only
    // after this call. The mask is raised in between to stay above the notice.
    JVPanelOfflineCover::show(*view(), m_offlineCover, offline);
    if (m_mask)
        view()->bringSubviewToFront(m_mask.get());
    if (m_rootView)
        m_rootView->setFrame(panelFrame());
}

// The band never exceeds the content: with 20 points of content it is 20 high, not 36, and the
// panel below it gets a height of 0 rather than a negative one.
CGRect JVRCTPanelViewController::offlineBandFrame()
{
    CGRect content = contentFrame();
    return CGRect::make(content.minX(), content.minY(), content.width(), std::min(kOfflineBandHeight, content.height()));
}

// With content from y 88 and 600 high, the panel takes all of it while online. With the notice
// visible it starts at 124 and is 564 high.
CGRect JVRCTPanelViewController::panelFrame()
{
    CGRect content = contentFrame();
    if (!m_offlineCover || m_offlineCover->isHidden())
        return content;
    double band = std::min(kOfflineBandHeight, content.height());
    return CGRect::make(content.minX(), content.minY() + band, content.width(), content.height() - band);
}

// A group whose type is neither 1 nor 3 counts as online without a look at any device. Groups of
// type 1 or 3, and panels without a group, follow the live device; with no device they are
// offline.
bool JVRCTPanelViewController::onlineState() const
{
    auto live = liveDevice();
    auto g = group();
    return g && g->type() != 1 && g->type() != 3 ? true : (live && live->isOnline());
}

void JVRCTPanelViewController::observeRuntime()
{
    auto& center = NSNotificationCenter::defaultCenter();
    auto weak = weakFromThis<JVRCTPanelViewController>();
    // Each hook is wrapped with a weak reference: the notification center does not keep the screen
    // alive, and a notification arriving after its end does nothing.
    auto on = [&](const char* name, std::function<void(JVRCTPanelViewController&, const NSNotification&)> hook) {
        center.addObserver(m_runtimeOwner, name, [weak, hook](const NSNotification& n) {
            if (auto self = weak.lock())
                hook(*self, n);
        });
    };
    // Subclasses (camera panels) handle the app's state themselves.
    if (isMemberOfClass("JVRCTPanelViewController")) {
        on(UIApplicationDidEnterBackgroundNotification, [](auto& s, const NSNotification&) { s.didEnterBackground(); });
        on(UIApplicationWillEnterForegroundNotification, [](auto& s, const NSNotification&) { s.willEnterForeground(); });
    }
    // Several panels can be open at once, so the notification's object is compared with this
    // panel's own root view. The comparison runs on delivery, which is why the observer can be
    // registered before the root view exists.
    on(kScriptContentDidAppearNotification, [](auto& s, const NSNotification& n) {
        if (s.m_rootView && n.object == s.m_rootView)
            s.rnViewDidAppear();
    });
    on(kScriptDidFailToLoadNotification, [](auto& s, const NSNotification& n) {
        if (s.m_bridge && n.object == s.m_bridge)
            s.rnJsLoadedFailed(n.userInfo);
    });
}

void JVRCTPanelViewController::setRCTFatalErrorIfNeed()
{
    // The handler belongs to the whole runtime and outlives the screen that installs it. It
    // therefore captures no controller and looks up the current context when an error happens;
    // without one, the error goes out with an empty devId. A handler already set is left in place.
    if (ScriptRuntime::fatalErrorHandler())
        return;
    ScriptRuntime::setFatalErrorHandler([](const NSError& error, const std::string& stack) {
        auto context = JVRCTPanelContext::currentPanelContext();
        Value info = Value::dict({ { "devId", context ? context->devId() : std::string() },
            { "error", Value::dict({ { "domain", error.domain() }, { "code", Value(error.code()) },
                           { "message", error.message() }, { "stack", stack } }) } });
        NSNotificationCenter::defaultCenter().post(kNotificationPanelLoadError, JVNotificationPayload::make(info));
    });
}

// Sources are tried in a fixed order: a path from setBundle, then the url, then the service's
// stored bundle. The first one that is set decides: a setBundle path that does not exist loads
// nothing and does not fall through to the others.
void JVRCTPanelViewController::loadDevicePanel()
{
    std::error_code ec;
    if (!m_bundlePath.empty()) {
        if (std::filesystem::exists(m_bundlePath, ec))
            loadWebView(m_bundlePath, m_isBizPack, false);
        return;
    }
    if (!url().empty()) {
        // A developer's bundle address: never a warm bridge.
        loadWebView(url(), false, true);
        return;
    }
    auto service = panelService();
    std::int64_t scene = m_extraInitialProps["scene"].isNil() ? 0 : m_extraInitialProps["scene"].intValue();
    service->setScene(scene);
    bool bizPack = false;
    auto path = service->rnPanelPathWithBizPack(&bizPack);
    // No bundle: nothing loads and the mask stays; the factory's
    // preparation normally rules this out.
    if (path && std::filesystem::exists(*path, ec))
        loadWebView(*path, bizPack, false);
}

// The lookup uses the device's own id, or the screen's devId when no device was given. If the kit
// or its record is missing, the screen's device is returned, which can be null, so callers check
// the result.
std::shared_ptr<JarvoSmartDeviceModel> JVRCTPanelViewController::liveDevice() const
{
    auto kit = JVRCTPanelDeviceKit::shared();
    auto id = device() ? device()->devId() : devId();
    auto live = kit && !id.empty() ? kit->deviceWithId(id) : nullptr;
    return live ? live : device();
}

// Builds devInfo in layers, where a later set replaces an earlier one: the device's record first,
// then the group's name, ids and online state, then values from the kit. The order matters for
// keys that occur twice, such as "name" and "isOnline".
Value JVRCTPanelViewController::initialProperties() const
{
    auto kit = JVRCTPanelDeviceKit::shared();
    // The caller's record can be one the cache has since replaced (a tile
    // keeps its own until the home rebuilds): the panel opens on what the
    // cache holds now.
    auto model = liveDevice();
    Value info = JVRCTPanelManager::getDevInfoFromDeviceModel(model);
    if (!info.isDictionary())
        info = Value::dict();
    if (auto g = group()) {
        info.set("name", g->name());
        info.set("groupId", g->groupId());
        if (g->standard())
            info.set("dpCodes", g->dpCodes());
        if (g->type() != 1 && g->type() != 3)
            info.set("isOnline", true);
    }
    info.set("isVDevice", false);
    std::string keyId = model ? model->devId() : devId();
    info.set("isUniversalPanel", kit && kit->kvInt("config_" + keyId + "_" + kit->userId()) == 1);
    // The gateway's connection is used when the kit knows the gateway, and the device's own
    // otherwise. With neither, "networkType" is left out.
    auto gw = kit && !gwId().empty() ? kit->deviceWithId(gwId()) : nullptr;
    if (const auto& road = gw ? gw : model)
        info.set("networkType",
            JVPanelService::getPanelNetworkType(*road, road->isLocalOnline(), JVRCTBridgeKit::shared()->internetReachable()));
    if (kit) {
        if (!kit->meshId().empty())
            info.set("meshId", kit->meshId());
        info.set("appKey", kit->appKey());
        info.set("appId", Value(kit->appId()));
        info.set("isAdmin", kit->isAdminOfCurrentHome());
        if (!kit->sigMeshId().empty())
            info.set("sigmeshId", kit->sigMeshId());
    }
    // A type 6 device whose record is marked virtual is shown as online whatever the earlier
    // layers said, so this must come after them.
    auto live = liveDevice();
    if (live && live->deviceType() == 6 && live->originJson()["virtual"].boolValue())
        info.set("isOnline", true);
    info.remove("schemaArray");
    info.remove("moduleMap");
    Value props = Value::dict({ { "devInfo", info } });
    if (m_extraInitialProps.isDictionary() && m_extraInitialProps.count() > 0)
        props.set("extraInfo", m_extraInitialProps);
    return props;
}

void JVRCTPanelViewController::loadWebView(const std::string& path, bool isBizPack, bool isRNDebuging)
{
    // Only a business pack outside debugging goes on the warm bridge. The bridge's class is
    // remembered through m_bridge: trackingParams and reportCrashIfReleased later read it to
    // report mode 1 for a warm start and 0 for a new bridge.
    if (isBizPack && !isRNDebuging) {
        auto warm = JVRCTPreloadBridge::getPreloadBaseJsBridge();
        warm->loadBizBundleURL(path.starts_with("file://") ? path : "file://" + path);
        m_bridge = warm;
    } else {
        m_bridge = JVRCTBridge::make(path);
    }
    m_rootView = ScriptRootView::make(m_bridge, "JVRCTApp", initialProperties());
    m_bridge->setRootView(m_rootView);
    m_bridge->devSettings().setIsDevModeEnabled(true);
    m_bridge->devSettings().setIsShakeToShowDevMenuEnabled(true);
    m_rootView->setFrame(panelFrame());

    // Each load gets a fresh context. It is filled completely before it is attached to the bridge
    // and made current, so whoever reads it there finds the ids and root view already set.
    m_context = std::make_shared<JVRCTPanelContext>();
    m_context->setExtraInitialProps(m_extraInitialProps);
    m_context->setAppRNVersion(kJarvoRNApiVersion);
    m_context->setGwId(gwId());
    m_context->setDevId(device() ? device()->devId() : devId());
    m_context->setUiId(m_uiId);
    m_context->setUiVersion(m_uiVersion);
    m_context->setGroupId(group() ? group()->groupId() : std::string());
    // The group flag follows from the id set just before, so a group with an empty id is treated
    // as no group.
    m_context->setIsGroup(!m_context->groupId().empty());
    m_context->setPanelVc(std::static_pointer_cast<UIViewController>(shared_from_this()));
    m_context->setRootView(m_rootView);
    m_context->setIsMeshDevice(device() && device()->deviceType() == 6 ? true : (group() && group()->type() == 1));
    m_context->setExtraInfo(m_extraContextProps);
    m_bridge->setJv_panelContext(m_context);
    JVRCTPanelContext::setCurrentPanelContext(m_context);
    // If a mask is already up when a bundle is loaded, the root view has to go beneath it; a plain
    // addSubview would cover the mask.
    if (m_mask)
        view()->insertSubview_belowSubview(m_rootView, m_mask.get());
    else
        view()->addSubview(m_rootView);
}

// First estimates the part of the bar overlapping the view: with a bar 88 high, a view starting at
// y 0 gets a top of 88, and one starting at y 88 gets 0. When the real bar is visible and both
// views are in a window, its bottom edge in the view's coordinates replaces the estimate. Neither
// the top nor the height goes below zero.
CGRect JVRCTPanelViewController::contentFrame()
{
    auto content = view();
    CGRect bounds = content->bounds();
    // The screen's view may already start below the bar, or run under it.
    double top = jv_topBarHidden(*this) ? 0 : std::max(0.0, JV_NaviBarHeight() - content->frame().minY());
    auto nav = navigationController();
    auto bar = nav && !nav->isNavigationBarHidden() ? nav->navigationBar() : nullptr;
    if (!jv_topBarHidden(*this) && bar && !bar->isHidden() && bar->window() && content->window())
        top = std::max(0.0, double(bar->convertRect_toView(bar->bounds(), content.get()).maxY()));
    return CGRect::make(0, top, bounds.width(), std::max(0.0, bounds.height() - top));
}

void JVRCTPanelViewController::viewDidLayoutSubviews()
{
    JVBasePanelViewController::viewDidLayoutSubviews();
    if (m_offlineCover)
        m_offlineCover->setFrame(offlineBandFrame());
    if (m_rootView)
        m_rootView->setFrame(panelFrame());
}

void JVRCTPanelViewController::viewWillAppear(bool animated)
{
    JVBasePanelViewController::viewWillAppear(animated);
    // A panel shown again after another one keeps its own context.
    if (m_context && JVRCTPanelContext::currentPanelContext() != m_context)
        JVRCTPanelContext::setCurrentPanelContext(m_context);
}

// These are the fields shared by the load events and the failure event. They come from the device
// the screen was given; without one, both ids are empty strings.
Value JVRCTPanelViewController::trackingParams() const
{
    auto model = device();
    return Value::dict({ { "uiId", m_uiId }, { "uiVersion", m_uiVersion },
        { "dId", model ? model->devId() : std::string() }, { "pId", model ? model->productId() : std::string() },
        { "mode", std::dynamic_pointer_cast<JVRCTPreloadBridge>(m_bridge) ? 1 : 0 } });
}

void JVRCTPanelViewController::rnViewDidAppear()
{
    if (m_mask) {
        // The local copy keeps the mask alive through the call, since the completion block drops
        // the member that otherwise holds it.
        auto mask = m_mask;
        auto weak = weakFromThis<JVRCTPanelViewController>();
        mask->dismissAnimated(m_showLoading, [weak] {
            if (auto self = weak.lock())
                self->m_mask.reset();
        });
    }
    if (!m_bridge)
        return;
    auto& perf = m_bridge->performanceLogger();
    auto track = [this](unsigned event, double ms) {
        Value params = trackingParams();
        // Durations are measured in milliseconds and sent in seconds: 1500 becomes 1.5.
        params.set("duration", Value(double(float(ms) / 1000.0f)));
        JVPanelLogHelper::panel_trackEvent(event, params);
    };
    track(1, perf.durationForTag("TTI"));
    track(5, perf.durationForTag("BridgeStartup"));
    track(6, perf.durationForTag("ScriptExecution"));
}

void JVRCTPanelViewController::rnJsLoadedFailed(const Value& info)
{
    const Value& error = info["error"];
    Value params = trackingParams();
    // The code is sent as "domain,code", for example "net,404", or as an empty string when the
    // notification carries no error.
    params.set("errorCode", error.isNil() ? std::string()
                                          : error["domain"].stringValue() + "," + std::to_string(error["code"].intValue()));
    params.set("jsErrorMsg", error["message"].stringValue());
    JVPanelLogHelper::panel_trackEvent(2, params);
}

void JVRCTPanelViewController::sendEvent(const std::string& name, const Value& body)
{
    if (m_context)
        m_context->eventDispatcher(name, body);
}

void JVRCTPanelViewController::event_dpDataChange(const Value& dps)
{
    if (dps.isNilOrNull() || m_panelChanged)
        return;
    sendEvent("dpDataChange", dps);
}

// One report can lead to no event, one or two. For types 7, 9 and 4, a report from a child of this
// device goes out as a sub-device event and ends there, even when its dps are empty. For types 10
// and 9, any other report with dps and a reporter is sent as a wifi sub-device event and then
// still reaches the last test. A type 9 device reporting about itself therefore produces both
// "wifiSubDevDpDataChange" and "dpDataChange".
void JVRCTPanelViewController::deviceDpsUpdate(const Value& report)
{
    updateDeviceEntities();
    auto kit = JVRCTPanelDeviceKit::shared();
    auto live = liveDevice();
    const std::string myId = live ? live->devId() : devId();
    std::string reporter = report["devId"].stringValue();
    const Value& dps = report["dps"];
    auto type = live ? live->deviceType() : 0;
    if (type == 7 || type == 9 || type == 4) {
        auto child = kit && !reporter.empty() ? kit->deviceWithId(reporter) : nullptr;
        if (child && !myId.empty() && child->parentId() == myId) {
            if (dps.isDictionary() && dps.count() > 0)
                sendEvent("subDevDpDataChange", Value::dict({ { "devId", reporter }, { "dps", dps } }));
            return;
        }
    }
    if ((type == 10 || type == 9) && !dps.isNilOrNull() && !reporter.empty())
        sendEvent("wifiSubDevDpDataChange", Value::dict({ { "devId", reporter }, { "dps", dps } }));
    // A report matches by gateway or by the device itself. If it carries no dps, the live device's
    // full set is sent in their place.
    if ((!gwId().empty() && report["gwId"].stringValue() == gwId()) || (!myId.empty() && reporter == myId))
        event_dpDataChange(dps.isNilOrNull() && live ? live->dps() : dps);
}

void JVRCTPanelViewController::reloadDevicePanel(const Value& target)
{
    std::string gw = target["gwId"].stringValue(), dev = target["devId"].stringValue();
    // A target naming neither id is meant for every panel: the data is sent again, but since it is
    // not about this device itself, no state report or query follows.
    bool ours = (gw.empty() && dev.empty()) || gw == gwId() || dev == devId();
    // The panel's device may be named as the target's gateway as well as its device, so both ids
    // are compared. The check for an empty devId stops two empty ids from matching.
    bool itself = !devId().empty() && (gw == devId() || dev == devId());
    if (ours || itself)
        updateDeviceEntities();
    auto live = liveDevice();
    if (ours)
        event_dpDataChange(live ? live->dps() : Value());
    if (itself) {
        reportDeviceState();
        auto weak = weakFromThis<JVRCTPanelViewController>();
        DispatchQueue::main()->after(kStatusQueryDelay, [weak] {
            if (auto self = weak.lock())
                self->queryDeviceStausIfNeed();
        });
    }
}

void JVRCTPanelViewController::queryDeviceStausIfNeed()
{
    // A SIG mesh node tells its state only when asked.
    auto model = device();
    auto k = JVRCTPanelDeviceKit::shared();
    if (model && model->deviceType() == 12 && k)
        k->querySigMeshStatus(model);
}

void JVRCTPanelViewController::reportDeviceState()
{
    if (m_panelChanged)
        return;
    auto live = liveDevice();
    bool state = onlineState();
    auto weak = weakFromThis<JVRCTPanelViewController>();
    // The online value is fixed by the caller, but the local state is read when the report is
    // sent, which for a delayed one is two seconds later. The screen may be gone by then, hence
    // the weak reference.
    auto report = [weak](bool online) {
        auto self = weak.lock();
        if (!self)
            return;
        self->showOffline(!online);
        auto current = self->liveDevice();
        self->sendEvent("deviceStateChange", Value::dict({ { "state", online } }));
        self->sendEvent("deviceLocalStateChange", Value::dict({ { "state", current && current->isLocalOnline() } }));
    };
    if (live && live->deviceType() == 6) {
        // Every new state cancels a pending offline report. Coming back online is reported at
        // once, while another offline state starts the wait again: offline at 0 s and again at 1.5
        // s is reported at 3.5 s.
        if (m_meshOfflineTimer)
            m_meshOfflineTimer->invalidate();
        m_meshOfflineTimer.reset();
        if (!state) {
            // A mesh node back within 2 s is never reported offline.
            m_meshOfflineTimer = NSTimer::scheduledTimer(2.0, false, [weak, report] {
                report(false);
                if (auto self = weak.lock())
                    self->m_meshOfflineTimer.reset();
            });
            return;
        }
    }
    report(state);
}

void JVRCTPanelViewController::groupUpdate(const Value& change)
{
    auto g = group();
    if (!g || m_panelChanged)
        return;
    if (change["panelChanged"].boolValue() && change["groupId"].stringValue() == g->groupId()) {
        // The flag is set before the alert appears, so no further data reaches the old panel while
        // the user reads it. Confirming the alert leaves the screen.
        m_panelChanged = true;
        auto weak = weakFromThis<JVRCTPanelViewController>();
        JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("group_dp_info_update"), "",
            "", { jv_localized("jv_alert_confirm") }, [weak](const std::shared_ptr<JVAlertView>&, long) {
                if (auto self = weak.lock())
                    self->exitPanelViewController();
            });
        return;
    }
    // With no panel change, the device's id becomes the gateway id here and both ids in the
    // context. That comes before the data and state are sent again, and deviceDpsUpdate matches
    // later reports against the new gateway id.
    std::string id = device() ? device()->devId() : devId();
    setGwId(id);
    if (m_context) {
        m_context->setGwId(id);
        m_context->setDevId(id);
    }
    auto live = liveDevice();
    event_dpDataChange(live ? live->dps() : Value());
    reportDeviceState();
}

void JVRCTPanelViewController::jsGroupChange(const Value& change)
{
    if (m_panelChanged)
        return;
    // The group's own panel change is groupUpdate's.
    if (change["panelChanged"].boolValue() && group() && change["groupId"].stringValue() == group()->groupId())
        return;
    sendEvent("deviceChanged");
}

void JVRCTPanelViewController::jsDeviceChange()
{
    sendEvent("deviceChanged");
}

void JVRCTPanelViewController::deviceRemoved(const Value& payload)
{
    if (m_context && m_context->isActiveDelete())
        return;
    JVBasePanelViewController::deviceRemoved(payload);
}

void JVRCTPanelViewController::groupRemoved(const Value& payload)
{
    if (m_context && m_context->isActiveDelete())
        return;
    JVBasePanelViewController::groupRemoved(payload);
}

void JVRCTPanelViewController::didEnterBackground()
{
    sendEvent("enterBackgroundEvent");
}

void JVRCTPanelViewController::willEnterForeground()
{
    sendEvent("enterForegroundEvent");
}

void JVRCTPanelViewController::reportCrashIfReleased(const Value& error)
{
    // Only panels users run: a panel under development reports nothing.
    auto model = device();
    if (!model || model->uiPhase() != "release")
        return;
    // The crash service is optional, and so is its support for script failures; without either,
    // nothing is reported.
    auto crash = JVPanelMediator::serviceOfProtocol<JarvoSmartAPMECrashProtocol>();
    if (!crash || !crash->respondsToReportReactNativeException())
        return;
    Value reason = Value::dict({ { "devId", model->devId() }, { "pId", model->productId() }, { "uiId", model->uiId() },
        { "uiVersion", model->uiVersion() }, { "rnVersion", kJarvoRNApiVersion },
        { "mode", std::dynamic_pointer_cast<JVRCTPreloadBridge>(m_bridge) ? 1 : 0 },
        { "rnReason", error["message"].stringValue() } });
    std::vector<std::string> stack;
    std::string text = error["stack"].stringValue();
    // Splits the stack into lines and leaves out empty ones: "a\n\nb" gives "a" and "b". A last
    // line without a line feed ends at the text's size, and the next start then lies past it,
    // which ends the loop.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            stack.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    crash->reportReactNativeException_jsStarkTrace(reason.toJSON(), stack);
}

void JVRCTPanelViewController::rnPanelLoadError(const Value& info)
{
    if (!info.contains("error"))
        return;
    JVLOG(3, "JVPanelModule", "%s", info["error"].toJSON().c_str());
    reportCrashIfReleased(info["error"]);
    // The block captures no controller, so the alert works even after this screen is gone.
    DispatchQueue::main()->async([] {
        JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction("", jv_localized("jv_device_crash_tips"),
            jv_localized("jv_alert_confirm"), {}, [](const std::shared_ptr<JVAlertView>&, long) {
                // The top screen is looked up when the user confirms, as it may have changed while
                // the alert was up. It is popped only if it is a script panel or a subclass of
                // one, so a screen of another kind stays.
                auto top = JV_TopViewController();
                if (!top || !top->isKindOfClass("JVRCTPanelViewController"))
                    return;
                if (auto nav = top->navigationController())
                    nav->popViewControllerAnimated(true);
            });
    });
}

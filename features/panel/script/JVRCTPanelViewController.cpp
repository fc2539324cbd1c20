#include "features/panel/script/JVRCTPanelViewController.h"

#include <filesystem>

#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "features/panel/script/JVRCTPanelManager.h"
#include "features/panel/script/JVRCTPreloadBridge.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/script/ScriptRootView.h"
#include "platform/script/ScriptRuntime.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

constexpr const char* kNotificationPanelLoadError = "kNotificationPanelLoadError";

Value payloadOf(const NSNotification& n)
{
    Value value = JVNotificationPayload::valueOf(n);
    return value.isNil() ? n.userInfo : value;
}

} // namespace

JVRCTPanelViewController::~JVRCTPanelViewController()
{
    if (m_context && JVRCTPanelContext::currentPanelContext() == m_context)
        JVRCTPanelContext::setCurrentPanelContext(nullptr);
    if (m_bridge)
        m_bridge->setJv_panelContext(nullptr);
    if (m_meshOfflineTimer)
        m_meshOfflineTimer->invalidate();
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

void JVRCTPanelViewController::setDevice(std::shared_ptr<JarvoSmartDeviceModel> device)
{
    m_device = std::move(device);
    m_devId = m_device ? m_device->devId() : std::string();
    if (m_gwId.empty())
        m_gwId = m_devId;
}

void JVRCTPanelViewController::setBundle(std::string path, bool isBizPack)
{
    m_bundlePath = std::move(path);
    m_isBizPack = isBizPack;
}

void JVRCTPanelViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    m_showLoading = true;
    observe();
    setRCTFatalErrorIfNeed();
    loadDevicePanel();
}

void JVRCTPanelViewController::observe()
{
    auto& center = NSNotificationCenter::defaultCenter();
    JVRCTPanelViewController* self = this;
    if (isMemberOfClass("JVRCTPanelViewController")) {
        center.addObserver(m_observerOwner, UIApplicationDidEnterBackgroundNotification,
            [self](const NSNotification&) { self->didEnterBackground(); });
        center.addObserver(m_observerOwner, UIApplicationWillEnterForegroundNotification,
            [self](const NSNotification&) { self->willEnterForeground(); });
    }
    center.addObserver(m_observerOwner, kNotificationDeviceDpsUpdate,
        [self](const NSNotification& n) { self->deviceDpsUpdate(payloadOf(n)); });
    center.addObserver(m_observerOwner, kNotificationPanelLoadError, [self](const NSNotification& n) {
        if (payloadOf(n)["devId"].stringValue() == self->m_devId)
            self->rnPanelLoadError(payloadOf(n));
    });
}

void JVRCTPanelViewController::setRCTFatalErrorIfNeed()
{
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

void JVRCTPanelViewController::loadDevicePanel()
{
    std::error_code ec;
    if (!m_bundlePath.empty() && std::filesystem::exists(m_bundlePath, ec))
        loadWebView(m_bundlePath, m_isBizPack, false);
}

Value JVRCTPanelViewController::initialProperties() const
{
    auto kit = JVRCTPanelDeviceKit::shared();
    Value info = JVRCTPanelManager::getDevInfoFromDeviceModel(m_device);
    if (!info.isDictionary())
        info = Value::dict();
    if (m_group) {
        info.set("name", m_group->name());
        info.set("groupId", m_group->groupId());
        if (m_group->standard())
            info.set("dpCodes", m_group->dpCodes());
        if (m_group->type() != 1 && m_group->type() != 3)
            info.set("isOnline", true);
    }
    info.set("isVDevice", false);
    info.set("isUniversalPanel", kit && kit->kvInt("config_" + m_devId + "_" + kit->userId()) == 1);
    if (kit) {
        if (!kit->meshId().empty())
            info.set("meshId", kit->meshId());
        info.set("appKey", kit->appKey());
        info.set("appId", Value(kit->appId()));
        info.set("isAdmin", kit->isAdminOfCurrentHome());
        if (!kit->sigMeshId().empty())
            info.set("sigmeshId", kit->sigMeshId());
    }
    if (m_device && m_device->deviceType() == 6 && m_device->originJson()["virtual"].boolValue())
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
    if (isBizPack && !isRNDebuging) {
        auto warm = JVRCTPreloadBridge::getPreloadBaseJsBridge();
        warm->loadBizBundleURL("file://" + path);
        m_bridge = warm;
    } else {
        m_bridge = JVRCTBridge::make(path);
    }
    m_rootView = ScriptRootView::make(m_bridge, "JVRCTApp", initialProperties());
    m_bridge->setRootView(m_rootView);
    m_bridge->devSettings().setIsDevModeEnabled(true);
    m_bridge->devSettings().setIsShakeToShowDevMenuEnabled(true);
    m_rootView->setFrame(view()->bounds());

    m_context = std::make_shared<JVRCTPanelContext>();
    m_context->setExtraInitialProps(m_extraInitialProps);
    m_context->setAppRNVersion(kJarvoRNApiVersion);
    m_context->setGwId(m_gwId);
    m_context->setDevId(m_devId);
    m_context->setUiId(m_uiId);
    m_context->setUiVersion(m_uiVersion);
    m_context->setGroupId(m_group ? m_group->groupId() : std::string());
    m_context->setIsGroup(!m_context->groupId().empty());
    m_context->setPanelVc(std::static_pointer_cast<UIViewController>(shared_from_this()));
    m_context->setRootView(m_rootView);
    m_context->setIsMeshDevice(m_device && m_device->deviceType() == 6 ? true : (m_group && m_group->type() == 1));
    m_context->setExtraInfo(m_extraContextProps);
    m_bridge->setJv_panelContext(m_context);
    JVRCTPanelContext::setCurrentPanelContext(m_context);
    view()->addSubview(m_rootView);
}

void JVRCTPanelViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (m_context && JVRCTPanelContext::currentPanelContext() != m_context)
        JVRCTPanelContext::setCurrentPanelContext(m_context);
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

void JVRCTPanelViewController::deviceDpsUpdate(const Value& report)
{
    auto kit = JVRCTPanelDeviceKit::shared();
    std::string reporter = report["devId"].stringValue();
    const Value& dps = report["dps"];
    auto type = m_device ? m_device->deviceType() : 0;
    if (type == 7 || type == 9 || type == 4) {
        auto child = kit && !reporter.empty() ? kit->deviceWithId(reporter) : nullptr;
        if (child && !m_devId.empty() && child->parentId() == m_devId) {
            if (dps.isDictionary() && dps.count() > 0)
                sendEvent("subDevDpDataChange", Value::dict({ { "devId", reporter }, { "dps", dps } }));
            return;
        }
    }
    if ((type == 10 || type == 9) && !dps.isNilOrNull() && !reporter.empty())
        sendEvent("wifiSubDevDpDataChange", Value::dict({ { "devId", reporter }, { "dps", dps } }));
    if ((!m_gwId.empty() && report["gwId"].stringValue() == m_gwId) || (!m_devId.empty() && reporter == m_devId))
        event_dpDataChange(dps.isNilOrNull() && m_device ? m_device->dps() : dps);
}

void JVRCTPanelViewController::reloadDevicePanel(const Value& target)
{
    std::string gw = target["gwId"].stringValue(), dev = target["devId"].stringValue();
    if ((gw.empty() && dev.empty()) || gw == m_gwId || dev == m_devId)
        event_dpDataChange(m_device ? m_device->dps() : Value());
    if (gw == m_devId || dev == m_devId)
        reportDeviceState();
}

void JVRCTPanelViewController::reportDeviceState()
{
    if (m_panelChanged)
        return;
    bool state = m_group && m_group->type() != 1 && m_group->type() != 3 ? true : (m_device && m_device->isOnline());
    auto report = [this](bool online) {
        sendEvent("deviceStateChange", Value::dict({ { "state", online } }));
        // The local link is the LAN service's; none is known here.
        sendEvent("deviceLocalStateChange", Value::dict({ { "state", false } }));
    };
    if (m_device && m_device->deviceType() == 6) {
        if (m_meshOfflineTimer)
            m_meshOfflineTimer->invalidate();
        m_meshOfflineTimer.reset();
        if (!state) {
            // A mesh node back within 2 s is never reported offline.
            std::weak_ptr<int> owner = m_observerOwner;
            m_meshOfflineTimer = NSTimer::scheduledTimer(2.0, false, [this, owner, report] {
                if (owner.expired())
                    return;
                report(false);
                m_meshOfflineTimer.reset();
            });
            return;
        }
    }
    report(state);
}

void JVRCTPanelViewController::groupUpdate(const Value& change)
{
    if (!m_group || m_panelChanged)
        return;
    if (change["panelChanged"].boolValue() && change["groupId"].stringValue() == m_group->groupId()) {
        m_panelChanged = true;
        std::weak_ptr<UIViewController> weak = std::static_pointer_cast<UIViewController>(shared_from_this());
        JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("group_dp_info_update"), "",
            "", { jv_localized("jv_alert_confirm") }, [weak](const std::shared_ptr<JVAlertView>&, long) {
                auto self = weak.lock();
                if (auto nav = self ? self->navigationController() : nullptr)
                    nav->popViewControllerAnimated(true);
            });
        return;
    }
    m_gwId = m_devId;
    if (m_context) {
        m_context->setGwId(m_devId);
        m_context->setDevId(m_devId);
    }
    event_dpDataChange(m_device ? m_device->dps() : Value());
    reportDeviceState();
}

void JVRCTPanelViewController::jsDeviceChange()
{
    sendEvent("deviceChanged");
}

void JVRCTPanelViewController::didEnterBackground()
{
    sendEvent("enterBackgroundEvent");
}

void JVRCTPanelViewController::willEnterForeground()
{
    sendEvent("enterForegroundEvent");
}

void JVRCTPanelViewController::rnPanelLoadError(const Value& info)
{
    if (!info.contains("error"))
        return;
    JVLOG(3, "JVPanelModule", "%s", info["error"].toJSON().c_str());
    DispatchQueue::main()->async([] {
        JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction("", jv_localized("jv_device_crash_tips"),
            jv_localized("jv_alert_confirm"), {}, [](const std::shared_ptr<JVAlertView>&, long) {
                auto top = JV_TopViewController();
                if (!top || !top->isKindOfClass("JVRCTPanelViewController"))
                    return;
                if (auto nav = top->navigationController())
                    nav->popViewControllerAnimated(true);
            });
    });
}

#pragma once
// JVRCTPanelViewController: the screen that runs a device's (or group's)
// script panel: it starts the panel's bundle (a business pack on a warm
// bridge, anything else on a new bridge), hands the panel its initial
// properties and context, turns device reports and app state into the
// panel's events, and shows the crash alert when a panel script fails.
//
// It stands on its own until the base panel screen lands: the factory sets
// the device, group and bundle; reports reach it through deviceDpsUpdate,
// reloadDevicePanel and groupUpdate, which it observes itself for now
// (kNotificationDeviceDpsUpdate).
//
//   auto panel = std::make_shared<JVRCTPanelViewController>();
//   panel->setDevice(device);
//   panel->setBundle(path, true);
//   nav->pushViewController(panel, true);
//
// Thread rule: main queue.
#include <memory>
#include <string>

#include "features/panel/script/JVRCTBridge.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"

// The version of the native interface offered to panel bundles.
inline constexpr const char* kJarvoRNApiVersion = "5.23";

class JVRCTPanelViewController : public UIViewController {
    JV_CLASS(JVRCTPanelViewController, UIViewController)
public:
    ~JVRCTPanelViewController() override;

    void setDevice(std::shared_ptr<JarvoSmartDeviceModel> device);
    std::shared_ptr<JarvoSmartDeviceModel> device() const { return m_device; }
    void setGroup(std::shared_ptr<JarvoSmartGroupModel> group) { m_group = std::move(group); }
    void setGwId(std::string gwId) { m_gwId = std::move(gwId); }
    void setUiId(std::string uiId) { m_uiId = std::move(uiId); }
    void setUiVersion(std::string uiVersion) { m_uiVersion = std::move(uiVersion); }
    void setExtraInitialProps(Value props) { m_extraInitialProps = std::move(props); }
    void setExtraContextProps(Value props) { m_extraContextProps = std::move(props); }
    // The stored bundle the panel service found for this panel.
    void setBundle(std::string path, bool isBizPack);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void loadDevicePanel();
    void loadWebView(const std::string& path, bool isBizPack, bool isRNDebuging);
    // The initial properties the root view gets.
    Value initialProperties() const;

    std::shared_ptr<ScriptRootView> rootView() const { return m_rootView; }
    std::shared_ptr<JVRCTBridge> bridge() const { return m_bridge; }
    std::shared_ptr<JVRCTPanelContext> panelContext() const { return m_context; }
    bool panelChanged() const { return m_panelChanged; }

    // Hooks of the device notifications (object payloads as Values).
    void deviceDpsUpdate(const Value& report);
    void reloadDevicePanel(const Value& target);
    void groupUpdate(const Value& change);
    void jsDeviceChange();
    void reportDeviceState();
    void rnPanelLoadError(const Value& info);
    void didEnterBackground();
    void willEnterForeground();

    // Installs the runtime's fatal-error hook when none is set: it posts
    // "kNotificationPanelLoadError" for the current panel's device.
    static void setRCTFatalErrorIfNeed();

private:
    void event_dpDataChange(const Value& dps);
    void sendEvent(const std::string& name, const Value& body = {});
    void observe();

    std::shared_ptr<JarvoSmartDeviceModel> m_device;
    std::shared_ptr<JarvoSmartGroupModel> m_group;
    std::string m_gwId, m_devId, m_uiId, m_uiVersion;
    Value m_extraInitialProps, m_extraContextProps;
    std::string m_bundlePath;
    bool m_isBizPack { false };
    bool m_showLoading { false };
    bool m_panelChanged { false };
    std::shared_ptr<JVRCTBridge> m_bridge;
    std::shared_ptr<ScriptRootView> m_rootView;
    std::shared_ptr<JVRCTPanelContext> m_context;
    std::shared_ptr<NSTimer> m_meshOfflineTimer;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};

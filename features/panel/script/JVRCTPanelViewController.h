#pragma once
// JVRCTPanelViewController: the screen that runs a device's (or group's)
// script panel. On the base panel screen (device, group, panel service,
// device notifications) it finds the stored bundle through the panel
// service and starts it (a business pack on a warm bridge, anything else on
// a new bridge), hands the panel its initial properties and context, covers
// itself with the load mask until the panel's first frame is on, turns
// device reports and app state into the panel's events, and shows the crash
// alert when a panel script fails.
//
//   auto panel = ClassRegistry::shared().createAs<UIViewController>("JVRCTPanelViewController");
//   // the factory sets device, group, ids and properties, then pushes it
//
// Thread rule: main queue.
#include <memory>
#include <string>

#include "features/panel/screens/JVBasePanelViewController.h"
#include "features/panel/screens/JVRNPanelVCPushHelper.h"
#include "features/panel/script/JVRCTBridge.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "platform/foundation/Dispatch.h"
#include "platform/script/ScriptRootView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVPanelLoadMaskView;

// The version of the native interface offered to panel bundles.
inline constexpr const char* kJarvoRNApiVersion = "5.23";

class JVRCTPanelViewController : public JVBasePanelViewController, public JVPanelLoadingScreen {
    JV_CLASS(JVRCTPanelViewController, JVBasePanelViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    ~JVRCTPanelViewController() override;

    void setUiId(const std::string& uiId) override { m_uiId = uiId; }
    void setUiVersion(const std::string& uiVersion) override { m_uiVersion = uiVersion; }
    void setExtraInitialProps(const Value& props) override { m_extraInitialProps = props; }
    void setExtraContextProps(const Value& props) override { m_extraContextProps = props; }
    // A bundle found elsewhere than in the panel store (tests, developer
    // loads); the panel service's stored bundle otherwise.
    void setBundle(std::string path, bool isBizPack);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The root view fills the screen's view below its bar (all of it when
    // the bar is hidden), whatever size the view had when it loaded.
    void viewDidLayoutSubviews() override;

    void loadDevicePanel();
    void loadWebView(const std::string& path, bool isBizPack, bool isRNDebuging);
    // The initial properties the root view gets.
    Value initialProperties() const;

    std::shared_ptr<ScriptRootView> rootView() const { return m_rootView; }
    // The offline notice over the panel, shown while the device is reported offline.
    std::shared_ptr<UILabel> offlineCover() const { return m_offlineCover; }
    std::shared_ptr<JVRCTBridge> bridge() const { return m_bridge; }
    std::shared_ptr<JVRCTPanelContext> panelContext() const { return m_context; }
    std::shared_ptr<JVPanelLoadMaskView> animationMaskView() const { return m_mask; }
    bool panelChanged() const { return m_panelChanged; }
    bool showLoading() const { return m_showLoading; }
    void setShowLoading(bool show) override { m_showLoading = show; }
    std::shared_ptr<NSObject> panelRootView() const override { return m_rootView; }

    // Hooks of the base screen's notifications.
    void deviceDpsUpdate(const Value& report) override;
    void reloadDevicePanel(const Value& target) override;
    void groupUpdate(const Value& change) override;
    void jsGroupChange(const Value& change) override;
    void jsDeviceChange() override;
    void rnPanelLoadError(const Value& info) override;
    // Nothing when the panel itself removed the device.
    void deviceRemoved(const Value& payload) override;
    void groupRemoved(const Value& payload) override;

    void reportDeviceState();
    // After a refresh of this device: a SIG mesh node is asked for its state.
    static constexpr double kStatusQueryDelay = 0.5;
    void queryDeviceStausIfNeed();
    void didEnterBackground();
    void willEnterForeground();

    // A released panel's failure goes to the crash service, when one reports script failures.
    void reportCrashIfReleased(const Value& error);
    // Installs the runtime's fatal-error hook when none is set: it posts
    // "kNotificationPanelLoadError" for the current panel's device.
    static void setRCTFatalErrorIfNeed();

private:
    CGRect contentFrame();
    // While offline the notice is a band at the top of the content and the
    // panel sits below it, so no text of either is drawn over the other.
    static constexpr double kOfflineBandHeight = 36;
    CGRect offlineBandFrame();
    CGRect panelFrame();
    void event_dpDataChange(const Value& dps);
    void sendEvent(const std::string& name, const Value& body = {});
    void observeRuntime();
    void rnViewDidAppear();
    void rnJsLoadedFailed(const Value& info);
    Value trackingParams() const;
    std::shared_ptr<JarvoSmartDeviceModel> liveDevice() const;
    bool onlineState() const;
    void showOffline(bool offline);

    std::string m_uiId, m_uiVersion;
    Value m_extraInitialProps, m_extraContextProps;
    std::string m_bundlePath;
    bool m_isBizPack { false };
    bool m_showLoading { false };
    bool m_panelChanged { false };
    std::shared_ptr<JVRCTBridge> m_bridge;
    std::shared_ptr<ScriptRootView> m_rootView;
    std::shared_ptr<JVRCTPanelContext> m_context;
    std::shared_ptr<JVPanelLoadMaskView> m_mask;
    std::shared_ptr<UILabel> m_offlineCover;
    std::shared_ptr<NSTimer> m_meshOfflineTimer;
    std::shared_ptr<int> m_runtimeOwner { std::make_shared<int>(0) };
};

#pragma once
// JVBaseCameraViewController: the base page of every camera panel and
// camera playback page. It keeps the ids the panel layer hands a panel,
// leaves when the device or its gateway is removed or no longer reaches the
// user (shared list), refuses a camera whose P2P type needs the transport
// this build lacks (type 1: the class "JarvoSmartCameraTutkImp"), and gives
// the pages one orientation model (portrait or landscape).
//
//   class JVCameraViewController : public JVBaseCameraViewController {
//       JV_CLASS(JVCameraViewController, JVBaseCameraViewController)
//   public:
//       std::shared_ptr<JarvoSmartCamera> currentCamera() const override { return m_camera; }
//   };
//   JV_REGISTER_CLASS(JVCameraViewController);   // the panel factory makes it by name
//
// A page listens for removals from its first appearance until another
// camera page is pushed over it, and again when it shows next.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/panel/screens/JVPanelScreenSetters.h"
#include "modulekit/navigation/render/JVNaviTransitionProtocol.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Value.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/core/UIViewControllerJVHelpers.h"

class JarvoSmartCamera;
class JarvoSmartDevice;

// Posted when the interface turns (the phone's status-bar orientation
// change); the pages re-lay themselves out on it.
inline constexpr const char* kJVStatusBarOrientationNotification = "UIApplicationDidChangeStatusBarOrientationNotification";

class JVBaseCameraViewController : public JXBaseViewController,
                                   public JVPanelScreenSetters,
                                   public JVNaviTransitionProtocol,
                                   public JVWindowRotationPreferring {
    JV_CLASS(JVBaseCameraViewController, JXBaseViewController)
public:
    // The class of the second P2P transport, which type-1 cameras need.
    static constexpr const char* kSecondTransportClass = "JarvoSmartCameraTutkImp";

    JVBaseCameraViewController();
    ~JVBaseCameraViewController() override;

    // Ids and properties the panel factory and the panel layer set.
    const std::string& devId() const { return m_devId; }
    void setDevId(const std::string& devId) override;
    const std::string& gwId() const { return m_gwId; }
    void setGwId(const std::string& gwId) override { m_gwId = gwId; }
    const std::string& groupId() const { return m_groupId; }
    void setGroupId(const std::string& groupId) override { m_groupId = groupId; }
    const std::string& url() const { return m_url; }
    void setUrl(const std::string& url) override { m_url = url; }
    const Value& userInfo() const { return m_userInfo; }
    void setUserInfo(const Value& info) override { m_userInfo = info; }
    bool isVDevice() const { return m_isVDevice; }
    void setIsVDevice(bool v) { m_isVDevice = v; }
    bool isMeshDevice() const { return m_isMeshDevice; }
    void setIsMeshDevice(bool v) { m_isMeshDevice = v; }
    // Made from devId on first use; null when the home cache lacks it.
    std::shared_ptr<JarvoSmartDevice> smartDevice();

    // What each panel overrides.
    virtual std::shared_ptr<JarvoSmartCamera> currentCamera() const { return nullptr; }
    virtual void layoutForPortrait() { }
    virtual void layoutForLandscap() { }
    // A group's information changed.
    virtual void jsDeviceChange() { }
    static std::string errorMsg(const NSError& error) { return error.localizedDescription(); }

    bool canRotate() const { return m_canRotate; }
    bool isPortrait() const { return m_portrait; }
    // For a page that follows a turn itself (viewWillTransitionToSize).
    void setPortrait(bool portrait) { m_portrait = portrait; }
    bool hasDisappeared() const { return m_hasDisappeared; }
    // The base screen's own style (0 default, 1 light content), so the
    // status bar follows it; setting it refreshes the status bar.
    long statusBarStyle() const { return long(JXBaseViewController::statusBarStyle()); }
    void setStatusBarStyle(long style);
    // Handlers of the application's resign/become-active notifications,
    // for subclasses that observe them.
    void willResignActive() { m_canRotate = false; }
    void didBecomeActive() { m_canRotate = true; }

    void addDeviceNotifications();
    void removeDeviceNotifications();
    // Stops only the removal and shared-list observers.
    void removeObserverForDeviceRemove();
    bool observesDeviceNotifications() const { return !m_deviceTokens.empty(); }
    // Leaves to the app's first page, without animation.
    virtual void exitPanelViewController();

    void fullscreenAction();
    void landscapAction();
    void portraitAction();
    unsigned supportedInterfaceOrientations() const override;
    UIInterfaceOrientation jv_preferredOrientationForWindowRotation() const override;
    void applicationDidChangeStatusBarOrientation();

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void jv_naviWillPushViewController(const std::shared_ptr<UIViewController>& pushed) override;

    // The alert of a type-1 camera in a build without its transport, when
    // one is up (tests press its button).
    bool isShowingTransportAlert() const { return m_transportAlertShown; }

protected:
    // Called when the P2P check refuses the camera; by default the
    // "ipc_tutk_not_support" alert whose button pops this page.
    virtual void refuseUnsupportedTransport();
    // Leaves the page when the removed gateway is this page's.
    virtual void deviceDidRemoved(const Value& payload);
    void sharedListUpdate();

private:
    void checkTransport();
    void observeOrientation();

    std::string m_devId, m_gwId, m_groupId, m_url;
    Value m_userInfo;
    bool m_isVDevice { false };
    bool m_isMeshDevice { false };
    std::shared_ptr<JarvoSmartDevice> m_smartDevice;
    bool m_canRotate { true };
    bool m_portrait { true };
    bool m_hasDisappeared { false };
    bool m_transportAlertShown { false };
    std::vector<NSNotificationCenter::Token> m_deviceTokens;
    std::vector<NSNotificationCenter::Token> m_removalTokens;
    std::optional<NSNotificationCenter::Token> m_orientationToken;
};

#pragma once
// JVCameraPanelModuleImpl: the camera module. It serves JVCameraProtocol
// (JVCameraPanelProtocolImpl), opens three routes, answers the sign-in
// notifies (the responder's addresses) and rings doorbells:
//   "videoCall" {devId, time}: the full-screen doorbell call until time + 25 s
//   "jv_multi_camera_panel" {homeId}: the home's multi-camera grid, presented
//   "msg_media_play" {msgTitle, msgId, msgTime, mediaUrl, type, devId,
//     showDelete?}: the alarm message media viewer, pushed
// Each route takes only its own parameters, each of one form
// (JVCameraRouteParams), and only while a user is signed in; an unknown
// host answers YES and opens nothing.
//
// While the app is active, protocol-43 rings open the in-app overlay
// ("doorbell"; not over a device or camera panel, not twice) or the
// full-screen call ("ac_doorbell"; not while one is up). After 30 s in the
// background the camera sockets are reset on the next return, and every
// return posts JarvoSmartCameraCouldStartNotification. All waits are on the
// platform clock.
//
// The framework reads the module's services first, right after making it:
// the module starts listening then.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "modulekit/JVModuleNotifyRegisterProtocol.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSObject.h"

class JVCameraCallView;
class JarvoSmartCameraCallViewController;

inline constexpr const char* JV_URL_CAMERAPANEL_VIDEOCALL = "videoCall";
inline constexpr const char* JV_URL_CAMERAPANEL_JV_MULTI_CAMERA_PANEL = "jv_multi_camera_panel";
inline constexpr const char* JV_URL_CAMERAPANEL_MSG_MEDIA_PLAY = "msg_media_play";
inline constexpr const char* JarvoSmartCameraCouldStartNotification = "JarvoSmartCameraCouldStartNotification";

// The analytics ids the camera kit's log events go under.
inline constexpr const char* JV_EVENT_10000286 = "4WQvFqXV9h2bfLAaxy6UK"; // "ipc_buy_now"
inline constexpr const char* JV_EVENT_CAMERA_FUNCTION_ERROR = "3db2038c506d76b19634649836e0147c"; // "error"

class JVCameraPanelModuleImpl : public NSObject,
                                public JVModuleServiceRegisterProtocol,
                                public JVModuleRouteRegisterProtocol,
                                public JVModuleNotifyRegisterProtocol {
    JV_CLASS(JVCameraPanelModuleImpl, NSObject)
public:
    static constexpr double kSocketResetAfter = 30;

    ~JVCameraPanelModuleImpl() override;

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;
    std::optional<std::vector<std::string>> registRespondsNotifies() override;

    // Observers, the analytics relay and the responder; once.
    void start();
    void userDidLogin();
    // Also ends the call on screen, if any.
    void userDidLogout();

    // A protocol-43 message's data with its "devId".
    void mqttMessage(const Value& payload);
    void showCallViewWithDeviceId(const std::string& devId);
    void ac_showCallViewWithDeviceId_outTime(const std::string& devId, std::int64_t outTime);
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    std::shared_ptr<JVCameraCallView> callView() const { return m_callView; }
    std::shared_ptr<JarvoSmartCameraCallViewController> acCallView() const { return m_acCallView.lock(); }
    bool needResetSocket() const { return m_needResetSocket; }
    // A device or camera panel anywhere on the top screen's stack.
    static bool hasPanelPage();
    // The camera-kit log event names the analytics ids stand for.
    static std::string analyticsIdOf(const std::string& event);
    // What the socket reset calls (the camera factory's); tests count it.
    static std::function<void()>& socketResetter();

private:
    bool handleVideoCall(const Value& params);
    bool handleMultiCameraPanel(const Value& params);
    bool handleMsgMediaPlay(const Value& params);
    void removeCallView();
    void acCallTimeOut();

    bool m_started { false };
    bool m_needResetSocket { false };
    std::shared_ptr<JVCameraCallView> m_callView;
    std::weak_ptr<JarvoSmartCameraCallViewController> m_acCallView;
    std::shared_ptr<NSTimer> m_acTimeOut;
    std::shared_ptr<NSTimer> m_resetTimer;
};

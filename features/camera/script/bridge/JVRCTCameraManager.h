#pragma once
// JVRCTCameraManager: the native module through which a camera panel
// bundle drives its camera: connection and live preview, live controls and
// device queries, SD-card and cloud playback, snapshots and recordings
// (P2P, cloud playback to the photo library or to the album), PTZ,
// orientation and the camera's other pages: 74 methods. It borrows the
// camera object the panel container put into JVRCTCameraPanelContext and
// turns the camera's notices into the app events "didReceivedFirstFrame",
// "hd_status" {"isHd"}, "playbackFinished" and "sessionDidDisconnected";
// playback frames (SD and cloud) move the context's time line.
//
//   NativeModules.JVRCTCameraManager.connect(function () {
//       NativeModules.JVRCTCameraManager.startPreview(onPlaying, function (error) { ... });
//   }, function (error) { ... });
//
// Every call that takes callbacks settles exactly once: a refused
// permission, a failed preview, a call without a camera or cloud manager,
// a superseded or unanswered Wi-Fi query each reject (or answer
// [{"error"}]) instead of staying silent. Errors are SDK errors of code
// 1501 with a localised text unless the camera kit's own error passes
// through. The cloud playback's authority and key are handed to the cloud
// manager only, never logged.
//
// Thread rule: methods run on the main queue; frame notices come on the
// camera kit's threads and reach the time line through the main queue.

#include <memory>
#include <optional>
#include <string>

#include "features/panel/script/JVRCTPanelContext.h"
#include "platform/script/ScriptModule.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoItem.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"
#include "uikit/camera/ptz/JVCameraPTZControlView.h"

class JarvoSmartDevice;
class JarvoSmartDeviceModel;
class NSTimer;

inline constexpr const char* kJVRCTCameraManagerErrorDomain = "JVRCTCameraManagerErrorDomain";

class JVRCTCameraManager : public ScriptModule,
                           public JVRCTPanelContextModule,
                           public JarvoSmartCameraObserver,
                           public JarvoSmartCloudManagerDelegate,
                           public JarvoSmartDeviceDelegate,
                           public JVCameraPTZControlViewDelegate {
    JV_CLASS(JVRCTCameraManager, ScriptModule)
public:
    static constexpr long kCommonError = 1501;
    // A Wi-Fi query the device leaves unanswered ends after this long.
    static constexpr double kWifiSignalSeconds = 10;

    JVRCTCameraManager();
    ~JVRCTCameraManager() override;

    void panelContextDidSetup() override;

    const std::string& devId() const { return m_devId; }
    std::shared_ptr<JarvoSmartCamera> camera() const { return m_camera.lock(); }
    const std::shared_ptr<JarvoSmartCloudManager>& cloudManager() const { return m_cloudManager; }
    bool isCloudRecording() const { return m_isRecording; }
    const std::shared_ptr<JVCameraPTZControlView>& ptzControlView() const { return m_ptzControlView; }

    // JarvoSmartCameraObserver
    void cameraDidDisconnected(JarvoSmartCamera&) override;
    void cameraPlaybackDidFinished(JarvoSmartCamera&) override;
    void camera_playbackDidFinishedWithStatus(JarvoSmartCamera&, std::int64_t status) override;
    void camera_didReceiveFirstFrame(JarvoSmartCamera&, const UIImagePtr& image) override;
    void camera_didReceiveDefinitionState(JarvoSmartCamera&, bool hd) override;
    void camera_didReceiveVideoFrame(JarvoSmartCamera&, const SampleBufferRef&, const JarvoSmartVideoFrameInfo& info) override;
    // JarvoSmartCloudManagerDelegate
    void cloudManager_didReceivedFrame_videoFrameInfo(JarvoSmartCloudManager&, const SampleBufferRef&,
        const JarvoSmartVideoFrameInfo& info) override;
    // JarvoSmartDeviceDelegate
    void device_signal(JarvoSmartDevice&, const std::string& signal) override;
    // JVCameraPTZControlViewDelegate: the pad's arrows move the camera too.
    void ptzControlView_startPtz(JVCameraPTZControlView&, unsigned direction) override;
    void ptzControlView_endPtz(JVCameraPTZControlView&, unsigned direction) override;

    // The errors this module makes.
    static NSError commonError(const char* key, long code = kCommonError);
    static NSError moduleError(long code, const char* key);
    // PNG, then Base64; empty for no picture.
    static std::string base64Png(const UIImagePtr& image);

private:
    void exportConnection();
    void exportLiveControls();
    void exportPlayback();
    void exportCloudPlayback();
    void exportCapture();
    void exportCloudCapture();
    void exportNavigation();

    // The camera, or the call rejected (no callback left silent).
    std::shared_ptr<JarvoSmartCamera> cameraOrReject(const ScriptCall& call, std::size_t errorIndex) const;
    std::shared_ptr<JarvoSmartCloudManager> cloudOrReject(const ScriptCall& call, std::size_t errorIndex) const;
    // Runs `capture` once the photo library may be written, else rejects.
    void withPhotoPermission(const ScriptCall& call, std::size_t errorIndex, bool settingsTip, bool moduleDomain,
        std::function<void()> capture);
    std::shared_ptr<JVRCTPanelContext> panelContext() const;
    void sendEvent(const char* name, const Value& body = {});
    // A capture of the bound camera, or of the cloud manager's playback,
    // once photo access is there; the call rejected when the source is gone.
    using CameraCapture = std::function<void(JarvoSmartCamera&, ScriptCallback ok, ScriptCallback fail)>;
    using CloudCapture = std::function<void(JVRCTCameraManager&, JarvoSmartCloudManager&, ScriptCallback ok, ScriptCallback fail)>;
    void captureWithCamera(const ScriptCall& call, bool settingsTip, bool moduleDomain, CameraCapture capture);
    void captureWithCloud(const ScriptCall& call, bool settingsTip, CloudCapture capture);
    void followTimeLine(std::uint64_t frameTime);
    std::shared_ptr<JarvoSmartDeviceModel> deviceModel() const;
    void answerWifi(const Value& answer);
    std::weak_ptr<JVRCTCameraManager> weakSelf() { return weakFromThis<JVRCTCameraManager>(); }

    std::string m_devId;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::weak_ptr<JarvoSmartCamera> m_camera;
    std::shared_ptr<JarvoSmartCloudManager> m_cloudManager;
    std::shared_ptr<JVCameraPTZControlView> m_ptzControlView;
    double m_viewHeight { 0 };
    bool m_isRecording { false };
    ScriptCallback m_wifiSignalBlock;
    std::shared_ptr<NSTimer> m_wifiTimer;
    std::optional<JarvoCameraPhotoItem> m_recordItem;
};

#pragma once
// JVAvatarCameraViewController: takes an avatar with the camera and crops
// it square (see JVAvatarPickingController.h). The camera is the default
// capture device (AVCaptureDeviceInput: pictures set by the caller or
// named by JV_CAMERA_PICTURES, else the V4L2 device JV_CAMERA_DEVICE); the
// view shows what it sees, the shutter ("camera_shutter") takes the
// picture in front of it and "camera_cancel" closes the controller.
// Errors, in JVAvatarCameraErrorDomain: 10 camera access not granted
// (asked each time the view is about to appear), 11 no camera or one that
// does not start (when the view loads), 12 the shutter found no picture.
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/avatar/JVAvatarPickingController.h"

inline constexpr const char* JVAvatarCameraErrorDomain = "JVAvatarCameraErrorDomain";

class AVCaptureFrameSource;
class UIImageView;
class NSTimer;

class JVAvatarCameraViewController : public JVAvatarPickingController {
    JV_CLASS(JVAvatarCameraViewController, JVAvatarPickingController)
public:
    JVAvatarCameraViewController() = default;
    ~JVAvatarCameraViewController() override;

    static bool isAvailableCamera();
    // The answer on the main queue.
    static void requestCameraPermission(std::function<void(bool granted)> completion);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Back to a fresh camera.
    bool respondsToDidFinishCancelled() const override { return true; }
    void cropViewController_didFinishCancelled(JVSquareCropViewController& cropper, bool cancelled) override;

    // As a tap on the shutter does.
    void takePicture();

protected:
    std::string errorDomain() const override { return JVAvatarCameraErrorDomain; }

private:
    void embedCamera();
    void stopCamera();
    void dismissCamera();

    std::shared_ptr<AVCaptureFrameSource> m_source;
    std::shared_ptr<UIView> m_cameraView;
    std::shared_ptr<UIImageView> m_preview;
    std::shared_ptr<NSTimer> m_previewTimer;
};

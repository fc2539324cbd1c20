#pragma once
// JVAvatarCameraViewController: takes an avatar with the camera and crops
// it square (see JVAvatarPickingController.h). Errors, in
// JVAvatarCameraErrorDomain: 10 camera access not granted (asked each time
// the view is about to appear), 11 no camera (when the view loads). This
// platform has no camera, so the controller reports 11 once it loads.
//
// Thread-safety: main thread only.

#include "uikit/avatar/JVAvatarPickingController.h"

inline constexpr const char* JVAvatarCameraErrorDomain = "JVAvatarCameraErrorDomain";

class JVAvatarCameraViewController : public JVAvatarPickingController {
    JV_CLASS(JVAvatarCameraViewController, JVAvatarPickingController)
public:
    JVAvatarCameraViewController() = default;

    static bool isAvailableCamera();
    // The answer on the main queue.
    static void requestCameraPermission(std::function<void(bool granted)> completion);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Back to a fresh camera picker.
    bool respondsToDidFinishCancelled() const override { return true; }
    void cropViewController_didFinishCancelled(JVSquareCropViewController& cropper, bool cancelled) override;
    void imagePickerController_didFinishPickingImage_editingInfo(UIImagePickerController& picker, const UIImagePtr& image,
        const Value& info) override;

protected:
    std::string errorDomain() const override { return JVAvatarCameraErrorDomain; }

private:
    void embedCamera();
};

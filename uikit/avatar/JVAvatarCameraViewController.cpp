#include "uikit/avatar/JVAvatarCameraViewController.h"

#include "platform/foundation/AVCaptureDevice.h"
#include "platform/uikit/view/UIView.h"

JV_REGISTER_CLASS(JVAvatarCameraViewController);

bool JVAvatarCameraViewController::isAvailableCamera()
{
    return UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera);
}

void JVAvatarCameraViewController::requestCameraPermission(std::function<void(bool)> completion)
{
    if (!completion)
        return;
    AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [completion](bool granted) { completion(granted); });
}

void JVAvatarCameraViewController::embedCamera()
{
    if (!embedPicker(UIImagePickerControllerSourceType::Camera))
        passError(NSError(JVAvatarCameraErrorDomain, 11, ""));
}

void JVAvatarCameraViewController::viewDidLoad()
{
    JVAvatarPickingController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    embedCamera();
}

void JVAvatarCameraViewController::viewWillAppear(bool animated)
{
    JVAvatarPickingController::viewWillAppear(animated);
    std::weak_ptr<JVAvatarCameraViewController> weak = sharedFromThis<JVAvatarCameraViewController>();
    requestCameraPermission([weak](bool granted) {
        if (auto self = weak.lock(); self && !granted)
            self->passError(NSError(JVAvatarCameraErrorDomain, 10, ""));
    });
}

void JVAvatarCameraViewController::imagePickerController_didFinishPickingImage_editingInfo(UIImagePickerController& picker,
    const UIImagePtr& image, const Value& info)
{
    JVAvatarPickingController::imagePickerController_didFinishPickingImage_editingInfo(picker, image, info);
    detachPicker();
}

void JVAvatarCameraViewController::cropViewController_didFinishCancelled(JVSquareCropViewController& cropper, bool cancelled)
{
    (void)cropper, (void)cancelled;
    embedCamera();
    dismissViewControllerAnimated(false);
}

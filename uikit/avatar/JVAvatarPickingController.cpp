#include "uikit/avatar/JVAvatarPickingController.h"

#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIView.h"

void JVAvatarPickingController::passError(const NSError& error)
{
    if (!onError)
        return;
    std::weak_ptr<JVAvatarPickingController> weak = sharedFromThis<JVAvatarPickingController>();
    onError(weak.lock(), error);
}

bool JVAvatarPickingController::embedPicker(UIImagePickerControllerSourceType source)
{
    if (!UIImagePickerController::isSourceTypeAvailable(source))
        return false;
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setSourceType(source);
    picker->setDelegate(std::static_pointer_cast<UIImagePickerControllerDelegate>(sharedFromThis<JVAvatarPickingController>()));
    addChildViewController(picker);
    view()->setFrame(UIScreen::mainScreen()->bounds());
    picker->view()->setFrame(view()->bounds());
    view()->addSubview(picker->view());
    picker->didMoveToParentViewController(this);
    m_picker = picker;
    return true;
}

void JVAvatarPickingController::detachPicker()
{
    if (!m_picker)
        return;
    m_picker->willMoveToParentViewController(nullptr);
    m_picker->view()->removeFromSuperview();
    m_picker->removeFromParentViewController();
}

void JVAvatarPickingController::imagePickerController_didFinishPickingImage_editingInfo(UIImagePickerController& picker,
    const UIImagePtr& image, const Value& info)
{
    (void)picker, (void)info;
    cropPicture(image);
}

void JVAvatarPickingController::cropPicture(const UIImagePtr& image)
{
    m_cropper = JVSquareCropViewController::initWithCroppingStyle_image(JVCropViewCroppingStyle::Default, image);
    m_cropper->setDelegate(std::static_pointer_cast<JVCropViewControllerDelegate>(sharedFromThis<JVAvatarPickingController>()));
    m_cropper->setAspectRatioPreset(JVCropViewControllerAspectRatioPreset::Square);
    m_cropper->setAspectRatioLockEnabled(true);
    m_cropper->setAspectRatioLockDimensionSwapEnabled(true);
    m_cropper->setResetAspectRatioEnabled(false);
    m_cropper->setAspectRatioPickerButtonHidden(true);
    presentViewController(m_cropper, false);
}

void JVAvatarPickingController::imagePickerController_didFailWithError(UIImagePickerController& picker, const NSError& error)
{
    (void)picker;
    passError(NSError(errorDomain(), kUnreadablePictureCode, error.localizedDescription()));
}

void JVAvatarPickingController::cropViewController_didCropToImage_withRect_angle(JVSquareCropViewController& cropper,
    const UIImagePtr& image, CGRect cropRect, long angle)
{
    (void)cropper, (void)cropRect, (void)angle;
    auto keep = sharedFromThis<JVAvatarPickingController>();
    if (finishCapture)
        finishCapture(image);
    // The first closes the cropper, the second this controller.
    dismissViewControllerAnimated(false);
    dismissViewControllerAnimated(false);
}

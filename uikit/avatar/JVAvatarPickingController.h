#pragma once
// What the two avatar pickers share: the owner's callbacks, the embedded
// system picker, the square cropper and the error report.
//
// An owner asks for permission with the class method, creates the
// controller, sets finishCapture (and onError) and presents it; after a
// successful crop the controller calls finishCapture with the cropped
// picture and closes the cropper and itself without animation. Errors
// reach onError (the owner dismisses the controller there).
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/pickers/UIImagePickerController.h"
#include "uikit/avatar/JVSquareCropViewController.h"

class JVAvatarPickingController : public UIViewController,
                                  public UIImagePickerControllerDelegate,
                                  public JVCropViewControllerDelegate {
    JV_CLASS(JVAvatarPickingController, UIViewController)
public:
    using FinishCapture = std::function<void(const UIImagePtr& image)>;
    using OnError = std::function<void(const std::shared_ptr<JVAvatarPickingController>& controller, const NSError& error)>;

    FinishCapture finishCapture;
    OnError onError;

    void passError(const NSError& error);
    std::shared_ptr<UIImagePickerController> imagePicker() const { return m_picker; }
    std::shared_ptr<JVSquareCropViewController> cropper() const { return m_cropper; }

    void imagePickerController_didFinishPickingImage_editingInfo(UIImagePickerController& picker, const UIImagePtr& image,
        const Value& info) override;
    void imagePickerController_didFailWithError(UIImagePickerController& picker, const NSError& error) override;
    void cropViewController_didCropToImage_withRect_angle(JVSquareCropViewController& cropper, const UIImagePtr& image,
        CGRect cropRect, long angle) override;

protected:
    JVAvatarPickingController() = default;
    // Embeds a system picker of the source; false when it is not available.
    bool embedPicker(UIImagePickerControllerSourceType source);
    void detachPicker();
    // Hands a picture to the square cropper, as a picked one is.
    void cropPicture(const UIImagePtr& image);
    virtual std::string errorDomain() const = 0;
    // The code for a picked file that does not decode.
    static constexpr long kUnreadablePictureCode = 22;

private:
    std::shared_ptr<UIImagePickerController> m_picker;
    std::shared_ptr<JVSquareCropViewController> m_cropper;
};

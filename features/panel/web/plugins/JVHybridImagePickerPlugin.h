#pragma once
// plugin.imagePicker: one photo of the library for a page.
//   single {"bizCode": string, "needCrop": bool = false}
//       -> the photo picker; the photo turned upright (a camera's sideways
//          portrait shot); with needCrop the square cropper after it; the
//          picture is uploaded as PNG (JVHybridUploadService, type "image",
//          the page's bizCode) and answers {"cloudKey": storage key}.
//          Cancel answers 2003 "user_canceled", a failed or refused upload
//          (the storage's PUT not 2xx) 2001 with its message, which the
//          user also sees; an empty key is 2001 "". 1202 for bad arguments.
//   multi  -> 1201, always.
// A new `single` while one is pending ends the pending one as cancelled,
// so every call is answered once.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/panel/web/JVHybridPlugin.h"
#include "platform/uikit/pickers/UIImagePickerController.h"
#include "uikit/avatar/JVSquareCropViewController.h"

class JVHybridUploadService;

class JVHybridImagePickerPlugin : public JVHybridPlugin,
                                  public UIImagePickerControllerDelegate,
                                  public JVCropViewControllerDelegate {
    JV_CLASS(JVHybridImagePickerPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "imagePicker"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridImagePickerPlugin();

    const std::string& bizCode() const { return m_bizCode; }
    const std::shared_ptr<JVHybridUploadService>& service();
    // The picked (or cropped) picture: PNG, uploaded, answered.
    void uploadImage(const UIImagePtr& image);

    void imagePickerController_didFinishPickingImage_editingInfo(UIImagePickerController& picker,
        const UIImagePtr& image, const Value& info) override;
    void imagePickerController_didFailWithError(UIImagePickerController& picker, const NSError& error) override;
    bool respondsToImagePickerControllerDidCancel() const override { return true; }
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
    void cropViewController_didCropToImage_withRect_angle(JVSquareCropViewController& cropper,
        const UIImagePtr& image, CGRect cropRect, long angle) override;
    bool respondsToDidFinishCancelled() const override { return true; }
    void cropViewController_didFinishCancelled(JVSquareCropViewController& cropper, bool cancelled) override;

private:
    void single(const Value& argument, JVHybridCompletion done);
    void answer(const Value& envelope);

    JVHybridCompletion m_callback;
    std::string m_bizCode;
    bool m_needCrop { false };
    std::shared_ptr<JVHybridUploadService> m_service;
};

#pragma once
// Image.openAlbum {"bizCode"} (older family): a sheet offers the photo
// library ("headportrait_change_select"); the picked picture is uploaded
// as PNG under the business code and the call answers {"cloudKey"} in the
// text envelope. Cancelling the sheet or the picker answers 5000 "user
// canceled"; a failed upload (also shown to the user), an empty key or a
// file that does not decode answers 2001 "server fetch failed". An
// argument that is not an object answers 4001 "bizCode parameter
// invalid". Each call answers once; a new call takes over from one still
// open, which then answers 5000.
// Image.previewImage {"cloudUrl"} shows that one picture full screen
// (JVHybridImageGalleryVC, so only https/http addresses load) and answers
// "" at once; without an address nothing is shown.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/panel/web/JVHybridPlugin.h"
#include "platform/uikit/pickers/UIImagePickerController.h"

class JVHybridUploadService;
class UIAlertController;

class JVImagePlugin : public JVBasePlugin, public UIImagePickerControllerDelegate {
    JV_CLASS(JVImagePlugin, JVBasePlugin)
public:
    JVImagePlugin();

    const std::string& bizCode() const { return m_bizCode; }
    const std::shared_ptr<JVHybridUploadService>& service();
    std::shared_ptr<UIImagePickerController> imagePicker() const { return m_picker; }

    void imagePickerController_didFinishPickingImage_editingInfo(UIImagePickerController& picker,
        const UIImagePtr& image, const Value& info) override;
    void imagePickerController_didFailWithError(UIImagePickerController& picker, const NSError& error) override;
    bool respondsToImagePickerControllerDidCancel() const override { return true; }
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

private:
    void openPicker();
    void uploadImage(const UIImagePtr& image);
    void answer(const Value& text);

    std::string m_bizCode;
    JVHybridCompletion m_uploadCompletion;
    std::shared_ptr<JVHybridUploadService> m_service;
    std::shared_ptr<UIImagePickerController> m_picker;
};

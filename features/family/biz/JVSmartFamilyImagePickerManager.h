#pragma once
// JVSmartFamilyImagePickerManager: the head-picture choice of the member
// operations. It shows a bottom sheet (Cancel, choose from the album); the
// album opens the photo library's picker over the top-most screen, with
// the manager as its delegate. The picked picture goes to `block` (one
// block for every caller: the last one set is called); the sheet's Cancel
// and the picker's cancel go to `cancelBlock`, the picker closing itself.
//
//   auto manager = JVSmartFamilyImagePickerManager::sharedInstance();
//   manager->setBlock([](UIImagePickerController& picker, const UIImagePtr& image) { ... });
//   manager->showImagePickerController();
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/pickers/UIImagePickerController.h"

class JVSmartFamilyImagePickerManager : public NSObject, public UIImagePickerControllerDelegate {
    JV_CLASS(JVSmartFamilyImagePickerManager, NSObject)
public:
    using Block = std::function<void(UIImagePickerController& picker, const UIImagePtr& image)>;

    static std::shared_ptr<JVSmartFamilyImagePickerManager> sharedInstance();

    void setBlock(Block block) { m_block = std::move(block); }
    void setCancelBlock(std::function<void()> block) { m_cancelBlock = std::move(block); }
    void showImagePickerController();

    void imagePickerController_didFinishPickingImage_editingInfo(UIImagePickerController& picker, const UIImagePtr& image,
        const Value& info) override;
    void imagePickerController_didFailWithError(UIImagePickerController& picker, const NSError& error) override;
    bool respondsToImagePickerControllerDidCancel() const override { return true; }
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

private:
    void cancelled();

    Block m_block;
    std::function<void()> m_cancelBlock;
};

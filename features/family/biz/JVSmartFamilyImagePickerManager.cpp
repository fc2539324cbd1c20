#include "features/family/biz/JVSmartFamilyImagePickerManager.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSmartFamilyImagePickerManager);

std::shared_ptr<JVSmartFamilyImagePickerManager> JVSmartFamilyImagePickerManager::sharedInstance()
{
    // Kept to the end of the process, as the facade it serves.
    static auto& instance = *new std::shared_ptr<JVSmartFamilyImagePickerManager>(
        std::make_shared<JVSmartFamilyImagePickerManager>());
    return instance;
}

void JVSmartFamilyImagePickerManager::showImagePickerController()
{
    auto sheet = JVAlertView::initSimpleAlertWithTitle("", "", JVAlertViewStyle::ActionSheet);
    std::weak_ptr<JVSmartFamilyImagePickerManager> weak = weakFromThis<JVSmartFamilyImagePickerManager>();
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), [weak] {
            if (auto self = weak.lock())
                self->cancelled();
        });
    cancel->setIsCancel(true);
    cancel->setAccessibilityIdentifier("member_details_cancel");
    auto album = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("headportrait_change_select"),
        UIColor::blackColor(), UIFont::systemFontOfSize(16), [weak] {
            auto self = weak.lock();
            auto top = JV_TopViewController();
            if (!self || !top)
                return;
            auto picker = std::make_shared<UIImagePickerController>();
            picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
            picker->setDelegate(self);
            top->presentViewController(picker, true);
        });
    album->setAccessibilityIdentifier("member_details_album");
    sheet->addAlertActions({ cancel, album });
    sheet->show();
}

// The platform's picker hands the picture over as stored: there is no
// separate edited picture.
void JVSmartFamilyImagePickerManager::imagePickerController_didFinishPickingImage_editingInfo(UIImagePickerController& picker,
    const UIImagePtr& image, const Value&)
{
    if (m_block)
        m_block(picker, image);
}

// A file that does not decode: said, and the picker stays for another.
void JVSmartFamilyImagePickerManager::imagePickerController_didFailWithError(UIImagePickerController&, const NSError& error)
{
    JXProgressUtils::showError(error);
}

void JVSmartFamilyImagePickerManager::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
    cancelled();
}

void JVSmartFamilyImagePickerManager::cancelled()
{
    if (m_cancelBlock)
        m_cancelBlock();
}

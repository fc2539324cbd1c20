#include "features/panel/web/plugins/JVImagePlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridImageGalleryVC.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "features/panel/web/JVHybridUploadService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSUUID.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "uikit/core/JXProgressUtils.h"

JV_HYBRID_REGISTER_OLD_PLUGIN(JVImagePlugin, "Image");

namespace {

Value imageAnswer(const JVHybridError& error) { return Value(error.responseStr()); }

} // namespace

JVImagePlugin::JVImagePlugin()
{
    async("openAlbum", [this](const Value& argument, JVHybridCompletion done) {
        if (!argument.isDictionary()) {
            done(imageAnswer(JVHybridError::hybridErrorInvalidParam("bizCode")), true);
            return;
        }
        auto container = vc();
        if (!container) {
            done(imageAnswer(JVHybridError::hybridStatusFail()), true);
            return;
        }
        // One open call at a time: the one waiting gives way.
        answer(imageAnswer(JVHybridError::hybridErrorUserCanceled()));
        m_bizCode = argument["bizCode"].stringValue();
        m_uploadCompletion = std::move(done);
        auto weak = weakFromThis<JVImagePlugin>();
        auto sheet = UIAlertController::alertControllerWithTitle(std::nullopt, std::nullopt,
            UIAlertControllerStyle::ActionSheet);
        sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("headportrait_change_select"),
            UIAlertActionStyle::Default, [weak](UIAlertAction&) {
                if (auto self = weak.lock())
                    self->openPicker();
            }));
        sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("cancel"), UIAlertActionStyle::Cancel,
            [weak](UIAlertAction&) {
                if (auto self = weak.lock())
                    self->answer(imageAnswer(JVHybridError::hybridErrorUserCanceled()));
            }));
        container->presentViewController(sheet, true);
    });
    sync("previewImage", [](const Value& argument) {
        const Value& url = argument["cloudUrl"];
        if (url.isString() && !url.stringValue().empty())
            JVHybridImageGalleryVC::presentOnTop({ url.stringValue() }, 0);
        return Value(std::string());
    });
}

const std::shared_ptr<JVHybridUploadService>& JVImagePlugin::service()
{
    if (!m_service)
        m_service = std::make_shared<JVHybridUploadService>();
    return m_service;
}

void JVImagePlugin::answer(const Value& text)
{
    if (!m_uploadCompletion)
        return;
    auto done = std::move(m_uploadCompletion);
    m_uploadCompletion = nullptr;
    done(text, true);
}

void JVImagePlugin::openPicker()
{
    auto container = vc();
    if (!container) {
        answer(imageAnswer(JVHybridError::hybridStatusFail()));
        return;
    }
    m_picker = std::make_shared<UIImagePickerController>();
    m_picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
    m_picker->setDelegate(std::static_pointer_cast<JVImagePlugin>(shared_from_this()));
    container->presentViewController(m_picker, true);
}

void JVImagePlugin::imagePickerController_didFinishPickingImage_editingInfo(UIImagePickerController& picker,
    const UIImagePtr& image, const Value&)
{
    // The upload does not wait for the dismissal: a dismissal the
    // presenter refuses runs no completion, and the call must still end.
    picker.dismissViewControllerAnimated(true);
    m_picker.reset();
    uploadImage(image);
}

void JVImagePlugin::imagePickerController_didFailWithError(UIImagePickerController& picker, const NSError& error)
{
    picker.dismissViewControllerAnimated(true);
    m_picker.reset();
    JXProgressUtils::showError(error);
    answer(imageAnswer(JVHybridError::hybridStatusServerFail()));
}

void JVImagePlugin::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
    m_picker.reset();
    answer(imageAnswer(JVHybridError::hybridErrorUserCanceled()));
}

void JVImagePlugin::uploadImage(const UIImagePtr& image)
{
    auto png = image ? image->pngData() : Result<Bytes>(std::unexpected(NSError("JVImagePlugin", 1, "no picture")));
    if (!png) {
        answer(imageAnswer(JVHybridError::hybridStatusServerFail()));
        return;
    }
    JXProgressUtils::showMessag("", nullptr);
    std::string name = NSUUID().UUIDString() + std::to_string(static_cast<long long>(NSDate::now().timeIntervalSince1970())) + ".png";
    auto weak = weakFromThis<JVImagePlugin>();
    service()->uploadToServe(name, m_bizCode, "image", *png,
        [weak](const std::string& key) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock())
                self->answer(imageAnswer(key.empty()
                        ? JVHybridError::hybridStatusServerFail()
                        : JVHybridError::hybridStatusSuccessWithData(Value::dict({ { "cloudKey", key } }))));
        },
        [weak](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
            if (auto self = weak.lock())
                self->answer(imageAnswer(JVHybridError::hybridStatusServerFail()));
        });
}

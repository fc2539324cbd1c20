/*
 * Lets a page obtain one photo from the library as an uploaded file. A call to single keeps the
 * page's completion and presents the picker; the delegate methods then carry the picture through
 * an optional square crop into uploadImage, and the resulting storage key goes back to the page.
 * Once a request is accepted, its results go through answer, which empties the stored completion
 * before calling it. The business code, crop choice and completion are members that each accepted
 * request overwrites. The asynchronous steps hold the plugin weakly, so a plugin that is gone is
 * not kept alive by a dismissal or an upload.
 */
#include "features/panel/web/plugins/JVHybridImagePickerPlugin.h"

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "features/panel/web/JVHybridUploadService.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSUUID.h"
#include "platform/uikit/photos/UIImageOrientation.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridImagePickerPlugin);

JVHybridImagePickerPlugin::JVHybridImagePickerPlugin()
{
    async("single", [this](const Value& argument, JVHybridCompletion done) { single(argument, std::move(done)); });
    async("multi", [](const Value&, JVHybridCompletion done) { done(JVP_RetError(JVHybridErrorNotSupported, ""), true); });
}

// Built on first use and then reused, so a plugin instance that never uploads never creates the
// service.
const std::shared_ptr<JVHybridUploadService>& JVHybridImagePickerPlugin::service()
{
    if (!m_service)
        m_service = std::make_shared<JVHybridUploadService>();
    return m_service;
}

void JVHybridImagePickerPlugin::single(const Value& argument, JVHybridCompletion done)
{
    // Both argument checks answer through the call's own completion and come before any member
    // changes, so a malformed second call is refused without ending a pick that is still pending.
    if (!argument.isDictionary()) {
        done(JVP_RetError(JVHybridErrorBadParameter, "param is not a Object."), true);
        return;
    }
    if (!argument["bizCode"].isString()) {
        done(JVP_RetError(JVHybridErrorBadParameter, "param.bizCode is invalid."), true);
        return;
    }
    // The page asked again before the first pick ended: that one is over.
    answer(JVP_RetError(JVHybridErrorCancelled, "user_canceled"));
    m_bizCode = argument["bizCode"].stringValue();
    m_needCrop = argument["needCrop"].boolValue();
    // Stored only after the pending call has been answered. In the other order, answer would take
    // this new completion and cancel the request that has just begun.
    m_callback = std::move(done);
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
    picker->setDelegate(std::dynamic_pointer_cast<JVHybridImagePickerPlugin>(shared_from_this()));
    // Looked up with the completion already stored, so that a missing screen is reported through
    // answer, which also leaves no request pending.
    auto top = JV_TopViewController();
    if (!top) {
        answer(JVP_RetError(JVHybridErrorFailed, "no screen to show the photos on"));
        return;
    }
    top->presentViewController(picker, true);
}

void JVHybridImagePickerPlugin::answer(const Value& envelope)
{
    // With nothing pending this is a no-op, which is why single can send its cancellation
    // unconditionally, even on the first call.
    if (!m_callback)
        return;
    // The member is emptied before the call, so a completion that starts a new pick does not have
    // its fresh callback wiped afterwards. The explicit null is needed because a moved-from
    // callable need not test as empty.
    auto callback = std::move(m_callback);
    m_callback = nullptr;
    callback(envelope, true);
}

void JVHybridImagePickerPlugin::imagePickerController_didFinishPickingImage_editingInfo(
    UIImagePickerController& picker, const UIImagePtr& picked, const Value& info)
{
    // A portrait camera shot is stored sideways; the page gets it upright.
    long turn = info[UIImagePickerControllerImageOrientation].intValue();
    // Only 0 to 7 name an orientation. A value such as 9 falls back to Up instead of being cast to
    // an enumerator that does not exist.
    UIImagePtr image = UIImageByFixingOrientation(picked,
        turn >= 0 && turn <= 7 ? UIImageOrientation(turn) : UIImageOrientation::Up);
    std::weak_ptr<JVHybridImagePickerPlugin> weak
        = std::dynamic_pointer_cast<JVHybridImagePickerPlugin>(shared_from_this());
    // Copied now because a new call to single could rewrite m_needCrop while the dismissal is
    // still animating.
    bool crop = m_needCrop;
    // The next step waits for the dismissal to complete. Looking for the top screen earlier could
    // find the picker that is leaving, and the cropper would be presented on it.
    picker.dismissViewControllerAnimated(true, [weak, image, crop] {
        auto self = weak.lock();
        if (!self)
            return;
        if (!crop) {
            self->uploadImage(image);
            return;
        }
        auto cropper = JVSquareCropViewController::initWithCroppingStyle_image(JVCropViewCroppingStyle::Default, image);
        cropper->setDelegate(weak);
        if (auto top = JV_TopViewController())
            top->presentViewController(cropper, true);
        else
            self->answer(JVP_RetError(JVHybridErrorFailed, "no screen to crop the photo on"));
    });
}

// The user sees the error and the page receives the same message, with the picker dismissed first.
void JVHybridImagePickerPlugin::imagePickerController_didFailWithError(UIImagePickerController& picker,
    const NSError& error)
{
    picker.dismissViewControllerAnimated(true);
    JXProgressUtils::showError(error);
    answer(JVP_RetError(JVHybridErrorFailed, error.message()));
}

void JVHybridImagePickerPlugin::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
    answer(JVP_RetError(JVHybridErrorCancelled, "user_canceled"));
}

// The rectangle and angle are not needed, since the picture handed over is uploaded as it is.
void JVHybridImagePickerPlugin::cropViewController_didCropToImage_withRect_angle(JVSquareCropViewController& cropper,
    const UIImagePtr& image, CGRect, long)
{
    cropper.dismissViewControllerAnimated(true);
    uploadImage(image);
}

// Cancelling the crop ends the whole request; the user is not taken back to the picker to choose
// another photo.
void JVHybridImagePickerPlugin::cropViewController_didFinishCancelled(JVSquareCropViewController& cropper, bool)
{
    cropper.dismissViewControllerAnimated(true);
    answer(JVP_RetError(JVHybridErrorCancelled, "user_canceled"));
}

void JVHybridImagePickerPlugin::uploadImage(const UIImagePtr& image)
{
    // The progress display goes up before encoding, so each way out has to take it down: the
    // encoding failure below and both upload callbacks.
    JXProgressUtils::showMessag("", nullptr);
    // A null picture is turned into an error here so that it shares the failure branch with a
    // picture that cannot be encoded.
    auto png = image ? image->pngData() : makeError("JVHybridImagePicker", 1, "no picture");
    if (!png) {
        JXProgressUtils::hideHUDForView(nullptr, true);
        JXProgressUtils::showError(png.error());
        answer(JVP_RetError(JVHybridErrorFailed, png.error().message()));
        return;
    }
    // The UUID keeps names apart even for two uploads in the same second. The clock's fraction is
    // cut off, so 1700000000.9 contributes 1700000000 before the extension.
    std::string name = NSUUID().UUIDString() + std::to_string(static_cast<long long>(Clock::current().wallNow())) + ".png";
    std::weak_ptr<JVHybridImagePickerPlugin> weak
        = std::dynamic_pointer_cast<JVHybridImagePickerPlugin>(shared_from_this());
    service()->uploadToServe(name, m_bizCode, "image", *png,
        [weak](const std::string& key) {
            // Hidden before the weak pointer is tried, in both callbacks, so the display
            // disappears even when the plugin has gone and nobody is left to answer. An empty key
            // counts as a failure here, but unlike the error callback it shows the user nothing.
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock())
                self->answer(key.empty() ? JVP_RetError(JVHybridErrorFailed, "")
                                         : JVP_RetData(Value::dict({ { "cloudKey", key } })));
        },
        [weak](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
            if (auto self = weak.lock())
                self->answer(JVP_RetError(JVHybridErrorFailed, error.message()));
        });
}

/*
 * Lets panel scripts start and cancel picture uploads, and turns the uploader's handlers into
 * events. A start gives the script its batch id through the callback, while progress and
 * completion go out under one event name, told apart by "complete". One uploader, made on first
 * use, serves the module's batches, so a cancel can find a batch by its id.
 */
#include "features/camera/script/upload/JVRCTImageEncryptUploadManager.h"

#include "features/panel/bridges/JVRCTMultiImagePickerManager.h"
#include "features/panel/script/JVRCTBridge.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"

namespace {

// Missing and empty text both become null, so a refused batch, whose id is "", reaches the script
// with a null batchTaskId.
Value orNull(const std::optional<std::string>& text)
{
    return text && !text->empty() ? Value(*text) : Value::null();
}

} // namespace

JVRCTImageEncryptUploadManager::JVRCTImageEncryptUploadManager()
{
    exportMethod("batchUploadToDevice", [this](const ScriptCall& call) {
        impl_batchUploadToDevice_imageFilePaths_success(call[0].stringValue(), call[1], call.callback(2));
    });
    exportMethod("cancelBatchUpload", [this](const ScriptCall& call) { impl_cancelBatchUpload(call[0].stringValue()); });
}

// For a refused batch the uploader calls both handlers before it returns, so the two events go out
// first and the callback then gets null as the batch id.
void JVRCTImageEncryptUploadManager::impl_batchUploadToDevice_imageFilePaths_success(const std::string& deviceId,
    const Value& imageFilePaths, ScriptCallback success)
{
    std::vector<std::string> paths;
    // Entries that are not text are dropped without an error; a list holding nothing else becomes
    // an empty batch, which the uploader refuses with 1001.
    for (const auto& path : imageFilePaths.arrayValue())
        if (path.isString())
            paths.push_back(path.stringValue());
    // Weak, because the uploader stores these handlers while the batch is open and can outlive the
    // module; events for a module that has gone are dropped.
    std::weak_ptr<JVRCTImageEncryptUploadManager> weak =
        std::static_pointer_cast<JVRCTImageEncryptUploadManager>(shared_from_this());
    auto batch = uploader()->batchUploadImages(paths, deviceId,
        [weak](const std::string& batchId, unsigned uploaded, unsigned failed, const std::string& path,
            const std::optional<std::string>& fileId, const std::optional<NSError>& error) {
            auto self = weak.lock();
            if (!self)
                return;
            Value body = Value::dict({ { "complete", false }, { "batchTaskId", orNull(batchId) },
                { "uploaded", std::int64_t(uploaded) }, { "failed", std::int64_t(failed) },
                { "currentImage", orNull(path) }, { "encryptFileId", orNull(fileId) } });
            if (error)
                body.set("error", convertNSErrorToJSError(*error));
            self->sendEvent_batchUploadProgress(body);
        },
        [weak](const std::string& batchId, unsigned uploaded, unsigned failed, bool canceled, const Value& images,
            const std::vector<std::pair<std::string, NSError>>& failures) {
            auto self = weak.lock();
            if (!self)
                return;
            Value failedImages = Value::array();
            for (const auto& [path, error] : failures)
                failedImages.append(Value::dict({ { "imagePath", path }, { "error", convertNSErrorToJSError(error) } }));
            Value body = Value::dict({ { "complete", true }, { "batchTaskId", orNull(batchId) },
                { "uploaded", std::int64_t(uploaded) }, { "failed", std::int64_t(failed) }, { "canceled", canceled },
                { "failedImages", failedImages } });
            // Left out when nothing was uploaded, whereas "failedImages" is sent even when empty.
            if (images.count() > 0)
                body.set("uploadedImages", images);
            self->sendEvent_batchUploadProgress(body);
        });
    if (success)
        success({ batch ? Value(*batch) : Value::null() });
}

void JVRCTImageEncryptUploadManager::impl_cancelBatchUpload(const std::string& taskId)
{
    uploader()->cancelBatchTask(taskId);
}

std::shared_ptr<JVDeviceImageEncryptUploader> JVRCTImageEncryptUploadManager::uploader()
{
    // Only the album's and the picker's files may leave for a camera.
    if (!m_uploader)
        m_uploader = JVDeviceImageEncryptUploader::make({ JarvoCameraPhotoStorage::sharedStorage().photoDirectoryPath(),
            JVRCTMultiImagePickerManager::photosFolder().string() });
    return m_uploader;
}

// A refusal with number 1002 in the upload task's own domain reaches the script as the text
// "1002", so panels compare strings in both cases.
Value JVRCTImageEncryptUploadManager::convertNSErrorToJSError(const NSError& error)
{
    // The cloud's errors (the SDK's domain) are known by their code text,
    // which panels compare; any other error by its number.
    std::string code = error.domain() == JVSDKErrorDomain ? error.stringCode() : std::to_string(error.code());
    return Value::dict({ { "code", code }, { "message", error.localizedDescription() } });
}

// The app event needs a panel bridge that has a panel context; the module's own event is sent
// whether or not there is one.
void JVRCTImageEncryptUploadManager::sendEvent_batchUploadProgress(const Value& body)
{
    if (auto bridge = std::dynamic_pointer_cast<JVRCTBridge>(this->bridge()))
        if (auto context = bridge->jv_panelContext())
            context->eventDispatcher(kEvent, body);
    sendEventWithName(kEvent, body);
}

JV_REGISTER_SCRIPT_MODULE(JVRCTImageEncryptUploadManager)

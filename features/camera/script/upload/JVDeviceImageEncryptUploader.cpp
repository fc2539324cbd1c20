#include "features/camera/script/upload/JVDeviceImageEncryptUploader.h"

#include <algorithm>
#include <filesystem>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/NSUUID.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/camera/coder/JVImageAESCoder.h"

namespace {

// The uploader's own errors are known by their code alone: panels show
// what they are given, and a text of ours would reach them untranslated.
NSError uploadError(long code)
{
    return NSError::errorWithDomain(JVDeviceImageEncryptUploadErrorDomain, code, "");
}

// A slot answer: a dictionary, or the JSON text of one.
Value dictionaryOf(const Value& result)
{
    if (result.isDictionary())
        return result;
    if (result.isString())
        if (auto parsed = Value::fromJSON(result.stringValue()); parsed && parsed->isDictionary())
            return *parsed;
    return Value::dict();
}

} // namespace

std::shared_ptr<JVDeviceImageEncryptUploader> JVDeviceImageEncryptUploader::make(std::vector<std::string> allowedFolders)
{
    return std::shared_ptr<JVDeviceImageEncryptUploader>(new JVDeviceImageEncryptUploader(std::move(allowedFolders)));
}

JVDeviceImageEncryptUploader::JVDeviceImageEncryptUploader(std::vector<std::string> allowedFolders)
    : m_allowed(std::move(allowedFolders))
{
}

std::optional<Bytes> JVDeviceImageEncryptUploader::convertHexStrToData(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    return Bytes(text.begin(), text.end());
}

std::string JVDeviceImageEncryptUploader::keyOfText(const std::string& text)
{
    Bytes bytes = convertHexStrToData(text).value_or(Bytes());
    bytes.resize(16, 0);
    return std::string(bytes.begin(), bytes.end());
}

bool JVDeviceImageEncryptUploader::isInside(const std::string& path, const std::vector<std::string>& folders)
{
    std::error_code error;
    auto file = std::filesystem::weakly_canonical(path, error);
    if (error || path.empty())
        return false;
    for (const auto& folder : folders) {
        if (folder.empty())
            continue;
        auto root = std::filesystem::weakly_canonical(folder, error);
        if (error)
            continue;
        auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        if (rootEnd == root.end() && fileAt != file.end())
            return true;
    }
    return false;
}

std::optional<std::string> JVDeviceImageEncryptUploader::batchUploadImages(const std::vector<std::string>& paths,
    const std::string& devId, Progress progress, Complete complete)
{
    if (paths.empty() || devId.empty()) {
        NSError error = uploadError(kBadInput);
        if (progress)
            progress("", 0, 0, "", std::nullopt, error);
        if (complete)
            complete("", 0, 0, false, Value(), {});
        return std::nullopt;
    }
    std::string batchId = NSUUID().UUIDString();
    m_batches[batchId] = Batch { paths, devId, 0, {}, {}, std::move(progress), std::move(complete), true };
    // Pictures on their way still reach the camera when their panel goes.
    m_keepAlive = shared_from_this();
    std::weak_ptr<JVDeviceImageEncryptUploader> weak = weak_from_this();
    DispatchQueue::main()->async([weak, batchId] {
        if (auto self = weak.lock())
            self->runNext(batchId);
    });
    return batchId;
}

void JVDeviceImageEncryptUploader::runNext(const std::string& batchId)
{
    auto it = m_batches.find(batchId);
    if (it == m_batches.end() || !it->second.open)
        return;
    Batch& batch = it->second;
    if (batch.next >= batch.paths.size()) {
        completeBatch(batchId, false);
        return;
    }
    auto task = std::make_shared<Task>();
    task->batchTaskId = batchId;
    task->deviceId = batch.devId;
    task->imagePath = batch.paths[batch.next++];
    // Only the album's and the picker's files leave the phone.
    if (!isInside(task->imagePath, m_allowed))
        return finishTask(task, std::nullopt, uploadError(kNotAllowed));
    // Pictures are megabytes: read them off the main queue.
    std::weak_ptr<JVDeviceImageEncryptUploader> weak = weak_from_this();
    DispatchQueue::global()->async([weak, task] {
        auto raw = NSFileManager::defaultManager()->contentsAtPath(task->imagePath);
        DispatchQueue::main()->async([weak, task, raw = std::move(raw)]() mutable {
            auto self = weak.lock();
            if (!self)
                return;
            auto it = self->m_batches.find(task->batchTaskId);
            if (it == self->m_batches.end() || !it->second.open)
                return;
            if (!raw)
                return self->finishTask(task, std::nullopt,
                    NSError::errorWithDomain(NSFileManager::kErrorDomain, NSFileManager::kFileNoSuchFileError, "cannot read the picture"));
            task->rawImageData = std::move(*raw);
            self->addStageRequireUploadedPathBlock(task);
        });
    });
}

std::uint64_t JVDeviceImageEncryptUploader::arm(const std::shared_ptr<Task>& task)
{
    std::uint64_t stage = ++task->stage;
    std::weak_ptr<JVDeviceImageEncryptUploader> weak = weak_from_this();
    DispatchQueue::main()->after(kStageTimeoutSeconds, [weak, task, stage] {
        auto self = weak.lock();
        if (self && self->current(task, stage))
            self->finishTask(task, std::nullopt, uploadError(kTimedOut));
    });
    return stage;
}

bool JVDeviceImageEncryptUploader::current(const std::shared_ptr<Task>& task, std::uint64_t stage) const
{
    auto it = m_batches.find(task->batchTaskId);
    return !task->answered && task->stage == stage && it != m_batches.end() && it->second.open;
}

void JVDeviceImageEncryptUploader::addStageRequireUploadedPathBlock(std::shared_ptr<Task> task)
{
    std::uint64_t stage = arm(task);
    std::weak_ptr<JVDeviceImageEncryptUploader> weak = weak_from_this();
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.photo.file.path",
        Value::dict({ { "devId", task->deviceId }, { "fileName", NSUUID().UUIDString() },
            { "size", std::int64_t(task->rawImageData.size()) },
            { "contentType", "image" } }),
        "1.0",
        [weak, task, stage, request](const Value& result) {
            auto self = weak.lock();
            if (!self || !self->current(task, stage))
                return;
            Value answer = dictionaryOf(result);
            task->cloudStoreUrl = answer["url"].stringValue();
            task->cloudStoreHeaders = answer["headers"].isDictionary() ? answer["headers"] : Value::dict();
            task->encryptKey = task->cloudStoreHeaders["localKey"].stringValue();
            if (task->cloudStoreUrl.empty() || task->encryptKey.empty())
                return self->finishTask(task, std::nullopt, uploadError(kBadInput));
            self->addStageEncryptImageBlock(task, stage);
        },
        [weak, task, stage, request](const NSError& error) {
            if (auto self = weak.lock(); self && self->current(task, stage))
                self->finishTask(task, std::nullopt, error);
        });
}

void JVDeviceImageEncryptUploader::addStageEncryptImageBlock(std::shared_ptr<Task> task, std::uint64_t stage)
{
    // Sealing runs off the main queue; the slot's time-out still bounds it,
    // and a late result for a finished stage is dropped.
    std::string key = keyOfText(task->encryptKey);
    std::weak_ptr<JVDeviceImageEncryptUploader> weak = weak_from_this();
    // The bytes travel with the work: nothing the main queue holds is read there.
    DispatchQueue::global()->async([weak, task, stage, key, raw = std::move(task->rawImageData)] {
        auto sealed = JVImageAESCoder::encryptData_encryptKey(raw, key);
        DispatchQueue::main()->async([weak, task, stage, sealed = std::move(sealed)]() mutable {
            auto self = weak.lock();
            if (!self || !self->current(task, stage))
                return;
            if (!sealed)
                return self->finishTask(task, std::nullopt, sealed.error());
            task->encryptedData = std::move(*sealed);
            self->addStageUploadedEncryptDataBlock(task);
        });
    });
}

void JVDeviceImageEncryptUploader::addStageUploadedEncryptDataBlock(std::shared_ptr<Task> task)
{
    std::uint64_t stage = arm(task);
    auto environment = JVApiEnvironment::current();
    if (!environment)
        return finishTask(task, std::nullopt, uploadError(kBadInput));
    auto request = std::make_shared<NSMutableURLRequest>(task->cloudStoreUrl);
    request->setHTTPMethod("PUT");
    // Storage gets the file and its type; the key and the object name stay here.
    std::string contentType = task->cloudStoreHeaders["Content-Type"].stringValue();
    request->setValue(contentType.empty() ? "application/octet-stream" : contentType, "Content-Type");
    // The stage's own limit comes first and names the failure.
    request->setTimeoutInterval(kStageTimeoutSeconds + 5);
    std::weak_ptr<JVDeviceImageEncryptUploader> weak = weak_from_this();
    auto session = NSURLSession::sessionWithConfiguration(environment->sessionConfiguration());
    session
        ->uploadTaskWithRequest_fromData_completionHandler(request, task->encryptedData,
            [weak, task, stage, session](const Bytes&, const std::shared_ptr<NSURLResponse>& response,
                const std::optional<NSError>& error) {
                DispatchQueue::main()->async([weak, task, stage, response, error] {
                    auto self = weak.lock();
                    if (!self || !self->current(task, stage))
                        return;
                    if (error)
                        return self->finishTask(task, std::nullopt, *error);
                    auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                    int status = http ? http->statusCode() : 0;
                    if (status < 200 || status > 299)
                        return self->finishTask(task, std::nullopt, uploadError(status));
                    self->addStageSaveEncryptFileBlock(task);
                });
            })
        ->resume();
}

void JVDeviceImageEncryptUploader::addStageSaveEncryptFileBlock(std::shared_ptr<Task> task)
{
    std::uint64_t stage = arm(task);
    std::weak_ptr<JVDeviceImageEncryptUploader> weak = weak_from_this();
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.photo.file.add",
        Value::dict({ { "devId", task->deviceId }, { "cloudKey", task->cloudStoreHeaders["cloudKey"].stringValue() },
            { "localKey", task->encryptKey }, { "size", std::int64_t(task->encryptedData.size()) } }),
        "1.0",
        [weak, task, stage, request](const Value& result) {
            auto self = weak.lock();
            if (!self || !self->current(task, stage))
                return;
            std::optional<std::string> fileId;
            if (result.isString() && !result.stringValue().empty())
                fileId = result.stringValue();
            else if (result.isInteger())
                fileId = std::to_string(result.intValue());
            self->finishTask(task, fileId, fileId ? std::nullopt : std::optional<NSError>(uploadError(kBadInput)));
        },
        [weak, task, stage, request](const NSError& error) {
            if (auto self = weak.lock(); self && self->current(task, stage))
                self->finishTask(task, std::nullopt, error);
        });
}

void JVDeviceImageEncryptUploader::finishTask(const std::shared_ptr<Task>& task, std::optional<std::string> fileId,
    std::optional<NSError> error)
{
    task->answered = true;
    task->fileId = fileId;
    task->error = error;
    auto it = m_batches.find(task->batchTaskId);
    if (it == m_batches.end() || !it->second.open)
        return;
    Batch& batch = it->second;
    if (error) {
        // A path given twice has one result, as it has one upload entry.
        auto same = std::find_if(batch.failed.begin(), batch.failed.end(),
            [&](const auto& entry) { return entry.first == task->imagePath; });
        if (same != batch.failed.end())
            same->second = *error;
        else
            batch.failed.push_back({ task->imagePath, *error });
    } else if (fileId)
        batch.uploaded[task->imagePath] = *fileId;
    if (batch.progress)
        batch.progress(task->batchTaskId, unsigned(batch.uploaded.size()), unsigned(batch.failed.size()), task->imagePath, fileId, error);
    std::weak_ptr<JVDeviceImageEncryptUploader> weak = weak_from_this();
    std::string batchId = task->batchTaskId;
    DispatchQueue::main()->async([weak, batchId] {
        if (auto self = weak.lock())
            self->runNext(batchId);
    });
}

void JVDeviceImageEncryptUploader::completeBatch(const std::string& batchId, bool canceled)
{
    auto it = m_batches.find(batchId);
    if (it == m_batches.end() || !it->second.open)
        return;
    Batch& batch = it->second;
    batch.open = false;
    Value uploaded = Value::array();
    for (const auto& [path, fileId] : batch.uploaded)
        uploaded.append(Value::dict({ { "imagePath", path }, { "fileId", fileId } }));
    bool short_ = batch.uploaded.size() + batch.failed.size() != batch.paths.size();
    Complete complete = std::move(batch.complete);
    unsigned up = unsigned(batch.uploaded.size()), down = unsigned(batch.failed.size());
    auto failed = batch.failed;
    batch.progress = nullptr;
    // Let go once nothing is on its way; callers hold their own reference.
    std::shared_ptr<JVDeviceImageEncryptUploader> last;
    if (std::none_of(m_batches.begin(), m_batches.end(), [](const auto& entry) { return entry.second.open; }))
        last = std::move(m_keepAlive);
    if (complete)
        complete(batchId, up, down, canceled || short_, uploaded, failed);
}

void JVDeviceImageEncryptUploader::cancelBatchTask(const std::string& batchId)
{
    completeBatch(batchId, true);
}

/*
 * Sends pictures to a camera batch by batch: one queued task per path, then a closing operation
 * behind them that reports the batch. Each finished task files its result under batch id and path
 * and tells the progress handler. An entry in m_completeHandlers marks a batch as open; the
 * closing operation and a cancel both go through closeBatch, which removes that entry, so
 * whichever comes second finds nothing to do. Queued callbacks hold the uploader weakly, and
 * m_keepAlive carries it through a batch.
 */
#include "features/camera/script/upload/JVDeviceImageEncryptUploader.h"

#include <algorithm>

#include "platform/foundation/NSUUID.h"

namespace {

// Replaces the result in place when the path already has one, so the list keeps its order and its
// size counts distinct paths: results for a, b, a leave two entries, with a still first.
template <typename Result>
void setResult(JVDeviceImageEncryptUploader::Results<Result>& results, const std::string& path, Result result)
{
    auto same = std::find_if(results.begin(), results.end(), [&](const auto& entry) { return entry.first == path; });
    if (same != results.end())
        same->second = std::move(result);
    else
        results.push_back({ path, std::move(result) });
}

} // namespace

std::shared_ptr<JVDeviceImageEncryptUploader> JVDeviceImageEncryptUploader::make(std::vector<std::string> allowedFolders)
{
    // The constructor is private, so make_shared cannot reach it. The empty handler is set here
    // because a weak pointer needs a shared one that already owns the object.
    std::shared_ptr<JVDeviceImageEncryptUploader> uploader(new JVDeviceImageEncryptUploader(std::move(allowedFolders)));
    std::weak_ptr<JVDeviceImageEncryptUploader> weak = uploader;
    uploader->m_uploadQueue->setEmptyHandler([weak] {
        // Let go once nothing is on its way; callers hold their own reference.
        if (auto self = weak.lock())
            auto last = std::move(self->m_keepAlive);
    });
    return uploader;
}

JVDeviceImageEncryptUploader::JVDeviceImageEncryptUploader(std::vector<std::string> allowedFolders)
    : m_allowed(std::move(allowedFolders))
    , m_uploadQueue(std::make_shared<JVDeviceImageEncryptUploadQueue>(kQueueName))
{
}

std::optional<std::string> JVDeviceImageEncryptUploader::batchUploadImages(const std::vector<std::string>& paths,
    const std::string& devId, Progress progress, Complete complete)
{
    if (paths.empty() || devId.empty()) {
        // A refused batch is answered before the call returns: progress with the error, then
        // complete with zero counts, both under an empty batch id, and no handler is stored.
        NSError error = NSError::errorWithDomain(JVDeviceImageEncryptUploadErrorDomain, kBadInput, "");
        if (progress)
            progress("", 0, 0, "", std::nullopt, error);
        if (complete)
            complete("", 0, 0, false, Value(), {});
        return std::nullopt;
    }
    std::string batchId = NSUUID().UUIDString();
    if (progress)
        m_progressHandlers[batchId] = std::move(progress);
    // Stored even when the caller passed no completion handler, because the entry's presence is
    // what keeps the batch open.
    m_completeHandlers[batchId] = std::move(complete);
    // Pictures on their way still reach the camera when their panel goes.
    m_keepAlive = shared_from_this();
    std::weak_ptr<JVDeviceImageEncryptUploader> weak = weak_from_this();
    for (const auto& path : paths) {
        auto task = JVDeviceImageEncryptUploadTask::taskWithDeviceId_imagePath_batchTaskId_completeBlock(devId, path,
            batchId, [weak, batchId, path](const std::optional<std::string>& fileId, const std::optional<NSError>& error) {
                if (auto self = weak.lock())
                    self->taskCompleted(batchId, path, fileId, error);
            });
        task->allowedFolders = m_allowed;
        m_uploadQueue->addOperation(task);
    }
    // Queued behind the batch's pictures, so it finds their results in place. The count is copied
    // because paths belongs to the caller.
    m_uploadQueue->addOperation([weak, batchId, count = paths.size()] {
        if (auto self = weak.lock(); self && self->isBatchOpen(batchId))
            self->closeBatch(batchId, count, false);
    });
    return batchId;
}

void JVDeviceImageEncryptUploader::taskCompleted(const std::string& batchId, const std::string& path,
    const std::optional<std::string>& fileId, const std::optional<NSError>& error)
{
    // Made on first use, so a batch whose every picture came to nothing
    // still has its (empty) entries.
    auto& uploaded = m_uploaded[batchId];
    auto& failed = m_failed[batchId];
    if (error)
        setResult(failed, path, *error);
    else if (fileId && !fileId->empty())
        setResult(uploaded, path, *fileId);
    auto progress = m_progressHandlers.find(batchId);
    if (progress == m_progressHandlers.end())
        return;
    // A copy: the handler may cancel the batch, which lets go of it.
    Progress report = progress->second;
    report(batchId, unsigned(uploaded.size()), unsigned(failed.size()), path, fileId, error);
}

void JVDeviceImageEncryptUploader::closeBatch(const std::string& batchId, std::size_t pathCount, bool canceled)
{
    auto handler = m_completeHandlers.find(batchId);
    if (handler == m_completeHandlers.end())
        return;
    // Taken out before the call, so a handler that cancels this same batch finds it closed and is
    // not called twice.
    Complete complete = std::move(handler->second);
    m_completeHandlers.erase(handler);
    m_progressHandlers.erase(batchId);
    const auto& uploaded = m_uploaded[batchId];
    auto failed = m_failed[batchId];
    Value uploadedImages = Value::array();
    for (const auto& [path, fileId] : uploaded)
        uploadedImages.append(Value::dict({ { "imagePath", path }, { "fileId", fileId } }));
    // Paths a, a, b that all upload give up 2 and down 0 against a pathCount of 3, so the batch is
    // reported as cancelled.
    unsigned up = unsigned(uploaded.size()), down = unsigned(failed.size());
    // Fewer results than paths: a path twice, or a picture that came to nothing.
    bool short_ = up + down != pathCount;
    if (complete)
        complete(batchId, up, down, canceled || short_, uploadedImages, failed);
}

// Marks the batch's tasks first, then reports the results gathered so far at once, without waiting
// for a running task to stop. An unknown or already closed id reaches no handler.
void JVDeviceImageEncryptUploader::cancelBatchTask(const std::string& batchId)
{
    for (const auto& task : m_uploadQueue->tasks())
        if (task->batchTaskId == batchId)
            task->cancel();
    // The count matters not: a cancelled batch ends as cancelled.
    if (isBatchOpen(batchId))
        closeBatch(batchId, 0, true);
}

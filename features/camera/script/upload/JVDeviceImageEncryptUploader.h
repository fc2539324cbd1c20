#pragma once
// JVDeviceImageEncryptUploader: sends batches of pictures to a camera, one
// JVDeviceImageEncryptUploadTask per picture on its `uploadQueue`
// (docs/protocols.md 65.7): progress after each picture, one completion per
// batch (at its end, or at once on cancel). The slot's key and object name
// never go to storage, only files inside the allowed folders are read
// (1002), every stage's wait is bounded on the platform clock (1003), and
// pictures go one at a time, in order, without blocking any thread.
//
//   auto uploader = JVDeviceImageEncryptUploader::make({ album.photoDirectoryPath() });
//   auto batch = uploader->batchUploadImages(paths, devId, onProgress, onComplete);
//
// Results are kept by path in `uploaded` and `failed` for the uploader's
// life: a path given twice runs twice and counts once, so that batch ends
// as cancelled. A picture that ends with neither a file id nor an error
// counts as neither, and its batch ends as cancelled too. A batch is open
// while `completeHandlers` holds its entry; a cancelled batch's own
// completion later finds it closed. The uploader keeps itself alive while
// its queue has work: pictures still go when the panel that asked has gone.
//
// Thread-safety: main thread; handlers run there. Only the main thread
// touches the bookkeeping, so it needs no locks.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/camera/script/upload/JVDeviceImageEncryptUploadQueue.h"
#include "features/camera/script/upload/JVDeviceImageEncryptUploadTask.h"

class JVDeviceImageEncryptUploader : public std::enable_shared_from_this<JVDeviceImageEncryptUploader> {
public:
    static constexpr long kBadInput = JVDeviceImageEncryptUploadTask::kBadInput;
    static constexpr long kNotAllowed = JVDeviceImageEncryptUploadTask::kNotAllowed;
    static constexpr long kTimedOut = JVDeviceImageEncryptUploadTask::kTimedOut;
    static constexpr double kStageTimeoutSeconds = JVDeviceImageEncryptUploadTask::kStageTimeoutSeconds;
    static constexpr const char* kQueueName = "JVDeviceImageEncryptUploader.uploadQueue";

    using Progress = std::function<void(const std::string& batchId, unsigned uploaded, unsigned failed,
        const std::string& path, const std::optional<std::string>& fileId, const std::optional<NSError>& error)>;
    // uploadedImages: [{"imagePath", "fileId"}]; failedImages: [{"imagePath", "error"}].
    using Complete = std::function<void(const std::string& batchId, unsigned uploaded, unsigned failed, bool canceled,
        const Value& uploadedImages, const std::vector<std::pair<std::string, NSError>>& failedImages)>;
    // Image path → result, in the order the paths first had one.
    template <typename Result>
    using Results = std::vector<std::pair<std::string, Result>>;

    static std::shared_ptr<JVDeviceImageEncryptUploader> make(std::vector<std::string> allowedFolders);

    // The batch id, or nothing (both handlers told 1001) for no paths or no device.
    std::optional<std::string> batchUploadImages(const std::vector<std::string>& paths, const std::string& devId,
        Progress progress, Complete complete);
    void cancelBatchTask(const std::string& batchId);

    const std::shared_ptr<JVDeviceImageEncryptUploadQueue>& uploadQueue() const { return m_uploadQueue; }
    // Batch id → path → file id / error, kept for the uploader's life.
    const std::map<std::string, Results<std::string>>& uploaded() const { return m_uploaded; }
    const std::map<std::string, Results<NSError>>& failed() const { return m_failed; }
    // Batch id → its handlers, while the batch is open.
    const std::map<std::string, Progress>& progressHandlers() const { return m_progressHandlers; }
    const std::map<std::string, Complete>& completeHandlers() const { return m_completeHandlers; }
    bool isBatchOpen(const std::string& batchId) const { return m_completeHandlers.contains(batchId); }

private:
    explicit JVDeviceImageEncryptUploader(std::vector<std::string> allowedFolders);
    void taskCompleted(const std::string& batchId, const std::string& path, const std::optional<std::string>& fileId,
        const std::optional<NSError>& error);
    // Tells the open batch's completion handler and closes the batch.
    void closeBatch(const std::string& batchId, std::size_t pathCount, bool canceled);

    std::vector<std::string> m_allowed;
    std::shared_ptr<JVDeviceImageEncryptUploadQueue> m_uploadQueue;
    std::map<std::string, Results<std::string>> m_uploaded;
    std::map<std::string, Results<NSError>> m_failed;
    std::map<std::string, Progress> m_progressHandlers;
    std::map<std::string, Complete> m_completeHandlers;
    // Itself while the queue has work.
    std::shared_ptr<JVDeviceImageEncryptUploader> m_keepAlive;
};

#pragma once
// JVDeviceImageEncryptUploader: sends a batch of pictures to a camera
// (docs/protocols.md 65.7). Per picture: ask the cloud for an upload slot
// ("jarvo.m.photo.file.path"), seal the file in the camera picture format
// under the slot's key (cut or zero-filled to 16 bytes: AES-128, the rule
// the camera reads by), PUT it to the slot's address with its content type
// only — the key and the object name never go to storage — and record it
// ("jarvo.m.photo.file.add") for its file id. Progress after each picture,
// one completion per batch (at its end, or at once on cancel). Results are
// kept by path: a path given twice runs twice and counts once, so that
// batch ends as cancelled. An open batch keeps the uploader alive: its
// pictures still go when the panel that asked has gone.
//
//   auto uploader = JVDeviceImageEncryptUploader::make({ album.photoDirectoryPath() });
//   auto batch = uploader->batchUploadImages(paths, devId, onProgress, onComplete);
//
// Only files inside the allowed folders (the album, the picker's folder)
// are read; any other path fails with 1002 and is never opened. Every
// wait is bounded: a stage without an answer in 12 s of the platform clock
// (below the SDK session's idle limit, so the failure names itself)
// fails with 1003. Pictures go one at a time, in order, without blocking
// any thread; reading and sealing a file run on a global queue.
//
// Thread-safety: main thread; handlers run there. The global queue's work
// gets its own bytes and touches no task field.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

inline constexpr const char* JVDeviceImageEncryptUploadErrorDomain = "JVDeviceImageEncryptUploadErrorDomain";

// One picture of a batch on its way: what each stage found, in order.
struct JVDeviceImageEncryptUploadTask {
    std::string batchTaskId;
    std::string deviceId;
    std::string imagePath;
    Bytes rawImageData;
    std::string cloudStoreUrl;
    Value cloudStoreHeaders;
    std::string encryptKey;
    Bytes encryptedData;
    std::optional<std::string> fileId;
    std::optional<NSError> error;
    // Set once the task has ended; a late answer for it is dropped.
    bool answered { false };
    std::uint64_t stage { 0 };
};

class JVDeviceImageEncryptUploader : public std::enable_shared_from_this<JVDeviceImageEncryptUploader> {
public:
    static constexpr long kBadInput = 1001;
    static constexpr long kNotAllowed = 1002;
    static constexpr long kTimedOut = 1003;
    static constexpr double kStageTimeoutSeconds = 12;

    using Progress = std::function<void(const std::string& batchId, unsigned uploaded, unsigned failed,
        const std::string& path, const std::optional<std::string>& fileId, const std::optional<NSError>& error)>;
    // uploadedImages: [{"imagePath", "fileId"}]; failedImages: [{"imagePath", "error"}].
    using Complete = std::function<void(const std::string& batchId, unsigned uploaded, unsigned failed, bool canceled,
        const Value& uploadedImages, const std::vector<std::pair<std::string, NSError>>& failedImages)>;

    static std::shared_ptr<JVDeviceImageEncryptUploader> make(std::vector<std::string> allowedFolders);

    // The batch id, or nothing (both handlers told 1001) for no paths or no device.
    std::optional<std::string> batchUploadImages(const std::vector<std::string>& paths, const std::string& devId,
        Progress progress, Complete complete);
    void cancelBatchTask(const std::string& batchId);

    // A key text's bytes as they stand (no hexadecimal decoding); none for "".
    static std::optional<Bytes> convertHexStrToData(const std::string& text);
    // The 16 key bytes of a slot's key text: cut after 16, zero-filled below.
    static std::string keyOfText(const std::string& text);
    // Whether `path` names a file inside one of the folders (no way out by "..").
    static bool isInside(const std::string& path, const std::vector<std::string>& folders);

private:
    struct Batch {
        std::vector<std::string> paths;
        std::string devId;
        std::size_t next { 0 };
        std::map<std::string, std::string> uploaded;
        std::vector<std::pair<std::string, NSError>> failed;
        Progress progress;
        Complete complete;
        bool open { true };
    };
    explicit JVDeviceImageEncryptUploader(std::vector<std::string> allowedFolders);
    void runNext(const std::string& batchId);
    using Task = JVDeviceImageEncryptUploadTask;
    // The four stages of a picture, each handing on to the next.
    void addStageRequireUploadedPathBlock(std::shared_ptr<Task> task);
    void addStageEncryptImageBlock(std::shared_ptr<Task> task, std::uint64_t stage);
    void addStageUploadedEncryptDataBlock(std::shared_ptr<Task> task);
    void addStageSaveEncryptFileBlock(std::shared_ptr<Task> task);
    void finishTask(const std::shared_ptr<Task>& task, std::optional<std::string> fileId, std::optional<NSError> error);
    // Arms the stage's time limit; the returned stage number must still be
    // the task's when the answer comes.
    std::uint64_t arm(const std::shared_ptr<Task>& task);
    bool current(const std::shared_ptr<Task>& task, std::uint64_t stage) const;
    void completeBatch(const std::string& batchId, bool canceled);

    std::vector<std::string> m_allowed;
    std::map<std::string, Batch> m_batches;
    // Itself while a batch is open.
    std::shared_ptr<JVDeviceImageEncryptUploader> m_keepAlive;
};

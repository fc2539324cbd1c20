#pragma once
// JVDeviceImageEncryptUploadTask: one picture of a batch on its way to a
// camera (docs/protocols.md 65.7), in four stages run in order, each only
// after the one before answered true: an upload slot for the file
// ("jarvo.m.photo.file.path"), the file sealed under the slot's key, the
// sealed file PUT to the slot's address, the file recorded for its id
// ("jarvo.m.photo.file.add"). Then, however it went, the complete block
// runs once with the file id and the error.
//
//   auto task = JVDeviceImageEncryptUploadTask::taskWithDeviceId_imagePath_batchTaskId_completeBlock(
//       devId, path, batchId, [](auto fileId, auto error) { ... });
//   task->allowedFolders = { album };
//   task->start();
//
// A stage answers through a continuation rather than by blocking its
// thread on the answer: nothing here waits on a thread. Each stage holds
// the task weakly, asks first whether the task was cancelled (then it does
// nothing and answers false), and is bounded by kStageTimeoutSeconds of
// the platform clock (1003). Only files inside `allowedFolders` are read
// (1002 otherwise, the file never opened).
//
// Thread-safety: main thread. Reading and sealing run on a global queue
// with their own bytes; only the main queue touches the task's fields.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

inline constexpr const char* JVDeviceImageEncryptUploadErrorDomain = "JVDeviceImageEncryptUploadErrorDomain";

class JVDeviceImageEncryptUploadTask : public std::enable_shared_from_this<JVDeviceImageEncryptUploadTask> {
public:
    static constexpr long kBadInput = 1001;
    static constexpr long kNotAllowed = 1002;
    static constexpr long kTimedOut = 1003;
    // Below the SDK session's idle limit, so the failure names itself.
    static constexpr double kStageTimeoutSeconds = 12;

    using CompleteBlock = std::function<void(const std::optional<std::string>& fileId, const std::optional<NSError>& error)>;
    // Whether the next stage may run.
    using StageAnswer = std::function<void(bool next)>;
    using Stage = std::function<void(StageAnswer answer)>;

    static std::shared_ptr<JVDeviceImageEncryptUploadTask> taskWithDeviceId_imagePath_batchTaskId_completeBlock(
        std::string deviceId, std::string imagePath, std::string batchTaskId, CompleteBlock completeBlock);

    // The one execution: the four stages, then the complete block, then
    // `finished` (the queue's). A task runs once; a cancelled one never starts.
    void start(std::function<void()> finished = {});
    // A waiting task never runs; a running one stops at its next stage.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    bool isExecuting() const { return m_started && !m_done; }
    bool isFinished() const { return m_done; }

    // Each builds one stage; none runs anything by itself.
    Stage addStageRequireUploadedPathBlock();
    Stage addStageEncryptImageBlock();
    Stage addStageUploadedEncryptDataBlock();
    Stage addStageSaveEncryptFileBlock();

    // A key text's bytes as they stand (no hexadecimal decoding); none for "".
    static std::optional<Bytes> convertHexStrToData(const std::string& text);
    // The 16 key bytes of a slot's key text: cut after 16, zero-filled below.
    static std::string keyOfText(const std::string& text);

    std::string batchTaskId;
    std::string deviceId;
    std::string imagePath;
    Bytes rawImageData;
    std::string cloudStoreUrl;
    Value cloudStoreHeaders;
    std::optional<std::string> fileId;
    std::optional<NSError> error;
    std::string encryptKey;
    Bytes encryptedData;
    // The folders whose files may leave the phone; none by default.
    std::vector<std::string> allowedFolders;

private:
    class StageWait;
    JVDeviceImageEncryptUploadTask() = default;
    // The stage's one answer, from its work or else from its time limit.
    StageWait bounded(StageAnswer answer);
    void runStage(std::shared_ptr<std::vector<Stage>> stages, std::size_t index);
    void finish();

    CompleteBlock m_completeBlock;
    std::function<void()> m_finished;
    bool m_cancelled { false };
    bool m_started { false };
    bool m_done { false };
};

#include "features/camera/script/upload/JVDeviceImageEncryptUploadTask.h"

#include <utility>

#include "features/panel/bridges/JVRCTPublicManager.h"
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

// The file id of a record answer: a text, or a number as its decimal
// text; anything else (or "") is no id, and no error either.
std::optional<std::string> fileIdOf(const Value& result)
{
    if (result.isString() && !result.stringValue().empty())
        return result.stringValue();
    if (result.isInteger())
        return std::to_string(result.intValue());
    return std::nullopt;
}

} // namespace

// Answered once: a late answer after the time limit (or the other way
// round) finds the wait over and changes nothing.
class JVDeviceImageEncryptUploadTask::StageWait {
public:
    explicit StageWait(StageAnswer answer)
        : m_answer(std::make_shared<StageAnswer>(std::move(answer)))
    {
    }
    bool waiting() const { return *m_answer != nullptr; }
    void answer(bool next) const
    {
        if (auto answer = std::exchange(*m_answer, nullptr))
            answer(next);
    }

private:
    std::shared_ptr<StageAnswer> m_answer;
};

std::shared_ptr<JVDeviceImageEncryptUploadTask> JVDeviceImageEncryptUploadTask::taskWithDeviceId_imagePath_batchTaskId_completeBlock(std::string deviceId,
    std::string imagePath, std::string batchTaskId, CompleteBlock completeBlock)
{
    std::shared_ptr<JVDeviceImageEncryptUploadTask> task(new JVDeviceImageEncryptUploadTask());
    task->deviceId = std::move(deviceId);
    task->imagePath = std::move(imagePath);
    task->batchTaskId = std::move(batchTaskId);
    task->m_completeBlock = std::move(completeBlock);
    return task;
}

std::optional<Bytes> JVDeviceImageEncryptUploadTask::convertHexStrToData(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    return Bytes(text.begin(), text.end());
}

std::string JVDeviceImageEncryptUploadTask::keyOfText(const std::string& text)
{
    Bytes bytes = convertHexStrToData(text).value_or(Bytes());
    bytes.resize(16, 0);
    return std::string(bytes.begin(), bytes.end());
}

void JVDeviceImageEncryptUploadTask::start(std::function<void()> finished)
{
    // A task runs once; one cancelled while it waited finishes unrun.
    if (m_started || m_cancelled) {
        if (finished)
            finished();
        return;
    }
    m_started = true;
    m_finished = std::move(finished);
    auto stages = std::make_shared<std::vector<Stage>>(std::vector<Stage> { addStageRequireUploadedPathBlock(),
        addStageEncryptImageBlock(), addStageUploadedEncryptDataBlock(), addStageSaveEncryptFileBlock() });
    runStage(stages, 0);
}

void JVDeviceImageEncryptUploadTask::runStage(std::shared_ptr<std::vector<Stage>> stages, std::size_t index)
{
    if (index == stages->size())
        return finish();
    std::weak_ptr<JVDeviceImageEncryptUploadTask> weak = weak_from_this();
    (*stages)[index]([weak, stages, index](bool next) {
        auto task = weak.lock();
        if (!task)
            return;
        if (next)
            task->runStage(stages, index + 1);
        else
            task->finish();
    });
}

void JVDeviceImageEncryptUploadTask::finish()
{
    m_done = true;
    // Taken first: the complete block is called once, whatever it does.
    auto complete = std::exchange(m_completeBlock, nullptr);
    auto finished = std::exchange(m_finished, nullptr);
    auto keep = shared_from_this();
    if (complete)
        complete(fileId, error);
    if (finished)
        finished();
}

JVDeviceImageEncryptUploadTask::StageWait JVDeviceImageEncryptUploadTask::bounded(StageAnswer answer)
{
    StageWait wait(std::move(answer));
    std::weak_ptr<JVDeviceImageEncryptUploadTask> weak = weak_from_this();
    DispatchQueue::main()->after(kStageTimeoutSeconds, [weak, wait] {
        if (!wait.waiting())
            return;
        if (auto task = weak.lock())
            task->error = uploadError(kTimedOut);
        wait.answer(false);
    });
    return wait;
}

JVDeviceImageEncryptUploadTask::Stage JVDeviceImageEncryptUploadTask::addStageRequireUploadedPathBlock()
{
    std::weak_ptr<JVDeviceImageEncryptUploadTask> weak = weak_from_this();
    return [weak](StageAnswer answer) {
        auto task = weak.lock();
        if (!task || task->isCancelled())
            return answer(false);
        // Only the album's and the picker's files leave the phone.
        if (!JVRCTPublicManager::isInsideFolders(task->imagePath, task->allowedFolders)) {
            task->error = uploadError(kNotAllowed);
            return answer(false);
        }
        StageWait wait = task->bounded(std::move(answer));
        // Pictures are megabytes: read them off the main queue.
        DispatchQueue::global()->async([weak, wait, path = task->imagePath] {
            auto raw = NSFileManager::defaultManager()->contentsAtPath(path);
            DispatchQueue::main()->async([weak, wait, raw = std::move(raw)]() mutable {
                auto task = weak.lock();
                if (!task || !wait.waiting())
                    return wait.answer(false);
                if (!raw) {
                    task->error = NSError::errorWithDomain(NSFileManager::kErrorDomain,
                        NSFileManager::kFileNoSuchFileError, "cannot read the picture");
                    return wait.answer(false);
                }
                task->rawImageData = std::move(*raw);
                auto request = std::make_shared<JarvoSmartRequest>();
                request->requestWithApiName("jarvo.m.photo.file.path",
                    Value::dict({ { "devId", task->deviceId }, { "fileName", NSUUID().UUIDString() },
                        { "size", std::int64_t(task->rawImageData.size()) }, { "contentType", "image" } }),
                    "1.0",
                    [weak, wait, request](const Value& result) {
                        auto task = weak.lock();
                        if (!task || !wait.waiting())
                            return wait.answer(false);
                        Value answer = dictionaryOf(result);
                        task->cloudStoreUrl = answer["url"].stringValue();
                        task->cloudStoreHeaders = answer["headers"].isDictionary() ? answer["headers"] : Value::dict();
                        task->encryptKey = task->cloudStoreHeaders["localKey"].stringValue();
                        // A slot without an address or a key cannot be sealed for.
                        if (task->cloudStoreUrl.empty() || task->encryptKey.empty())
                            task->error = uploadError(kBadInput);
                        wait.answer(!task->error);
                    },
                    [weak, wait, request](const NSError& error) {
                        if (auto task = weak.lock(); task && wait.waiting())
                            task->error = error;
                        wait.answer(false);
                    });
            });
        });
    };
}

JVDeviceImageEncryptUploadTask::Stage JVDeviceImageEncryptUploadTask::addStageEncryptImageBlock()
{
    std::weak_ptr<JVDeviceImageEncryptUploadTask> weak = weak_from_this();
    return [weak](StageAnswer answer) {
        auto task = weak.lock();
        if (!task || task->isCancelled())
            return answer(false);
        StageWait wait = task->bounded(std::move(answer));
        std::string key = keyOfText(task->encryptKey);
        // The bytes travel with the work: nothing the main queue holds is read there.
        DispatchQueue::global()->async([weak, wait, key, raw = task->rawImageData] {
            auto sealed = JVImageAESCoder::encryptData_encryptKey(raw, key);
            DispatchQueue::main()->async([weak, wait, sealed = std::move(sealed)]() mutable {
                auto task = weak.lock();
                if (!task || !wait.waiting())
                    return wait.answer(false);
                if (!sealed) {
                    task->error = sealed.error();
                    return wait.answer(false);
                }
                task->encryptedData = std::move(*sealed);
                wait.answer(true);
            });
        });
    };
}

JVDeviceImageEncryptUploadTask::Stage JVDeviceImageEncryptUploadTask::addStageUploadedEncryptDataBlock()
{
    std::weak_ptr<JVDeviceImageEncryptUploadTask> weak = weak_from_this();
    return [weak](StageAnswer answer) {
        auto task = weak.lock();
        if (!task || task->isCancelled())
            return answer(false);
        auto environment = JVApiEnvironment::current();
        if (!environment) {
            task->error = uploadError(kBadInput);
            return answer(false);
        }
        StageWait wait = task->bounded(std::move(answer));
        auto request = std::make_shared<NSMutableURLRequest>(task->cloudStoreUrl);
        request->setHTTPMethod("PUT");
        // Storage gets the file and its type; the key and the object name stay here.
        std::string contentType = task->cloudStoreHeaders["Content-Type"].stringValue();
        request->setValue(contentType.empty() ? "application/octet-stream" : contentType, "Content-Type");
        // The stage's own limit comes first and names the failure.
        request->setTimeoutInterval(kStageTimeoutSeconds + 5);
        auto session = NSURLSession::sessionWithConfiguration(environment->sessionConfiguration());
        session
            ->uploadTaskWithRequest_fromData_completionHandler(request, task->encryptedData,
                [weak, wait, session](const Bytes&, const std::shared_ptr<NSURLResponse>& response,
                    const std::optional<NSError>& error) {
                    DispatchQueue::main()->async([weak, wait, response, error] {
                        auto task = weak.lock();
                        if (!task || !wait.waiting())
                            return wait.answer(false);
                        if (error) {
                            task->error = *error;
                        } else {
                            auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                            int status = http ? http->statusCode() : 0;
                            if (status < 200 || status > 299)
                                task->error = uploadError(status);
                        }
                        wait.answer(!task->error);
                    });
                })
            ->resume();
    };
}

JVDeviceImageEncryptUploadTask::Stage JVDeviceImageEncryptUploadTask::addStageSaveEncryptFileBlock()
{
    std::weak_ptr<JVDeviceImageEncryptUploadTask> weak = weak_from_this();
    return [weak](StageAnswer answer) {
        auto task = weak.lock();
        if (!task || task->isCancelled())
            return answer(false);
        StageWait wait = task->bounded(std::move(answer));
        auto request = std::make_shared<JarvoSmartRequest>();
        request->requestWithApiName("jarvo.m.photo.file.add",
            Value::dict({ { "devId", task->deviceId },
                { "cloudKey", task->cloudStoreHeaders["cloudKey"].stringValue() }, { "localKey", task->encryptKey },
                { "size", std::int64_t(task->encryptedData.size()) } }),
            "1.0",
            [weak, wait, request](const Value& result) {
                auto task = weak.lock();
                if (!task || !wait.waiting())
                    return wait.answer(false);
                task->fileId = fileIdOf(result);
                wait.answer(true);
            },
            [weak, wait, request](const NSError& error) {
                if (auto task = weak.lock(); task && wait.waiting())
                    task->error = error;
                wait.answer(false);
            });
    };
}

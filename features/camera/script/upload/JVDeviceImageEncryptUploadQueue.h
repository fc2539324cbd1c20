#pragma once
// JVDeviceImageEncryptUploadQueue: the picture uploader's named queue of
// operations (upload tasks and each batch's completion after its tasks),
// run one after another in the order added: one picture at a time, so a
// batch's pictures go and report in order and a camera gets one upload
// at a time. A task cancelled while it waits is passed over unrun.
//
//   auto queue = std::make_shared<JVDeviceImageEncryptUploadQueue>("uploads");
//   queue->addOperation(task);
//   queue->addOperation([] { ... });   // after the task has finished
//
// Thread-safety: main thread; operations start on a later turn of the
// main queue, never inside addOperation.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/camera/script/upload/JVDeviceImageEncryptUploadTask.h"

class JVDeviceImageEncryptUploadQueue : public std::enable_shared_from_this<JVDeviceImageEncryptUploadQueue> {
public:
    explicit JVDeviceImageEncryptUploadQueue(std::string name)
        : m_name(std::move(name))
    {
    }
    const std::string& name() const { return m_name; }

    void addOperation(std::shared_ptr<JVDeviceImageEncryptUploadTask> task);
    void addOperation(std::function<void()> block);
    // The tasks waiting and the one running, in order.
    std::vector<std::shared_ptr<JVDeviceImageEncryptUploadTask>> tasks() const;
    // Operations not yet finished, the running one included.
    std::size_t operationCount() const { return m_waiting.size() + (m_running ? 1 : 0); }
    // Told each time the last operation has finished.
    void setEmptyHandler(std::function<void()> handler) { m_emptyHandler = std::move(handler); }

private:
    struct Operation {
        std::shared_ptr<JVDeviceImageEncryptUploadTask> task;
        std::function<void()> block;
    };
    void add(Operation operation);
    void scheduleNext();
    void runNext();

    std::string m_name;
    std::deque<Operation> m_waiting;
    bool m_running { false };
    std::shared_ptr<JVDeviceImageEncryptUploadTask> m_runningTask;
    bool m_scheduled { false };
    std::function<void()> m_emptyHandler;
};

#include "features/camera/script/upload/JVDeviceImageEncryptUploadQueue.h"

#include "platform/foundation/Dispatch.h"

void JVDeviceImageEncryptUploadQueue::addOperation(std::shared_ptr<JVDeviceImageEncryptUploadTask> task)
{
    add({ std::move(task), nullptr });
}

void JVDeviceImageEncryptUploadQueue::addOperation(std::function<void()> block)
{
    add({ nullptr, std::move(block) });
}

std::vector<std::shared_ptr<JVDeviceImageEncryptUploadTask>> JVDeviceImageEncryptUploadQueue::tasks() const
{
    std::vector<std::shared_ptr<JVDeviceImageEncryptUploadTask>> tasks;
    if (m_runningTask)
        tasks.push_back(m_runningTask);
    for (const auto& operation : m_waiting)
        if (operation.task)
            tasks.push_back(operation.task);
    return tasks;
}

void JVDeviceImageEncryptUploadQueue::add(Operation operation)
{
    m_waiting.push_back(std::move(operation));
    scheduleNext();
}

void JVDeviceImageEncryptUploadQueue::scheduleNext()
{
    if (m_running || m_scheduled || m_waiting.empty())
        return;
    m_scheduled = true;
    // The queue holds itself until its turn: operations end in it.
    DispatchQueue::main()->async([self = shared_from_this()] {
        self->m_scheduled = false;
        self->runNext();
    });
}

void JVDeviceImageEncryptUploadQueue::runNext()
{
    if (m_running || m_waiting.empty())
        return;
    Operation operation = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_running = true;
    std::weak_ptr<JVDeviceImageEncryptUploadQueue> weak = weak_from_this();
    auto finished = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_running = false;
        self->m_runningTask.reset();
        if (self->m_waiting.empty()) {
            if (self->m_emptyHandler)
                self->m_emptyHandler();
        } else {
            self->scheduleNext();
        }
    };
    if (operation.task) {
        m_runningTask = operation.task;
        operation.task->start(finished);
    } else {
        if (operation.block)
            operation.block();
        finished();
    }
}

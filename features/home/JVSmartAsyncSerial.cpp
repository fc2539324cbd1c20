/*
 * Runs queued tasks strictly in turn. doSerialBlock() takes the first task, marks the queue busy
 * and hands over a finish callback; that callback posts to the main queue, clears the mark and
 * calls doSerialBlock() again, until an empty list triggers the completion.
 */
#include "features/home/JVSmartAsyncSerial.h"

#include <atomic>

#include "platform/foundation/Dispatch.h"

std::function<JVSmartAsyncSerial::Self(JVSmartAsyncTask)> JVSmartAsyncSerial::addSerialBlockToNew()
{
    return [](JVSmartAsyncTask task) {
        auto serial = std::make_shared<JVSmartAsyncSerial>();
        return serial->addSerialBlock()(std::move(task));
    };
}

std::function<JVSmartAsyncSerial::Self(JVSmartAsyncTask)> JVSmartAsyncSerial::addSerialBlock()
{
    return [self = shared_from_this()](JVSmartAsyncTask task) {
        std::lock_guard lock(self->m_lock);
        // An empty function is dropped, since calling it later would throw.
        if (task)
            self->m_serialBlocks.push_back(std::move(task));
        return self;
    };
}

std::function<JVSmartAsyncSerial::Self(std::function<void()>)> JVSmartAsyncSerial::setSerialCompleteCallback()
{
    return [self = shared_from_this()](std::function<void()> completion) {
        self->setSerialCompleteCallback(std::move(completion));
        return self;
    };
}

void JVSmartAsyncSerial::setSerialCompleteCallback(std::function<void()> completion)
{
    std::lock_guard lock(m_lock);
    m_serialCompleteCallback = std::move(completion);
}

std::function<void()> JVSmartAsyncSerial::run()
{
    return [self = shared_from_this()] { self->doSerialBlock(); };
}

bool JVSmartAsyncSerial::isDoing() const
{
    std::lock_guard lock(m_lock);
    return m_isDoing;
}

std::size_t JVSmartAsyncSerial::pendingTaskCount() const
{
    std::lock_guard lock(m_lock);
    return m_serialBlocks.size();
}

void JVSmartAsyncSerial::doSerialBlock()
{
    std::lock_guard lock(m_lock);
    // A second run() during a task changes nothing; the running task's finish continues the queue.
    if (m_isDoing)
        return;
    if (m_serialBlocks.empty()) {
        if (m_serialCompleteCallback)
            m_serialCompleteCallback();
        return;
    }
    auto task = std::move(m_serialBlocks.front());
    m_serialBlocks.erase(m_serialBlocks.begin());
    // Set before the task starts, because the task may call run() or its finish callback from
    // inside this call.
    m_isDoing = true;
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Holding self keeps the queue alive for as long as the task keeps its finish callback.
    task([self = shared_from_this(), done] {
        if (done->exchange(true))
            return;
        DispatchQueue::main()->async([self] {
            {
                std::lock_guard lock(self->m_lock);
                // Must be cleared before the next call, which would otherwise return at its busy
                // test and stall the queue.
                self->m_isDoing = false;
            }
            self->doSerialBlock();
        });
    });
}

/*
 * Posts work to the shared pool at this queue's priority, or runs it in place for sync(), marking
 * the thread with a QueueScope that isCurrent() looks for.
 */
#include "platform/foundation/GlobalDispatchQueue.h"

#include "platform/foundation/QueueScope.h"
#include "platform/foundation/WorkerPool.h"

GlobalDispatchQueue::GlobalDispatchQueue(Priority priority, std::string label)
    : m_priority(priority)
    , m_label(std::move(label))
{
}

void GlobalDispatchQueue::async(Task task)
{
    // Calling an empty std::function throws, so an empty task is dropped here.
    if (!task)
        return;
    // Global queues live for the whole process; no reference needed.
    WorkerPool::shared().submit(m_priority, [this, task = std::move(task)] {
        QueueScope scope(this);
        task();
    });
}

void GlobalDispatchQueue::sync(Task task)
{
    if (!task)
        return;
    QueueScope scope(this);
    task();
}

bool GlobalDispatchQueue::isCurrent() const
{
    return QueueScope::contains(this);
}

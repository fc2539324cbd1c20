#include "foundation/tasks/TaskThreadInfo.h"

void TaskThreadInfo::recordIfFirst(const std::string& label)
{
    std::lock_guard lock(m_lock);
    if (m_recorded)
        return;
    m_recorded = true;
    m_runThread = NSThread::currentThread();
    m_name = label;
}

std::shared_ptr<NSThread> TaskThreadInfo::runThread() const
{
    std::lock_guard lock(m_lock);
    return m_runThread.lock();
}

std::string TaskThreadInfo::name() const
{
    std::lock_guard lock(m_lock);
    return m_name;
}

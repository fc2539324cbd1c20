#include "foundation/tasks/NSThread.h"

NSThread::NSThread(bool isMain)
    : m_runLoop(std::make_shared<JVTaskRunLoop>(isMain))
{
    if (isMain)
        m_name = "main";
}

std::shared_ptr<NSThread> NSThread::mainThread()
{
    static auto& main = *new auto(std::make_shared<NSThread>(true));
    return main;
}

bool NSThread::isMainThreadNow()
{
    return DispatchQueue::isMainThread();
}

std::shared_ptr<NSThread> NSThread::currentThread()
{
    if (DispatchQueue::isMainThread())
        return mainThread();
    // Released when the thread ends, so weak references expire with it.
    thread_local std::shared_ptr<NSThread> current = std::make_shared<NSThread>(false);
    return current;
}

std::string NSThread::name() const
{
    std::lock_guard lock(m_nameLock);
    return m_name;
}

void NSThread::setName(std::string name)
{
    std::lock_guard lock(m_nameLock);
    m_name = std::move(name);
}

#include "platform/foundation/WorkerPool.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {
thread_local bool t_isWorker = false;
}

WorkerPool& WorkerPool::shared()
{
    // Leaked on purpose: see the header.
    static WorkerPool* pool = [] {
        auto* p = new WorkerPool();
        std::atexit([] { WorkerPool::shared().shutDown(); });
        return p;
    }();
    return *pool;
}

WorkerPool::WorkerPool()
{
    // Some tasks block (a sync onto the main queue, a socket); a floor of four
    // keeps small machines from running out of threads in ordinary use.
    m_threadCount = std::max<std::size_t>(4, std::thread::hardware_concurrency());
    for (std::size_t i = 0; i < m_threadCount; ++i)
        std::thread([this] { work(); }).detach();
}

bool WorkerPool::isWorkerThread()
{
    return t_isWorker;
}

void WorkerPool::submit(DispatchQueue::Priority priority, Task task)
{
    if (!task)
        return;
    {
        std::lock_guard lock(m_lock);
        m_tasks[std::size_t(priority)].push_back(std::move(task));
    }
    m_ready.notify_one();
}

void WorkerPool::work()
{
    t_isWorker = true;
    std::unique_lock lock(m_lock);
    for (;;) {
        auto queue = std::find_if(m_tasks.begin(), m_tasks.end(), [](const auto& q) { return !q.empty(); });
        if (m_shutDown)
            return;
        if (queue == m_tasks.end()) {
            m_ready.wait(lock);
            continue;
        }
        Task task = std::move(queue->front());
        queue->pop_front();
        lock.unlock();
        task();
        task = nullptr; // captured state goes before the lock is taken again
        lock.lock();
    }
}

void WorkerPool::shutDown()
{
    {
        std::lock_guard lock(m_lock);
        m_shutDown = true;
    }
    m_shutDownFlag = true;
    m_ready.notify_all();
}

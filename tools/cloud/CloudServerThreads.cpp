/*
 * Runs queued tasks on threads made on demand, up to a fixed number. enqueue() adds a task and
 * starts a thread only when the waiting tasks outnumber the idle threads; work() is the loop each
 * thread runs until shutdown() is called and the queue is empty. The queue and the counters change
 * under one lock, so that comparison is exact.
 */
#include "tools/cloud/CloudServerThreads.h"

#include <algorithm>

CloudServerThreads::CloudServerThreads(std::size_t most, std::function<void()> whenFull)
    : m_most(std::max<std::size_t>(most, 1))
    , m_whenFull(std::move(whenFull))
{
}

CloudServerThreads::~CloudServerThreads() { shutdown(); }

void CloudServerThreads::enqueue(std::function<void()> task)
{
    bool full = false;
    {
        std::lock_guard guard(m_lock);
        m_tasks.push_back(std::move(task));
        // Each idle thread takes one waiting task; a task with none left over
        // gets a thread of its own, so a connection the cloud holds open never
        // keeps another from being served.
        if (!m_shutdown && m_tasks.size() > m_idle) {
            if (m_made < m_most) {
                m_threads.emplace_back([this] { work(); });
                ++m_made;
            } else {
                full = true;
            }
        }
        m_wake.notify_one();
    }
    if (full && m_whenFull)
        m_whenFull();
}

void CloudServerThreads::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard guard(m_lock);
        m_shutdown = true;
        // Moved out so that join() runs without the lock the threads need to finish; a second
        // call, as from the destructor, finds nothing to join.
        threads.swap(m_threads);
    }
    m_wake.notify_all();
    for (auto& thread : threads)
        thread.join();
}

std::size_t CloudServerThreads::threadsMade() const
{
    std::lock_guard guard(m_lock);
    return m_made;
}

std::size_t CloudServerThreads::idleThreads() const
{
    std::lock_guard guard(m_lock);
    return m_idle;
}

void CloudServerThreads::work()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return !m_tasks.empty() || m_shutdown; });
        --m_idle;
        // An empty queue here means shutdown; tasks still waiting are run first.
        if (m_tasks.empty())
            return;
        auto task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

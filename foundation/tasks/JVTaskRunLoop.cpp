/*
 * Gives a non-main thread a queue of performs that run() drains one at a time, sleeping on a
 * condition variable in between; for the main thread it forwards to the main queue and NSRunLoop.
 * Ports are not read here: they only count as a reason for run() to keep waiting.
 */
#include "foundation/tasks/JVTaskRunLoop.h"

#include <algorithm>

#include "foundation/tasks/NSThread.h"

std::shared_ptr<JVTaskRunLoop> JVTaskRunLoop::currentRunLoop()
{
    return NSThread::currentThread()->runLoop();
}

void JVTaskRunLoop::perform(Task task)
{
    if (!task)
        return;
    if (m_isMain) {
        DispatchQueue::main()->async(std::move(task));
        return;
    }
    {
        std::lock_guard lock(m_lock);
        m_performs.push_back(std::move(task));
    }
    m_wake.notify_all();
}

void JVTaskRunLoop::performAfter(TimeInterval seconds, Task task)
{
    if (!task)
        return;
    if (m_isMain) {
        DispatchQueue::main()->after(seconds, std::move(task));
        return;
    }
    {
        std::lock_guard lock(m_lock);
        // Counted before the timer is set, so run() does not return false while the perform is on
        // its way.
        ++m_delayedPending;
    }
    DispatchQueue::global()->after(seconds, [self = shared_from_this(), task = std::move(task)]() mutable {
        {
            std::lock_guard lock(self->m_lock);
            // Both changes share one lock, so run() cannot see the perform as neither pending nor
            // queued.
            --self->m_delayedPending;
            self->m_performs.push_back(std::move(task));
        }
        self->m_wake.notify_all();
    });
}

void JVTaskRunLoop::addPort(const std::shared_ptr<NSPort>& port)
{
    if (!port || m_isMain)
        return;
    std::lock_guard lock(m_lock);
    m_ports.push_back(port);
}

void JVTaskRunLoop::removePort(const std::shared_ptr<NSPort>& port)
{
    std::lock_guard lock(m_lock);
    // Removes one entry, so a port added twice must be removed twice.
    if (auto it = std::find(m_ports.begin(), m_ports.end(), port); it != m_ports.end())
        m_ports.erase(it);
}

bool JVTaskRunLoop::run()
{
    if (m_isMain) {
        NSRunLoop::run();
        return true;
    }
    std::unique_lock lock(m_lock);
    for (;;) {
        // Checked before the performs: if the first of three calls stop(), the other two stay
        // queued for the next run().
        if (m_stopRequested) {
            m_stopRequested = false;
            return true;
        }
        if (!m_performs.empty()) {
            {
                // The inner scope destroys the task before the lock is retaken, so the task and
                // its captures may call back into this loop.
                Task task = std::move(m_performs.front());
                m_performs.pop_front();
                lock.unlock();
                task();
            }
            lock.lock();
            continue;
        }
        if (m_ports.empty() && m_delayedPending == 0)
            return false;
        m_wake.wait(lock);
    }
}

void JVTaskRunLoop::stop()
{
    if (m_isMain) {
        NSRunLoop::stop();
        return;
    }
    {
        std::lock_guard lock(m_lock);
        m_stopRequested = true;
    }
    m_wake.notify_all();
}

std::size_t JVTaskRunLoop::pendingCount() const
{
    std::lock_guard lock(m_lock);
    return m_performs.size();
}

/*
 * Passes jobs from callers to one worker thread through a deque under one mutex. A single
 * condition variable signals a new job, a finished one and the stop.
 */
#include "tools/cloud/face/CloudFaceIntakeQueue.h"

#include <chrono>

CloudFaceIntakeQueue::CloudFaceIntakeQueue(Handler handler, std::size_t capacity)
    : m_handler(std::move(handler))
    , m_capacity(capacity)
{
}

CloudFaceIntakeQueue::~CloudFaceIntakeQueue() { stop(); }

bool CloudFaceIntakeQueue::offer(Job job)
{
    std::lock_guard guard(m_lock);
    // The running job has already left the deque, so with capacity 8 nine pictures can be held at
    // once.
    if (m_stopped || m_jobs.size() >= m_capacity)
        return false;
    m_jobs.push_back(std::move(job));
    // The thread starts with the first picture: most clouds never see one.
    if (!m_running) {
        m_running = true;
        m_thread = std::thread([this] { run(); });
    }
    m_changed.notify_all();
    return true;
}

bool CloudFaceIntakeQueue::waitIdle(double seconds)
{
    std::unique_lock guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::duration<double>(seconds),
        [this] { return m_stopped || (m_jobs.empty() && !m_busy); });
}

void CloudFaceIntakeQueue::stop()
{
    {
        std::lock_guard guard(m_lock);
        m_stopped = true;
        m_jobs.clear();
        m_changed.notify_all();
    }
    // Joined without the lock, which run() needs to finish its job.
    if (m_thread.joinable())
        m_thread.join();
}

void CloudFaceIntakeQueue::run()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        m_changed.wait(guard, [this] { return m_stopped || !m_jobs.empty(); });
        if (m_stopped)
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Keeps waitIdle() from taking an empty deque for idle while the handler runs unlocked.
        m_busy = true;
        guard.unlock();
        m_handler(job);
        guard.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

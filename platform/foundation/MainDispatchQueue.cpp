#include "platform/foundation/MainDispatchQueue.h"

#include <algorithm>
#include <chrono>

#include "platform/foundation/QueueScope.h"
#include "platform/foundation/WorkerActivity.h"

std::atomic<std::thread::id> MainDispatchQueue::s_mainThread {};

struct MainDispatchQueueMaker {
    static std::shared_ptr<MainDispatchQueue> make() { return std::shared_ptr<MainDispatchQueue>(new MainDispatchQueue()); }
};

const std::shared_ptr<MainDispatchQueue>& MainDispatchQueue::sharedPointer()
{
    // Leaked on purpose: tasks may be posted while static objects are
    // destroyed at exit.
    static auto* queue = new std::shared_ptr<MainDispatchQueue>(MainDispatchQueueMaker::make());
    return *queue;
}

MainDispatchQueue& MainDispatchQueue::shared()
{
    return *sharedPointer();
}

void MainDispatchQueue::adoptCurrentThread()
{
    s_mainThread.store(std::this_thread::get_id());
}

bool MainDispatchQueue::isMainThread()
{
    return s_mainThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void MainDispatchQueue::async(Task task)
{
    if (!task)
        return;
    {
        std::lock_guard lock(m_lock);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_all();
}

void MainDispatchQueue::sync(Task task)
{
    if (!task)
        return;
    if (isMainThread()) {
        QueueScope scope(this);
        task();
        return;
    }
    struct Done {
        std::mutex lock;
        std::condition_variable signal;
        bool done { false };
        WorkerActivity::Wakeup wakeup;
    };
    auto done = std::make_shared<Done>();
    async([&task, done] {
        task();
        done->wakeup.wake();
        std::lock_guard lock(done->lock);
        done->done = true;
        done->signal.notify_all();
    });
    std::unique_lock lock(done->lock);
    // The main queue's turn is what is waited for, not work of this thread.
    WorkerActivity::Waiting waiting(done->wakeup);
    done->signal.wait(lock, [&] { return done->done; });
}

bool MainDispatchQueue::runOne()
{
    Task task;
    {
        std::lock_guard lock(m_lock);
        if (m_tasks.empty())
            return false;
        task = std::move(m_tasks.front());
        m_tasks.pop_front();
    }
    QueueScope scope(this);
    RunLoopPassObserver observer = passObserver().load(std::memory_order_acquire);
    if (observer)
        observer(true);
    task();
    if (observer)
        observer(false);
    return true;
}

std::atomic<RunLoopPassObserver>& MainDispatchQueue::passObserver()
{
    static std::atomic<RunLoopPassObserver> observer { nullptr };
    return observer;
}

void MainDispatchQueue::run()
{
    if (!isMainThread())
        return;
    for (;;) {
        {
            std::unique_lock lock(m_lock);
            // A stop() that came before run() still ends it: a stop from
            // another thread can never be lost to a race with starting.
            if (m_stop) {
                m_stop = false;
                return;
            }
            if (m_tasks.empty()) {
                m_wake.wait(lock, [&] { return m_stop || !m_tasks.empty(); });
                continue;
            }
        }
        runOne();
    }
}

void MainDispatchQueue::stop()
{
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
}

std::size_t MainDispatchQueue::runUntilIdle()
{
    if (!isMainThread())
        return 0;
    std::size_t count = 0;
    while (runOne())
        ++count;
    return count;
}

std::size_t MainDispatchQueue::runUntilIdleWithin(double boundSeconds)
{
    if (!isMainThread())
        return 0;
    using namespace std::chrono;
    // Real time on purpose, as in runUntil().
    double bound = boundSeconds > 0 ? std::min(boundSeconds, 86400.0) : 0;
    auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(bound));
    std::size_t count = 0;
    while (steady_clock::now() < deadline && runOne())
        ++count;
    return count;
}

bool MainDispatchQueue::runUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    if (!isMainThread())
        return done();
    using namespace std::chrono;
    // Real time on purpose: this bounds how long a test waits for other
    // threads, whatever the installed clock says.
    // Capped at a day so the conversion cannot overflow.
    double timeout = timeoutSeconds > 0 ? std::min(timeoutSeconds, 86400.0) : 0;
    auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(timeout));
    // Threads outside the queues (a library's own thread) cannot wake us;
    // look again at this pace.
    constexpr auto kRecheck = milliseconds(10);

    m_waiters.fetch_add(1);
    bool result = false;
    for (;;) {
        std::uint64_t seen;
        {
            std::lock_guard lock(m_lock);
            seen = m_progress;
        }
        if (done()) {
            result = true;
            break;
        }
        if (runOne())
            continue;
        auto now = steady_clock::now();
        if (now >= deadline)
            break;
        std::unique_lock lock(m_lock);
        m_wake.wait_until(lock, std::min(deadline, now + kRecheck),
            [&] { return !m_tasks.empty() || m_progress != seen; });
    }
    m_waiters.fetch_sub(1);
    return result || done();
}

void MainDispatchQueue::noteProgress()
{
    if (m_waiters.load() == 0)
        return;
    {
        std::lock_guard lock(m_lock);
        ++m_progress;
    }
    m_wake.notify_all();
}

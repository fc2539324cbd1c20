#include "platform/foundation/WorkerPool.h"
#include "platform/foundation/WorkerActivity.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <openssl/crypto.h>

namespace {
thread_local bool t_isWorker = false;
// Submitted and not yet finished (WorkerActivity).
std::atomic<std::size_t> g_inHand { 0 };
}

std::size_t WorkerActivity::tasksInHand() { return g_inHand.load(); }

void WorkerActivity::handOver() { g_inHand.fetch_add(1); }

void WorkerActivity::handedOn() { g_inHand.fetch_sub(1); }

WorkerActivity::Waiting::Waiting()
    : m_counted(t_isWorker)
{
    if (m_counted)
        g_inHand.fetch_sub(1);
}

WorkerActivity::Waiting::Waiting(Wakeup& wakeup)
    : m_counted(false)
    , m_wakeup(t_isWorker ? &wakeup : nullptr)
{
    if (m_wakeup)
        m_wakeup->begin();
}

WorkerActivity::Waiting::~Waiting()
{
    if (m_wakeup)
        m_wakeup->end();
    if (m_counted)
        g_inHand.fetch_add(1);
}

void WorkerActivity::Wakeup::begin()
{
    std::lock_guard guard(m_lock);
    if (!m_uncounted) {
        m_uncounted = true;
        g_inHand.fetch_sub(1);
    }
}

void WorkerActivity::Wakeup::end()
{
    wake();
}

void WorkerActivity::Wakeup::wake()
{
    std::lock_guard guard(m_lock);
    if (m_uncounted) {
        m_uncounted = false;
        g_inHand.fetch_add(1);
    }
}

WorkerPool& WorkerPool::shared()
{
    // Leaked on purpose: see the header.
    static WorkerPool* pool = [] {
        // OpenSSL ends itself at exit too; started first, it ends after the
        // workers have freed their per-thread state.
        OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
        auto* p = new WorkerPool();
        std::atexit([] { WorkerPool::shared().shutDown(0.5); });
        return p;
    }();
    return *pool;
}

WorkerPool::WorkerPool()
{
    // Some tasks block (a sync onto the main queue, a socket); a floor of four
    // keeps small machines from running out of threads in ordinary use.
    m_threadCount = std::max<std::size_t>(4, std::thread::hardware_concurrency());
    m_liveThreads = m_threadCount;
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
    g_inHand.fetch_add(1);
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
        if (m_shutDown) {
            lock.unlock();
            // Tasks use OpenSSL, which keeps per-thread state; free it here
            // rather than leave it to a thread that never ends.
            OPENSSL_thread_stop();
            lock.lock();
            --m_liveThreads;
            m_stopped.notify_all();
            return;
        }
        if (queue == m_tasks.end()) {
            m_ready.wait(lock);
            continue;
        }
        Task task = std::move(queue->front());
        queue->pop_front();
        lock.unlock();
        task();
        task = nullptr; // captured state goes before the lock is taken again
        g_inHand.fetch_sub(1);
        lock.lock();
    }
}

bool WorkerPool::shutDown(double timeoutSeconds, const std::function<void()>& whileWaiting)
{
    {
        std::lock_guard lock(m_lock);
        m_shutDown = true;
    }
    m_shutDownFlag = true;
    m_ready.notify_all();
    // Real time: the manual clock of a test does not move at exit. One
    // worker stuck in a blocking task is not waited for beyond the time-out,
    // so exit never hangs on it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    std::unique_lock lock(m_lock);
    while (m_liveThreads > 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (!whileWaiting) {
            m_stopped.wait_until(lock, deadline, [this] { return m_liveThreads == 0; });
            continue;
        }
        m_stopped.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_liveThreads == 0; });
        lock.unlock();
        whileWaiting();
        lock.lock();
    }
    return true;
}

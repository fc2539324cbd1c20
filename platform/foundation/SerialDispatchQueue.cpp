#include "platform/foundation/SerialDispatchQueue.h"

#include "platform/foundation/QueueScope.h"
#include "platform/foundation/WorkerActivity.h"
#include "platform/foundation/WorkerPool.h"

namespace {
// Tasks one drain runs before it yields its pool thread to other queues.
constexpr int kDrainBatch = 64;
}

void SerialDispatchQueue::Waiter::wake()
{
    wakeup.wake();
    std::lock_guard guard(lock);
    go = true;
    signal.notify_all();
}

void SerialDispatchQueue::Waiter::wait()
{
    std::unique_lock guard(lock);
    signal.wait(guard, [&] { return go; });
}

SerialDispatchQueue::SerialDispatchQueue(std::string label)
    : m_label(std::move(label))
{
}

bool SerialDispatchQueue::isCurrent() const
{
    return QueueScope::contains(this);
}

void SerialDispatchQueue::async(Task task)
{
    if (!task)
        return;
    bool submit;
    {
        std::lock_guard lock(m_lock);
        m_items.push_back({ std::move(task), nullptr });
        submit = requestDrainLocked();
    }
    if (submit)
        submitDrain();
}

void SerialDispatchQueue::sync(Task task)
{
    if (!task)
        return;
    if (isCurrent()) {
        task(); // waiting for our own queue would never end
        return;
    }
    auto waiter = std::make_shared<Waiter>();
    bool owner = false;
    bool steal = false;
    {
        std::lock_guard lock(m_lock);
        if (!m_running && m_items.empty()) {
            m_running = true;
            owner = true;
        } else {
            m_items.push_back({ nullptr, waiter });
            // The drain waits for a pool thread: a pool thread must not wait
            // for one of its own kind, and after exit began none will come.
            if (!m_running && (WorkerPool::isWorkerThread() || WorkerPool::shared().isShutDown())) {
                m_running = true;
                steal = true;
            }
        }
    }
    if (steal && runItems(waiter.get()) == Stop::ReachedOwn)
        owner = true;
    if (!owner) {
        // The queue's own turn counts as work; the caller only waits for it.
        WorkerActivity::Waiting waiting(waiter->wakeup);
        waiter->wait();
    }

    struct Finish {
        SerialDispatchQueue* queue;
        ~Finish() { queue->finishOwnedTurn(); }
    } finish { this };
    QueueScope scope(this);
    task();
}

bool SerialDispatchQueue::requestDrainLocked()
{
    if (m_running || m_drainQueued || m_items.empty())
        return false;
    m_drainQueued = true;
    return true;
}

void SerialDispatchQueue::submitDrain()
{
    // The pending drain keeps the queue alive until its tasks have run.
    WorkerPool::shared().submit(Priority::Default,
        [self = std::static_pointer_cast<SerialDispatchQueue>(shared_from_this())] { self->drainFromPool(); });
}

void SerialDispatchQueue::drainFromPool()
{
    {
        std::lock_guard lock(m_lock);
        m_drainQueued = false;
        if (m_running)
            return; // a sync() caller took the queue; it drains again when done
        m_running = true;
    }
    runItems(nullptr);
}

// Runs tasks while this thread owns the queue, until the queue is empty, a
// sync() caller's turn comes (`own` is the caller's when it is this thread),
// or, for a pool drain, the batch is used up.
SerialDispatchQueue::Stop SerialDispatchQueue::runItems(const Waiter* own)
{
    for (int ran = 0;; ++ran) {
        Item item;
        bool submit = false;
        {
            std::lock_guard lock(m_lock);
            if (m_items.empty()) {
                m_running = false;
                return Stop::Released;
            }
            if (!own && ran >= kDrainBatch) {
                m_running = false;
                submit = requestDrainLocked();
            } else {
                item = std::move(m_items.front());
                m_items.pop_front();
            }
        }
        if (submit) {
            submitDrain();
            return Stop::Released;
        }
        if (item.waiter) {
            if (item.waiter.get() == own)
                return Stop::ReachedOwn;
            item.waiter->wake(); // the queue passes to that caller
            return Stop::HandedOff;
        }
        QueueScope scope(this);
        item.task();
    }
}

void SerialDispatchQueue::finishOwnedTurn()
{
    std::shared_ptr<Waiter> next;
    bool submit = false;
    {
        std::lock_guard lock(m_lock);
        if (!m_items.empty() && m_items.front().waiter) {
            next = std::move(m_items.front().waiter);
            m_items.pop_front();
        } else {
            m_running = false;
            submit = requestDrainLocked();
        }
    }
    if (next)
        next->wake();
    else if (submit)
        submitDrain();
}

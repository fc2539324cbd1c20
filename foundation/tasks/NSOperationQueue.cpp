#include "foundation/tasks/NSOperationQueue.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>

struct NSOperationQueue::State : std::enable_shared_from_this<State> {
    struct Entry {
        std::shared_ptr<NSOperation> operation;
        NSOperation::ObservationToken token { 0 };
        std::atomic<bool> done { false };
    };

    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Entry>> waiting;
    std::deque<std::shared_ptr<Entry>> handOff;
    std::size_t running { 0 };
    std::size_t idleThreads { 0 };
    long maxConcurrent { kDefaultMaxConcurrentOperationCount };
    bool shutDown { false };
    std::string name;

    std::size_t limit() const
    {
        return maxConcurrent < 0 ? std::size_t(kDefaultConcurrencyLimit) : std::size_t(maxConcurrent);
    }

    // Under `lock`.
    void schedule()
    {
        while (!shutDown && !waiting.empty() && running < limit()) {
            handOff.push_back(std::move(waiting.front()));
            waiting.pop_front();
            ++running;
            if (handOff.size() > idleThreads)
                spawnThread();
            wake.notify_one();
        }
    }

    void spawnThread()
    {
        // Idle from the start, so a burst of hand-offs does not make a
        // thread for each.
        ++idleThreads;
        std::thread([self = shared_from_this()] { self->work(); }).detach();
    }

    void work()
    {
        std::unique_lock guard(lock);
        NSThread::currentThread()->setName(name);
        for (;;) {
            wake.wait(guard, [&] { return !handOff.empty() || shutDown; });
            if (handOff.empty())
                break;
            auto entry = std::move(handOff.front());
            handOff.pop_front();
            --idleThreads;
            guard.unlock();
            entry->operation->start();
            // A start() on an operation that was already finished announces
            // nothing; its slot is freed here instead.
            if (entry->operation->isFinished())
                finished(entry);
            entry.reset();
            guard.lock();
            ++idleThreads;
        }
        --idleThreads;
    }

    void finished(const std::shared_ptr<Entry>& entry)
    {
        if (entry->done.exchange(true))
            return;
        entry->operation->removeObserver(entry->token);
        std::lock_guard guard(lock);
        --running;
        schedule();
    }
};

NSOperationQueue::NSOperationQueue()
    : m_state(std::make_shared<State>())
{
}

NSOperationQueue::~NSOperationQueue()
{
    std::deque<std::shared_ptr<State::Entry>> dropped;
    {
        std::lock_guard guard(m_state->lock);
        m_state->shutDown = true;
        dropped.swap(m_state->waiting);
    }
    m_state->wake.notify_all();
    for (const auto& entry : dropped)
        entry->operation->removeObserver(entry->token);
}

void NSOperationQueue::addOperation(std::shared_ptr<NSOperation> operation)
{
    if (!operation)
        return;
    auto entry = std::make_shared<State::Entry>();
    entry->operation = std::move(operation);
    std::weak_ptr<State> weakState = m_state;
    // The observation keeps the entry until the operation finishes, when
    // finished() removes it.
    entry->token = entry->operation->addObserver(NSOperation::kIsFinished,
        [weakState, entry](NSOperation& op, std::string_view, bool) {
            if (auto state = weakState.lock(); state && op.isFinished())
                state->finished(entry);
        });
    std::lock_guard guard(m_state->lock);
    m_state->waiting.push_back(std::move(entry));
    m_state->schedule();
}

void NSOperationQueue::addOperationWithBlock(Task block)
{
    addOperation(NSBlockOperation::blockOperationWithBlock(std::move(block)));
}

long NSOperationQueue::maxConcurrentOperationCount() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->maxConcurrent;
}

void NSOperationQueue::setMaxConcurrentOperationCount(long count)
{
    std::lock_guard guard(m_state->lock);
    m_state->maxConcurrent = count;
    m_state->schedule();
}

std::size_t NSOperationQueue::operationCount() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->waiting.size() + m_state->running;
}

std::string NSOperationQueue::name() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->name;
}

void NSOperationQueue::setName(std::string name)
{
    std::lock_guard guard(m_state->lock);
    m_state->name = std::move(name);
}

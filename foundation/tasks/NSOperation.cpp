/*
 * Implements the synchronous life cycle of an operation and the notifications that report its
 * state. start() runs main() on the calling thread and changes the flags between will-change and
 * did-change calls, which both go through notify(). notify() works from a snapshot, so observers
 * can add or remove observations while it runs.
 */
#include "foundation/tasks/NSOperation.h"

#include <algorithm>

void NSOperation::start()
{
    if (isFinished() || isExecuting())
        return;
    // main() is skipped, but the end is still announced, so whoever waits for isFinished is not
    // left waiting.
    if (isCancelled()) {
        willChangeValueForKey(kIsFinished);
        m_finished = true;
        didChangeValueForKey(kIsFinished);
        return;
    }
    willChangeValueForKey(kIsExecuting);
    m_executing = true;
    didChangeValueForKey(kIsExecuting);
    main();
    // Both flags change before either did-change call, so an observer of either key sees executing
    // false and finished true.
    willChangeValueForKey(kIsExecuting);
    willChangeValueForKey(kIsFinished);
    m_executing = false;
    m_finished = true;
    didChangeValueForKey(kIsFinished);
    didChangeValueForKey(kIsExecuting);
}

void NSOperation::cancel()
{
    // During main() a cancel only sets the flag; main() has to check isCancelled() itself to stop
    // early.
    if (m_cancelled.load() || m_finished.load())
        return;
    willChangeValueForKey(kIsCancelled);
    m_cancelled = true;
    didChangeValueForKey(kIsCancelled);
}

NSOperation::ObservationToken NSOperation::addObserver(std::string keyPath, KeyValueObserver observer, bool prior)
{
    // Zero stands for no observation; real tokens start at 1.
    if (!observer)
        return 0;
    std::lock_guard lock(m_observerLock);
    ObservationToken token = m_nextToken++;
    m_observations.push_back(std::make_shared<Observation>(Observation { token, std::move(keyPath), std::move(observer), prior }));
    return token;
}

bool NSOperation::removeObserver(ObservationToken token)
{
    std::lock_guard lock(m_observerLock);
    return std::erase_if(m_observations, [&](const auto& o) { return o->token == token; }) > 0;
}

void NSOperation::willChangeValueForKey(std::string_view keyPath)
{
    notify(keyPath, true);
}

void NSOperation::didChangeValueForKey(std::string_view keyPath)
{
    notify(keyPath, false);
}

void NSOperation::notify(std::string_view keyPath, bool prior)
{
    std::vector<std::shared_ptr<Observation>> matching;
    {
        std::lock_guard lock(m_observerLock);
        // Will-change calls reach only observers added with `prior`; did-change calls reach every
        // observer of the key.
        for (const auto& o : m_observations)
            if (o->keyPath == keyPath && (!prior || o->prior))
                matching.push_back(o);
    }
    for (const auto& o : matching) {
        bool stillObserving;
        {
            std::lock_guard lock(m_observerLock);
            // An earlier observer in this round may have removed this one: if A removes B, B is
            // not called although it is in the snapshot.
            stillObserving = std::find(m_observations.begin(), m_observations.end(), o) != m_observations.end();
        }
        if (stillObserving)
            o->observer(*this, keyPath, prior);
    }
}

std::shared_ptr<NSBlockOperation> NSBlockOperation::blockOperationWithBlock(Task block)
{
    auto op = std::make_shared<NSBlockOperation>();
    op->addExecutionBlock(std::move(block));
    return op;
}

void NSBlockOperation::addExecutionBlock(Task block)
{
    if (!block)
        return;
    std::lock_guard lock(m_blocksLock);
    m_blocks.push_back(std::move(block));
}

void NSBlockOperation::main()
{
    std::vector<Task> blocks;
    {
        std::lock_guard lock(m_blocksLock);
        // Copied so that the blocks run unlocked; a block added while they run is not part of this
        // pass.
        blocks = m_blocks;
    }
    for (auto& block : blocks)
        block();
}

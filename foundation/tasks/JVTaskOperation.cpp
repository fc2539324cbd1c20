/*
 * Drives an operation through start, cancel and finish, calling subclass hooks around each state
 * change and announcing the change to key-value observers. start() hands over to didStart(), and
 * the operation then stays executing until something calls finish_withError(). cancel() only
 * raises a flag and runs its hooks; it does not end the operation.
 */
#include "foundation/tasks/JVTaskOperation.h"

#include <vector>

JVTaskFinishCallback JVTaskOperation::finishCallback() const
{
    std::lock_guard lock(m_callbackLock);
    return m_finishCallback;
}

void JVTaskOperation::setFinishCallback(JVTaskFinishCallback callback)
{
    std::lock_guard lock(m_callbackLock);
    m_finishCallback = std::move(callback);
}

void JVTaskOperation::changeKVOValue(std::string_view key, const std::function<void()>& block)
{
    changeKVOValues({ key }, block);
}

void JVTaskOperation::changeKVOValues(std::initializer_list<std::string_view> keys, const std::function<void()>& block)
{
    // For { isExecuting, isFinished } the order is will isExecuting, will isFinished, block, did
    // isFinished, did isExecuting, so the pairs nest.
    for (auto key : keys)
        willChangeValueForKey(key);
    if (block)
        block();
    std::vector<std::string_view> reversed(keys.begin(), keys.end());
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        didChangeValueForKey(*it);
}

void JVTaskOperation::makeSureSingleThread(const std::string& label)
{
    m_threadInfo.recordIfFirst(label);
}

void JVTaskOperation::fireFinishCallback(const Value& result, const std::optional<NSError>& error)
{
    JVTaskFinishCallback callback;
    {
        // The lock is released before the call, so the callback may itself use finishCallback() or
        // setFinishCallback() without deadlocking.
        std::lock_guard lock(m_callbackLock);
        callback = std::move(m_finishCallback);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        m_finishCallback = nullptr;
    }
    if (callback)
        callback(result, error);
}

void JVTaskOperation::start()
{
    if (isExecuting())
        return;
    makeSureSingleThread("start");
    if (isFinished())
        return;
    // Finishing here still sets isFinished, so a queue that watches the key gets its slot back.
    if (isCancelled()) {
        finish_withError(Value(), JVTaskOperationError(JVTaskOperationErrorCancelled));
        return;
    }
    changeKVOValue(kIsExecuting, [this] {
        willStart();
        m_executing = true;
    });
    // Runs after the flag is set because it may finish at once, as the default does; that finish
    // must be the last to write m_executing.
    didStart();
}

void JVTaskOperation::cancel()
{
    makeSureSingleThread("cancel");
    if (isCancelled() || isFinished())
        return;
    changeKVOValue(kIsCancelled, [this] {
        willCancel();
        m_cancelled = true;
    });
    didCancel();
}

void JVTaskOperation::finish(const Value& result)
{
    finish_withError(result, std::nullopt);
}

void JVTaskOperation::finish_withError(const Value& result, const std::optional<NSError>& error)
{
    makeSureSingleThread("finish:withError:");
    // Also stops a finish from inside the callback of the first.
    if (m_finishing.exchange(true))
        return;
    // While the callback runs, isExecuting() and isFinished() both read false.
    changeKVOValues({ kIsExecuting, kIsFinished }, [&] {
        auto reported = willFinish(error);
        m_executing = false;
        fireFinishCallback(result, reported);
        m_finished = true;
        didFinish();
    });
}

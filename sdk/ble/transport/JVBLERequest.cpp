#include "sdk/ble/transport/JVBLERequest.h"

#include "platform/foundation/Dispatch.h"

bool JVBLERequest::claim()
{
    if (m_finished.exchange(true))
        return false;
    std::function<void()> hook;
    {
        std::lock_guard guard(m_lock);
        hook = std::move(m_onFinished);
    }
    if (hook)
        hook();
    return true;
}

void JVBLERequest::succeed(const Bytes& answer)
{
    if (!claim())
        return;
    // Only the winner of claim() gets here: it lets go of both blocks, so a
    // block that holds what holds this request does not keep it alive.
    auto block = std::move(success);
    failure = nullptr;
    auto run = [block, answer] {
        if (block)
            block(answer);
    };
    if (DispatchQueue::isMainThread())
        run();
    else
        DispatchQueue::main()->async(run);
}

void JVBLERequest::fail(const NSError& error)
{
    if (!claim())
        return;
    auto block = std::move(failure);
    success = nullptr;
    auto run = [block, error] {
        if (block)
            block(error);
    };
    if (DispatchQueue::isMainThread())
        run();
    else
        DispatchQueue::main()->async(run);
}

void JVBLERequest::setOnFinished(std::function<void()> hook)
{
    bool already;
    {
        std::lock_guard guard(m_lock);
        already = m_finished.load();
        if (!already)
            m_onFinished = std::move(hook);
    }
    if (already && hook)
        hook();
}

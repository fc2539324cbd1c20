/*
 * Runs callbacks inline or through the dispatch queues. The jvsdk_ functions only forward to their
 * jv_ twins, so a change there reaches both families.
 */
#include "foundation/helpers/JVDispatch.h"

void jv_sync_on_main(Task block)
{
    if (!block)
        return;
    // Waiting on the main queue from the main thread would deadlock, so the block runs inline.
    if (DispatchQueue::isMainThread()) {
        block();
        return;
    }
    DispatchQueue::main()->sync(std::move(block));
}

void jv_async_on_main(Task block)
{
    if (!block)
        return;
    // Running inline also means the block overtakes work already waiting in the main queue.
    if (DispatchQueue::isMainThread()) {
        block();
        return;
    }
    DispatchQueue::main()->async(std::move(block));
}

void jv_async_on_global(Task block)
{
    if (block)
        DispatchQueue::global(DispatchQueue::Priority::Default)->async(std::move(block));
}

void jv_delay_on_main(Task block, double seconds)
{
    // Queued even when called on the main thread with zero seconds, unlike jv_async_on_main.
    if (block)
        DispatchQueue::main()->after(seconds, std::move(block));
}

void jvsdk_dispatch_async_on_main_thread(Task block)
{
    jv_async_on_main(std::move(block));
}

void jvsdk_dispatch_sync_on_main_thread(Task block)
{
    jv_sync_on_main(std::move(block));
}

void jvsdk_dispatch_async_on_default_global_thread(Task block)
{
    jv_async_on_global(std::move(block));
}

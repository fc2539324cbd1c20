#include "foundation/tasks/NSThreadJVTask.h"

void onlyForRunBlock(const Task& block)
{
    if (block)
        block();
}

void performBlock(const std::shared_ptr<NSThread>& thread, Task block)
{
    if (!thread || !block)
        return;
    thread->runLoop()->perform([block = std::move(block)] { onlyForRunBlock(block); });
}

void performBlockOnMainThread(Task block)
{
    if (!block)
        return;
    if (DispatchQueue::isMainThread()) {
        onlyForRunBlock(block);
        return;
    }
    DispatchQueue::main()->sync([&] { onlyForRunBlock(block); });
}

void performBlock_afterDelay(const std::shared_ptr<NSThread>& thread, Task block, TimeInterval delay)
{
    if (!thread || !block)
        return;
    thread->runLoop()->performAfter(delay, [block = std::move(block)] { onlyForRunBlock(block); });
}

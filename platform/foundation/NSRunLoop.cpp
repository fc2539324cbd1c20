#include "platform/foundation/Dispatch.h"
#include "platform/foundation/MainDispatchQueue.h"

void NSRunLoop::adoptCurrentThreadAsMain()
{
    MainDispatchQueue::adoptCurrentThread();
}

void NSRunLoop::run()
{
    MainDispatchQueue::shared().run();
}

void NSRunLoop::stop()
{
    MainDispatchQueue::shared().stop();
}

std::size_t NSRunLoop::runUntilIdle()
{
    return MainDispatchQueue::shared().runUntilIdle();
}

bool NSRunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    return MainDispatchQueue::shared().runUntil(done, timeoutSeconds);
}

void setRunLoopPassObserver(RunLoopPassObserver observer)
{
    MainDispatchQueue::passObserver().store(observer, std::memory_order_release);
}

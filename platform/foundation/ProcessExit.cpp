#include "platform/foundation/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/foundation/CurlDriver.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/WorkerPool.h"

bool ProcessExit::stopWorkers(double timeoutSeconds)
{
    std::function<void()> drainMain;
    if (DispatchQueue::isMainThread())
        drainMain = [] { NSRunLoop::runUntilIdle(); };
    bool stopped = WorkerPool::shared().shutDown(timeoutSeconds, drainMain);
    // Its thread runs the SDK's trust checks in the middle of a handshake.
    return CurlDriver::stopBeforeExit(timeoutSeconds, drainMain) && stopped;
}

void ProcessExit::exitWithoutStatics(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

int ProcessExit::finishMain(int status)
{
    if (!stopWorkers()) {
        std::fputs("a worker thread did not stop; ending without destroying static objects\n", stderr);
        exitWithoutStatics(status);
    }
    return status;
}

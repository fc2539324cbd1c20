// The clock steps that fail the running test when work is still under way:
// apart from the rest of the waits so programs without a test framework
// (the benchmarks) can use those.
#include "tests/support/ClockWaits.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PeerActivity.h"
#include "platform/foundation/URLLoadActivity.h"
#include "platform/foundation/WorkerActivity.h"

namespace testsupport {

namespace {

// settleWork(), or a failure naming what still holds the clock: moving it
// past work under way would race that work's answer.
bool settledBeforeMoving(const char* who, double maxRealWait)
{
    if (settleWork(maxRealWait))
        return true;
    ADD_FAILURE() << who << ": work still under way after " << maxRealWait
                  << " s of real time (URL loads " << URLLoadActivity::runningTaskCount() << ", peers "
                  << PeerActivity::runningCount() << ", tasks " << WorkerActivity::tasksInHand()
                  << "); the clock was not moved";
    return false;
}

} // namespace

void advanceInSteps(ManualClock& clock, double seconds, double step, double maxRealWaitPerStep)
{
    for (double moved = 0; moved < seconds; moved += step) {
        if (!settledBeforeMoving("advanceInSteps", maxRealWaitPerStep))
            return;
        clock.advance(std::min(step, seconds - moved));
        NSRunLoop::runUntilIdle();
    }
    (void)settledBeforeMoving("advanceInSteps", maxRealWaitPerStep);
}

void advanceAfterLoads(ManualClock& clock, double seconds, double maxRealWait)
{
    if (settledBeforeMoving("advanceAfterLoads", maxRealWait))
        clock.advance(seconds);
}

} // namespace testsupport

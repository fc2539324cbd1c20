// The waits that move a manual clock: they move it only once the queues'
// work is done too, and a wait whose work never ends fails the test rather
// than move the clock past it.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "tests/support/ClockWaits.h"

namespace {

// A task of the global queue in hand until released.
class HeldTask {
public:
    HeldTask()
    {
        DispatchQueue::global()->async([this] {
            started = true;
            while (!released)
                std::this_thread::yield();
        });
        while (!started)
            std::this_thread::yield();
    }
    ~HeldTask()
    {
        released = true;
        testsupport::settleWork();
    }
    std::atomic<bool> started { false };
    std::atomic<bool> released { false };
};

} // namespace

TEST(ClockWaits, TheClockMovesOnlyPastWorkThatIsDone)
{
    auto clock = ManualClock::install(1000);
    struct Case {
        const char* what;
        std::function<void(ManualClock&, double bound)> wait;
    };
    const Case cases[] = {
        { "advanceInSteps", [](ManualClock& c, double bound) { testsupport::advanceInSteps(c, 3, 1, bound); } },
        { "advanceAfterLoads", [](ManualClock& c, double bound) { testsupport::advanceAfterLoads(c, 3, bound); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double before = clock->monotonicNow();
        {
            HeldTask held;
            EXPECT_NONFATAL_FAILURE(c.wait(*clock, 0), "the clock was not moved");
            EXPECT_EQ(clock->monotonicNow(), before) << "not past a queue's task still running";
        }
        // A task that has an end is waited for, then the clock moves on.
        std::atomic<bool> ran { false };
        DispatchQueue::global()->async([&] { ran = true; });
        c.wait(*clock, 10);
        EXPECT_TRUE(ran);
        EXPECT_EQ(clock->monotonicNow(), before + 3);
    }
}

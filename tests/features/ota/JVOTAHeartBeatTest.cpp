// The upgrade watchdog on the manual clock: it fires once, at the first
// look at or after its waiting time, and a heartbeat moves the deadline.

#include <gtest/gtest.h>

#include "features/ota/general/JVOTAHeartBeat.h"
#include "platform/foundation/Dispatch.h"

namespace {

class OTAHeartBeatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        clock = ManualClock::install(1'700'000'000.0);
    }
    void TearDown() override { clock.reset(); }
    // Moves the clock to `second` after the start, one second at a time.
    void advanceTo(int second)
    {
        while (at < second) {
            ++at;
            clock->advance(1.0);
        }
    }
    std::shared_ptr<ManualClock> clock;
    int at { 0 };
};

TEST_F(OTAHeartBeatTest, FiresOnceBetweenTheWaitingTimeAndOneLookLater)
{
    int fired = 0;
    int firedAt = -1;
    auto beat = JVOTAHeartBeat::make(30, [&] {
        ++fired;
        firedAt = at;
    });
    beat->start();
    EXPECT_TRUE(beat->isBeating());
    advanceTo(29);
    EXPECT_EQ(fired, 0);
    advanceTo(40);
    EXPECT_EQ(fired, 1);
    EXPECT_GE(firedAt, 30);
    EXPECT_LE(firedAt, 33);
    EXPECT_FALSE(beat->isBeating());
    advanceTo(100);
    EXPECT_EQ(fired, 1) << "once";
}

TEST_F(OTAHeartBeatTest, AHeartbeatMovesTheDeadlineAndRestartsAStoppedOne)
{
    int fired = 0;
    int firedAt = -1;
    auto beat = JVOTAHeartBeat::make(30, [&] {
        ++fired;
        firedAt = at;
    });
    beat->start();
    advanceTo(20);
    beat->heartBeat();
    advanceTo(49);
    EXPECT_EQ(fired, 0) << "the deadline is 30 s after the heartbeat";
    advanceTo(60);
    EXPECT_EQ(fired, 1);
    EXPECT_GE(firedAt, 50);
    EXPECT_LE(firedAt, 53);

    beat->heartBeat();
    EXPECT_TRUE(beat->isBeating()) << "a heartbeat starts a fired countdown again";
    beat->stop();
    advanceTo(200);
    EXPECT_EQ(fired, 1) << "a stopped countdown never fires";
}

TEST_F(OTAHeartBeatTest, ACountdownThatGoesAwayFiresNothing)
{
    int fired = 0;
    auto beat = JVOTAHeartBeat::make(5, [&] { ++fired; });
    beat->start();
    beat.reset();
    advanceTo(30);
    EXPECT_EQ(fired, 0);
}

} // namespace

// The poll's rhythm and its one time-out, against the local cloud.

#include "tests/sdk/activator/PairingKitFixture.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/URLLoadActivity.h"

class PollDeviceService : public PairingKitFixture { };

TEST_F(PollDeviceService, AsksTwoSecondsAfterEachAnswerAndTimesOutOnce)
{
    std::string rs = token();
    auto poll = JVPollDeviceService::create();
    std::vector<JVPollDeviceService::Update> updates;
    poll->setHandler([&](const JVPollDeviceService::Update& u) { updates.push_back(u); });
    Recorder posted(JVPollDeviceService::kNotificationName);
    cloud->clearReceived();
    poll->startDiscoverWithRegisterString(rs, 11);
    EXPECT_EQ(poll->token(), rs.substr(2, 8));

    // Nothing before the first 2 s.
    clock->advance(1.9);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(poll->rounds(), 0);
    // Each round waits for its answer, then 2 s more.
    for (int round = 1; round <= 5; ++round) {
        clock->advance(round == 1 ? 0.1 : 0.2);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(poll->rounds(), round);
        ASSERT_TRUE(NSRunLoop::runUntil([&] {
            return cloud->receivedCount(JVPollDeviceService::kApiName) == std::size_t(round)
                && URLLoadActivity::runningTaskCount() == 0;
        }, 20));
        NSRunLoop::runUntilIdle();
        if (round < 5) {
            clock->advance(1.8);
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(poll->rounds(), round) << "not before 2 s after the answer";
        }
    }
    EXPECT_TRUE(updates.empty());
    clock->advance(1.0);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_FALSE(updates[0].device);
    ASSERT_TRUE(updates[0].error);
    EXPECT_EQ(updates[0].error->code(), 1512);
    EXPECT_FALSE(poll->isRunning());
    clock->advance(100);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(updates.size(), 1u);
    EXPECT_EQ(cloud->receivedCount(JVPollDeviceService::kApiName), 5u);
    auto notes = posted.all();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]["error"]["code"].intValue(), 1512);
    EXPECT_EQ(notes[0]["token"].stringValue(), rs.substr(2, 8));
}

TEST_F(PollDeviceService, ReportsEachDeviceOnceAndNoTimeOutAfterOne)
{
    std::string rs = token();
    auto poll = JVPollDeviceService::create();
    std::vector<JVPollDeviceService::Update> updates;
    poll->setHandler([&](const JVPollDeviceService::Update& u) { updates.push_back(u); });
    poll->startDiscoverWithRegisterString(rs, 30);
    DeviceSimPairingDevice first(deviceOptions("poll0001"));
    first.hear(kHomeSsid, kHomePassword, rs);
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return updates.size() == 1; }, 0.1, 20));
    DeviceSimPairingDevice second(deviceOptions("poll0002"));
    second.hear(kHomeSsid, kHomePassword, rs);
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return updates.size() == 2; }, 0.1, 20));
    // Several more rounds, then past the time-out.
    testsupport::advanceInSteps(*clock, 40, 0.5);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].device->devId(), "jvpoll0001");
    EXPECT_EQ(updates[1].device->devId(), "jvpoll0002");
    EXPECT_FALSE(updates[0].error);
    EXPECT_GT(poll->rounds(), 3);
}

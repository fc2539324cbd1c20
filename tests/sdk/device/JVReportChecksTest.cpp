// The anti-replay counters, the duplicate filter and their expiry on the
// platform clock.

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

class ReportChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        devicekit::resetKit(); // the expiry timers now run on the manual clock
        cache->addDeviceModel(devicekit::device("v22", 2.2), 1);
        cache->addDeviceModel(devicekit::device("v21", 2.1), 1);
        cache->drain();
    }
    void TearDown() override { devicekit::resetKit(); }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::shared_ptr<JVAntiReplayService> antiReplay = JVAntiReplayService::sharedInstance();
    std::shared_ptr<JVCommandFilterService> filter = JVCommandFilterService::sharedInstance();
};

} // namespace

TEST_F(ReportChecksTest, AntiReplayTakesNewCountersAndRefusesRepeatsUntilTheyExpire)
{
    EXPECT_TRUE(antiReplay->isNormalReplayReport(5, 900, "v22"));
    EXPECT_TRUE(antiReplay->isNormalReplayReport(6, 900, "v22"));
    EXPECT_FALSE(antiReplay->isNormalReplayReport(5, 900, "v22"));
    EXPECT_FALSE(antiReplay->isNormalReplayReport(6, 1, "v22"));
    // The first report made the counters record.
    auto record = antiReplay->getReplayPublishModel("v22");
    EXPECT_EQ(record->reportS, 5);
    EXPECT_EQ(record->reportR, 900);
    EXPECT_EQ(record->publishS, 0);
    EXPECT_GE(record->publishR, 1000);
    EXPECT_LE(record->publishR, 100000000);

    clock->advance(10.0);
    EXPECT_FALSE(antiReplay->isNormalReplayReport(5, 900, "v22")) << "10 s is not yet expired";
    clock->advance(10.0);
    EXPECT_TRUE(antiReplay->isNormalReplayReport(5, 900, "v22")) << "after 20 s of silence it is new again";

    // Below 2.2, and unknown or empty ids, are not this service's to refuse.
    EXPECT_TRUE(antiReplay->isNormalReplayReport(5, 0, "v21"));
    EXPECT_TRUE(antiReplay->isNormalReplayReport(5, 0, "v21"));
    EXPECT_TRUE(antiReplay->isNormalReplayReport(5, 0, "unknown"));
    EXPECT_TRUE(antiReplay->isNormalReplayReport(5, 0, ""));
}

TEST_F(ReportChecksTest, PublishCountersTakenFromManyThreadsNeverRepeat)
{
    // The MQTT and LAN services raise the same device's s from their own threads.
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    std::vector<std::vector<std::int64_t>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                taken[t].push_back(antiReplay->takePublishCounters("v22", true).s);
        });
    for (auto& thread : threads)
        thread.join();
    std::set<std::int64_t> seen;
    for (const auto& values : taken)
        seen.insert(values.begin(), values.end());
    EXPECT_EQ(seen.size(), std::size_t(kThreads * kEach));
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), kThreads * kEach);

    // Without advancing, the counters are read as they stand, r fixed.
    auto before = antiReplay->takePublishCounters("v22", false);
    EXPECT_EQ(before.s, kThreads * kEach);
    EXPECT_EQ(antiReplay->takePublishCounters("v22", true).r, before.r);
}

TEST_F(ReportChecksTest, DuplicateFilterBySeenCountersAndByContent)
{
    EXPECT_FALSE(filter->isDuplicate(7, "v21"));
    EXPECT_TRUE(filter->isDuplicate(7, "v21"));
    EXPECT_FALSE(filter->isDuplicate(8, "v21"));
    EXPECT_FALSE(filter->isDuplicate(7, "")) << "an empty id is never a duplicate";
    EXPECT_FALSE(filter->isDuplicate(7, ""));
    clock->advance(16.0);
    EXPECT_FALSE(filter->isDuplicate(7, "v21")) << "forgotten after more than 15 s";

    // Without counters: the same body twice is one report; on, off, on is three.
    EXPECT_FALSE(filter->isDuplicateContent("{\"1\":true}", "v22"));
    EXPECT_TRUE(filter->isDuplicateContent("{\"1\":true}", "v22"));
    EXPECT_FALSE(filter->isDuplicateContent("{\"1\":false}", "v22"));
    EXPECT_FALSE(filter->isDuplicateContent("{\"1\":true}", "v22"));
    clock->advance(16.0);
    EXPECT_FALSE(filter->isDuplicateContent("{\"1\":true}", "v22"));
}

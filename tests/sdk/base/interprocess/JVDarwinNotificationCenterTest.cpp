#include <gtest/gtest.h>

#include <atomic>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/interprocess/JVDarwinNotificationCenter.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ClockWaits.h"

namespace {

class DarwinCenterTest : public ::testing::Test {
protected:
    void SetUp() override { clock = ManualClock::install(); }

    // Moves the clock one poll at a time, each once the last read is over,
    // until `done` or `polls` run out.
    bool pollUntil(const std::function<bool()>& done, int polls = 8)
    {
        return testsupport::advanceUntil(*clock, done, JVDarwinNotificationCenter::kPollInterval, polls);
    }

    std::shared_ptr<ManualClock> clock;
    testsupport::TempDir folder;
};

TEST_F(DarwinCenterTest, APostReachesEveryObservingCentreThePosterIncluded)
{
    auto app = std::make_shared<JVDarwinNotificationCenter>(folder.path().string());
    auto extension = std::make_shared<JVDarwinNotificationCenter>(folder.path().string());
    std::atomic<int> appSeen { 0 };
    std::atomic<int> extensionSeen { 0 };
    auto appObserver = std::make_shared<int>(0);
    auto extensionObserver = std::make_shared<int>(0);
    app->addObserver(appObserver, "kNotificationUserSynchronize", [&](const NSNotification& n) {
        EXPECT_TRUE(n.userInfo.isNil());
        appSeen++;
    });
    extension->addObserver(extensionObserver, "kOtherName", [&](const NSNotification&) { extensionSeen++; });

    app->postNotificationName("kNotificationUserSynchronize");
    extension->postNotificationName("kOtherName");
    ASSERT_TRUE(pollUntil([&] { return appSeen == 1 && extensionSeen == 1; }));
    // Seen once only, however often the folder is read again: a later
    // post is heard by a read that also finds the earlier files. Each
    // centre has a witness name of its own (observers of one name hear it
    // from every centre that delivers it), so both reads are seen.
    std::atomic<int> appWitnessed { 0 };
    std::atomic<int> extensionWitnessed { 0 };
    auto witness = std::make_shared<int>(0);
    app->addObserver(witness, "kWitnessApp", [&](const NSNotification&) { appWitnessed++; });
    extension->addObserver(witness, "kWitnessExtension", [&](const NSNotification&) { extensionWitnessed++; });
    extension->postNotificationName("kWitnessApp");
    extension->postNotificationName("kWitnessExtension");
    ASSERT_TRUE(pollUntil([&] { return appWitnessed >= 1 && extensionWitnessed >= 1; }));
    EXPECT_EQ(appSeen, 1);
    EXPECT_EQ(extensionSeen, 1);
}

TEST_F(DarwinCenterTest, RemovedObserversStopButOthersStillHear)
{
    auto center = std::make_shared<JVDarwinNotificationCenter>(folder.path().string());
    std::atomic<int> first { 0 };
    std::atomic<int> second { 0 };
    auto a = std::make_shared<int>(0);
    auto b = std::make_shared<int>(0);
    center->addObserver(a, "kName", [&](const NSNotification&) { first++; });
    center->addObserver(b, "kName", [&](const NSNotification&) { second++; });
    center->removeObserver(a.get(), "kName");
    center->postNotificationName("kName");
    ASSERT_TRUE(pollUntil([&] { return second == 1; }));
    EXPECT_EQ(first, 0);
}

TEST_F(DarwinCenterTest, PostsBeforeListeningAndEmptyNamesAreDropped)
{
    auto poster = std::make_shared<JVDarwinNotificationCenter>(folder.path().string());
    poster->postNotificationName("kEarly");
    auto listener = std::make_shared<JVDarwinNotificationCenter>(folder.path().string());
    std::atomic<int> early { 0 };
    std::atomic<int> empty { 0 };
    std::atomic<int> late { 0 };
    auto o = std::make_shared<int>(0);
    listener->addObserver(o, "kEarly", [&](const NSNotification&) { early++; });
    listener->addObserver(o, "", [&](const NSNotification& n) { empty += n.name.empty(); });
    listener->addObserver(o, "kLate", [&](const NSNotification&) { late++; });
    poster->postNotificationName("");
    poster->postNotificationName("kLate");
    ASSERT_TRUE(pollUntil([&] { return late == 1; }));
    EXPECT_EQ(early, 0);
    EXPECT_EQ(empty, 0);
}

} // namespace

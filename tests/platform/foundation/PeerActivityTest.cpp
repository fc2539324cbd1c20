#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PeerActivity.h"

// Counted against what was under way before, so nothing else of the
// program can make these pass or fail.
namespace {
std::size_t peerCount(PeerLink link)
{
    return PeerActivity::runningCount(link);
}
} // namespace

TEST(PeerActivityTest, AHoldCountsForItsOwnLinkUntilItGoesOrItsLimitPasses)
{
    const auto air = peerCount(PeerLink::Air);
    const auto lan = peerCount(PeerLink::Lan);
    const auto all = PeerActivity::runningCount();
    {
        PeerActivity::Hold waiting(PeerLink::Air);
        EXPECT_EQ(peerCount(PeerLink::Air), air + 1);
        EXPECT_EQ(peerCount(PeerLink::Lan), lan);
        EXPECT_EQ(PeerActivity::runningCount(), all + 1);

        // Moved, it is still one exchange; the moved-from one holds nothing.
        PeerActivity::Hold moved(std::move(waiting));
        EXPECT_EQ(peerCount(PeerLink::Air), air + 1);
        PeerActivity::Hold other(PeerLink::Lan);
        other = std::move(moved);
        EXPECT_EQ(peerCount(PeerLink::Air), air + 1);
        EXPECT_EQ(peerCount(PeerLink::Lan), lan);
    }
    EXPECT_EQ(peerCount(PeerLink::Air), air);

    // A peer that never answers lets the clock go once the limit passed.
    const auto mqtt = peerCount(PeerLink::Mqtt);
    PeerActivity::Hold spent(PeerLink::Mqtt, 0.0);
    PeerActivity::Hold live(PeerLink::Mqtt, 60.0);
    EXPECT_EQ(peerCount(PeerLink::Mqtt), mqtt + 1);
}

TEST(PeerActivityTest, AProbeCountsWhileItSaysBusyAndNotOnceItsTokenWent)
{
    const auto before = peerCount(PeerLink::Simulator);
    const auto air = peerCount(PeerLink::Air);
    std::atomic<bool> busy { false };
    std::optional<PeerActivity::ProbeToken> token = PeerActivity::addProbe(PeerLink::Simulator, [&] { return busy.load(); });
    EXPECT_EQ(peerCount(PeerLink::Simulator), before);
    busy = true;
    EXPECT_EQ(peerCount(PeerLink::Simulator), before + 1);
    EXPECT_EQ(peerCount(PeerLink::Air), air) << "a probe answers for its own link only";
    token.reset();
    EXPECT_EQ(peerCount(PeerLink::Simulator), before);
}

// A probe on a worker thread holds the exchange, then reads its send time
// and, later, its answer time, while the test thread moves the clock
// whenever nothing is held. A move the test began just before the hold must
// not land between the two readings: the wait shows no time at all.
TEST(PeerActivityTest, AWaitUnderAHoldSeesNoMoveOfTheClock)
{
    auto clock = ManualClock::install();
    auto quiet = [] { return PeerActivity::runningCount(PeerLink::Lan) == 0; };
    // At least kProbes probes, and on until the clock has moved between them
    // a few times, so a busy machine that seldom finds the gap still tests it.
    constexpr int kProbes = 3000;
    constexpr int kMoves = 20;
    constexpr int kMostProbes = 300000;
    std::atomic<int> moves { 0 };
    std::atomic<bool> probing { true };
    std::vector<double> waits;
    std::thread prober([&] {
        for (int i = 0; i < kMostProbes && (i < kProbes || moves.load() < kMoves); ++i) {
            PeerActivity::Hold waiting(PeerLink::Lan);
            Clock::current().waitWhileMoving();
            const double sentAt = Clock::current().monotonicNow();
            std::this_thread::yield();
            waits.push_back(Clock::current().monotonicNow() - sentAt);
        }
        probing = false;
    });
    while (probing)
        if (clock->advanceIf(quiet, 0.5))
            ++moves;
    prober.join();
    EXPECT_GT(moves.load(), 0) << "the clock moved between probes";
    EXPECT_EQ(std::count_if(waits.begin(), waits.end(), [](double w) { return w != 0; }), 0);
}

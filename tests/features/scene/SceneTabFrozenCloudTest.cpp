// The Smart tab while the cloud hangs: the app reaches the cloud through a
// relay the test freezes (SIGSTOP) and thaws (SIGCONT). A pull's spinner
// stops at its time limit with its message at that moment, the late
// failure of the same load says nothing more, and once the cloud answers
// a pull shows the home's new rule.

#include <gtest/gtest.h>

#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "tests/features/scene/SceneTabFixture.h"
#include "tests/sdk/base/api/RelayedCloudSession.h"
#include "tests/support/PeerRelay.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/refresh/JVSmartRefreshHeader.h"

namespace {

class SceneTabFrozenCloud : public SceneTabFixture {
protected:
    void SetUp() override
    {
        SceneTabFixture::SetUp();
        if (HasFatalFailure())
            return;
        relay = std::make_unique<testsupport::PeerRelay>(cloud->port());
        ASSERT_NE(relay->port(), 0) << "the relay started";
        ASSERT_TRUE(testsupport::signInThroughRelay(*cloud, "owner-uid", kAppKey, relay->port()));
    }

    void TearDown() override
    {
        if (relay)
            relay->thaw();
        SceneTabFixture::TearDown();
        relay.reset();
    }

    void closeAlerts()
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        NSRunLoop::runUntilIdle();
    }

    std::unique_ptr<testsupport::PeerRelay> relay;
};

} // namespace

TEST_F(SceneTabFrozenCloud, TheSpinnerStopsWithItsMessageAndTheLateFailureSaysNothingMore)
{
    scene("Lights on");
    auto page = std::make_shared<JVSmartSceneIndexViewController>();
    nav->setViewControllers({ page }, false);
    settle();
    ASSERT_TRUE(until([] { return UITestDriver::findViewWithText("Lights on") != nullptr; }));
    ASSERT_TRUE(firstPullClosed(page));
    scene("Lights off");

    // Pulled while the cloud hangs.
    relay->freeze();
    page->sceneVC()->starRefreshing();

    // A second at a time (nothing can answer): when the spinner turned,
    // when it stopped, and every message said.
    auto header = page->sceneVC()->refreshHeader();
    ASSERT_TRUE(header);
    int spunAt = -1;
    int stoppedAt = -1;
    std::vector<std::pair<int, std::string>> said;
    for (int second = 1; second <= 90; ++second) {
        testsupport::settleQueues(2.0);
        clock->advance(1.0);
        NSRunLoop::runUntilIdle();
        bool spinning = header->isRefreshing() && !header->isFinishing();
        if (spinning && spunAt < 0)
            spunAt = second;
        if (!spinning && spunAt >= 0 && stoppedAt < 0)
            stoppedAt = second;
        if (auto text = JXProgressUtils::shownErrorText(); !text.empty()) {
            said.emplace_back(second, text);
            closeAlerts();
        }
    }
    ASSERT_GE(spunAt, 0) << "the pull spins";
    ASSERT_GE(stoppedAt, 0) << "the spinner stops although nothing answered";
    EXPECT_LE(stoppedAt - spunAt, int(JVSmartRefreshHeader::kRefreshingTimeLimit) + 1);
    std::string told;
    for (const auto& [at, text] : said)
        told += std::to_string(at) + " s: " + text + "\n";
    ASSERT_EQ(said.size(), 1u) << "one message for the one load; said:\n" << told << "stopped at " << stoppedAt << ", spun at " << spunAt;
    EXPECT_LE(std::abs(said[0].first - stoppedAt), 1) << "said when the spinner stopped, not " << said[0].first - stoppedAt << " s later";
    EXPECT_EQ(said[0].second, jv_localized("scene_list_no_answer"));

    EXPECT_TRUE(UITestDriver::findViewWithText("Lights on")) << "what was shown stays";
    relay->thaw();
    page->sceneVC()->starRefreshing();
    ASSERT_TRUE(until([] { return UITestDriver::findViewWithText("Lights off") != nullptr; })) << "a pull once the cloud answers";
    EXPECT_TRUE(JXProgressUtils::shownErrorText().empty());
}

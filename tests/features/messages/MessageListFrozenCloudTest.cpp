// The message centre while the cloud hangs: the app reaches the cloud
// through a relay the test freezes (SIGSTOP) and thaws (SIGCONT). A list
// on its way says it is loading, a load that failed says so beside its
// error, and neither ever claims there are no messages while the cloud
// holds an unread alarm.

#include <gtest/gtest.h>

#include "features/messages/center/JVMessageCenterViewController.h"
#include "features/messages/center/JVMessageEvents.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "features/messages/list/JVMessageCenterContentViewController.h"
#include "tests/features/messages/MessageScreensFixture.h"
#include "tests/sdk/base/api/RelayedCloudSession.h"
#include "tests/support/PeerRelay.h"
#include "tools/cloud/CloudFault.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

class MessageListFrozenCloud : public MessageCenterScreens {
protected:
    void SetUp() override
    {
        MessageCenterScreens::SetUp();
        relay = std::make_unique<testsupport::PeerRelay>(cloud->port());
        ASSERT_NE(relay->port(), 0) << "the relay started";
        ASSERT_TRUE(testsupport::signInThroughRelay(*cloud, kUid, kAppKey, relay->port()));
    }

    void TearDown() override
    {
        relay->thaw();
        MessageCenterScreens::TearDown();
        relay.reset();
    }

    // Moves the clock a second at a time while the cloud hangs (no answer
    // can race it), checking after each step; the step count when `done`
    // held, or -1.
    int stepUntil(const std::function<bool()>& done, int seconds, const std::function<void()>& each)
    {
        for (int step = 1; step <= seconds; ++step) {
            testsupport::settleQueues(2.0);
            clock->advance(1.0);
            NSRunLoop::runUntilIdle();
            window->layoutIfNeeded();
            each();
            if (done())
                return step;
        }
        return -1;
    }

    // The page on screen with no settle: a settle waits for the loads the
    // frozen cloud holds.
    template<class Page> std::shared_ptr<Page> showNow(std::shared_ptr<Page> page)
    {
        window->setRootViewController(JVNavigationController::initWithRootViewController(page));
        testsupport::settleQueues(2.0);
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
        return page;
    }

    std::unique_ptr<testsupport::PeerRelay> relay;
};

} // namespace

TEST_F(MessageListFrozenCloud, TheAlarmListSaysItLoadsThenThatItFailedNeverThatItIsEmpty)
{
    relay->freeze();
    auto centre = showNow(std::make_shared<JVMessageCenterViewController>(0));
    auto page = centre->page(0);
    // The centre asks for its red points first; their failure comes with
    // its own error, then the list asks. Neither wait may claim an empty
    // list, nor a failure before the list failed.
    int emptyClaims = 0;
    int failureClaims = 0;
    auto look = [&] {
        emptyClaims += shows("No messages") ? 1 : 0;
        failureClaims += shows("Could not load. Tap to try again") ? 1 : 0;
    };
    EXPECT_TRUE(shows("Loading…")) << "the list on its way says so";
    ASSERT_GT(stepUntil([&] { return !page->state().needsFirstLoad(); }, 60, look), 0) << "the alarms are asked for";
    EXPECT_TRUE(shows("Loading…"));
    ASSERT_GT(stepUntil([&] { return page->state().needsFirstLoad(); }, 60, look), 0) << "the hanging load ends as failed";
    EXPECT_EQ(emptyClaims, 0) << "no second of the wait claimed an empty list";
    EXPECT_EQ(failureClaims, 1) << "the failure shows once the list's own load failed";
    EXPECT_TRUE(shows("Could not load. Tap to try again")) << "the failure shows beside its error";
    EXPECT_FALSE(JXProgressUtils::shownErrorText().empty()) << "an error says why";
    EXPECT_FALSE(shows("No messages"));
    EXPECT_FALSE(shows("Loading…"));

    relay->thaw();
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Could not load. Tap to try again"));
    ASSERT_TRUE(until([&] { return shows("Door opened"); })) << "the alarms come once the cloud answers";
    EXPECT_FALSE(shows("No messages"));
}

// A pull that fails keeps the rows it had; on a list the cloud left empty
// it says the load failed rather than that nothing is there.
TEST_F(MessageListFrozenCloud, AFailedPullKeepsTheRowsOrSaysItFailed)
{
    auto centre = show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    auto page = centre->page(0);
    ASSERT_TRUE(page);

    relay->freeze();
    page->reload();
    ASSERT_GT(stepUntil([] { return !JXProgressUtils::shownErrorText().empty(); }, 60, [] { }), 0);
    EXPECT_TRUE(shows("Door opened")) << "what was shown stays";
    relay->thaw();
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    cloud->messages().clearMessages(kUid);
    page->reload();
    ASSERT_TRUE(until([&] { return shows("No messages"); })) << "the cloud said there are none";
    relay->freeze();
    page->reload();
    ASSERT_GT(stepUntil([] { return !JXProgressUtils::shownErrorText().empty(); }, 60, [] { }), 0);
    EXPECT_TRUE(shows("Could not load. Tap to try again"));
    EXPECT_FALSE(shows("No messages"));
}

namespace {

// The usage events the centre records.
class FrozenCloudEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(FrozenCloudEvents, NSObject)
public:
    void event(const std::string& id, const Value&) override { recorded().push_back(id); }
    static std::vector<std::string>& recorded()
    {
        static std::vector<std::string> list;
        return list;
    }
};
JV_REGISTER_CLASS(FrozenCloudEvents);

// The two ways a user picks the home-message tab.
const std::pair<const char*, std::function<bool()>> kPicksOfTheSecondTab[] = {
    { "a tap on its icon", [] { return UITestDriver::tapViewWithAccessibilityIdentifier("message_tab_1").has_value(); } },
    { "a stroke over the list", [] { return UITestDriver::drag(CGPoint { 300, 400 }, CGPoint { 60, 400 }, 6, 0.2).has_value(); } },
};

} // namespace

// A tab the user picked while the red points were on their way stays
// picked when they come: only a centre nobody has chosen in goes to the
// first unread tab.
TEST_F(MessageListFrozenCloud, ATabPickedBeforeTheRedPointsComeStaysPicked)
{
    for (const auto& [how, pick] : kPicksOfTheSecondTab) {
        SCOPED_TRACE(how);
        relay->freeze();
        auto centre = showNow(std::make_shared<JVMessageCenterViewController>(-1));
        ASSERT_EQ(centre->redPoints(), JVMessageCenterViewController::RedPoints {}) << "the points are still on their way";
        ASSERT_TRUE(pick());
        testsupport::settleQueues(2.0);
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(centre->selectedTab(), 1);

        relay->thaw();
        ASSERT_TRUE(until([&] { return centre->redPoints() == JVMessageCenterViewController::RedPoints { true, true, true }; }))
            << "the points came";
        EXPECT_EQ(centre->selectedTab(), 1) << "the unread alarms do not take the user back";
        EXPECT_TRUE(until([&] { return shows("Ann joined Flat"); })) << "the picked tab's list";
        EXPECT_FALSE(shows("Door opened"));
    }
}

// The red points' first answer is an error after the user picked a tab:
// the error shows, and the picked tab stays with its list, chosen once.
TEST_F(MessageListFrozenCloud, ATabPickedBeforeTheRedPointsFailStaysPickedWithItsList)
{
    for (const auto& [how, pick] : kPicksOfTheSecondTab) {
        SCOPED_TRACE(how);
        relay->freeze();
        auto centre = showNow(std::make_shared<JVMessageCenterViewController>(-1));
        // The points' calls (the opening's and the later refreshes') are
        // held in the relay; the cloud refuses each when it comes.
        cloud->injectFault(CloudFault::serverError("jarvo.m.msg.new", "SYSTEM_ERROR", "The points are resting").repeat(-1));
        FrozenCloudEvents::recorded().clear();
        JVModule::registService(FrozenCloudEvents::kClassName, "JarvoSmartAPMEventProtocol");
        ASSERT_TRUE(pick());
        testsupport::settleQueues(2.0);
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(centre->selectedTab(), 1);

        relay->thaw();
        ASSERT_TRUE(until([] { return !JXProgressUtils::shownErrorText().empty(); })) << "the failure says why";
        EXPECT_TRUE(until([&] { return shows("Ann joined Flat"); })) << "the picked tab's list";
        EXPECT_EQ(centre->selectedTab(), 1);
        EXPECT_FALSE(shows("Door opened"));
        EXPECT_EQ(centre->redPoints(), JVMessageCenterViewController::RedPoints {}) << "no points without an answer";
        EXPECT_EQ(FrozenCloudEvents::recorded(), std::vector<std::string> { JV_EVENT_10000279 })
            << "the tab is chosen once, by the user";
        JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
        cloud->clearFaults();
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
}

// The catch-up of pushes a signed-in user missed, against the local cloud:
// posted with their time only where notifications may show, and never to
// another account that signed in before the answer came.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application/JVPushCatchUp.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleServiceBlueprint.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "sdk/base/push/JVSmartPushConfirmProtocol.h"
#include "tests/sdk/base/push/PushCloudFixture.h"
#include "tests/support/ClockWaits.h"
#include "tools/cloud/CloudFault.h"

namespace {

// The one cloud call this suite counts and holds back: the count shows whether a fetch was sent,
// the fault keeps its answer waiting.
constexpr const char* kFetch = "jarvo.m.push.msg.fetch";

class JVPushCatchUpTest : public PushCloudFixture {
protected:
    void SetUp() override
    {
        PushCloudFixture::SetUp();
        // The authorization is static and outlives a test, so it is reset on both sides: an answer
        // left by an earlier test would decide this one.
        UNUserNotificationCenter::resetAuthorization();
        JVModule::registService("JVSmartPushNotificationBaseService", JVSmartPushConfirmProtocol::kProtocolName);
    }

    void TearDown() override
    {
        JVModule::moduleService()->unregistServiceOfProtocol(JVSmartPushConfirmProtocol::kProtocolName);
        UNUserNotificationCenter::resetAuthorization();
        PushCloudFixture::TearDown();
    }

    // Lists what is delivered now, whichever test or row put it there, so callers either filter by
    // title or start from an empty list.
    static std::vector<std::string> shownTitles()
    {
        std::vector<std::string> titles;
        for (const auto& n : UNUserNotificationCenter::currentNotificationCenter()->deliveredNow())
            titles.push_back(n.request.content.title);
        return titles;
    }
};

TEST_F(JVPushCatchUpTest, MissedPushesArePostedWithTheirTimeWhereNotificationsShow)
{
    struct Case {
        const char* what;
        bool askedBefore;
        bool granted;
        bool posted;
    };
    const Case cases[] = {
        { "not asked yet in this run: the machine's setting allows", false, true, true },
        { "not asked yet in this run: the machine's setting denies", false, false, false },
        { "asked and granted", true, true, true },
        { "asked and denied", true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UNUserNotificationCenter::resetAuthorization();
        UNUserNotificationCenter::currentNotificationCenter()->removeAllDeliveredNotifications();
        UNUserNotificationCenter::setAuthorizationAnswer(c.granted);
        if (c.askedBefore) {
            UNUserNotificationCenter::currentNotificationCenter()->requestAuthorizationWithOptions(
                UNAuthorizationOptionAlert | UNAuthorizationOptionSound, nullptr);
        }
        const std::string title = std::string("Door opened: ") + c.what;
        pushMessage(std::string("m-") + c.what, title);
        // The cloud's count is cumulative over the rows, so the baseline is read here and only the
        // difference checked. Where notifications may not show, the expected difference is 0: the
        // fetch itself is left out, not just the post.
        std::size_t fetches = cloud->receivedCount(kFetch);

        JVPushCatchUp::fetchMissedPushes();
        ASSERT_TRUE(callsAnswered());
        EXPECT_EQ(cloud->receivedCount(kFetch), fetches + (c.posted ? 1 : 0));
        // This case's push only: an earlier case's post may land late.
        auto posted = [&] {
            for (const auto& t : shownTitles())
                if (t.ends_with("]" + title))
                    return t;
            return std::string();
        };
        if (!c.posted) {
            // Absence proves something only once pending work has run; an immediate look would
            // also pass if the post were merely late.
            ASSERT_TRUE(testsupport::settleWork());
            EXPECT_EQ(posted(), "");
            continue;
        }
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !posted().empty(); }, 10));
        EXPECT_EQ(posted().front(), '[') << "the time before the title: " << posted();
        // Fetched, the cloud holds it no more.
        EXPECT_TRUE(cloud->pushes().unconfirmedOf(kUid).empty());
    }
}

TEST_F(JVPushCatchUpTest, AnotherAccountSignedInBeforeTheAnswerSeesNone)
{
    pushMessage("m-1", "Door opened");
    // Holding the call at the cloud opens a gap between request and answer in which the account
    // can change.
    cloud->injectFault(CloudFault::make(kFetch, CloudFault::Kind::Hold));
    JVPushCatchUp::fetchMissedPushes();
    // The request must have arrived under the first account before the second signs in; otherwise
    // the fetch might go out as the second user and the test would prove nothing.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20));
    signIn("uid-other");
    cloud->releaseHeld();
    ASSERT_TRUE(callsAnswered());
    ASSERT_TRUE(testsupport::settleWork());
    EXPECT_TRUE(shownTitles().empty()) << "the first account's push stays off the second's list";
}

} // namespace

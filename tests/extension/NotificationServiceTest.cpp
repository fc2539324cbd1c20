// The extension's flow for one push against the local cloud: which pushes
// are confirmed and caught up on, that the content is handed back exactly
// once and unchanged, and that missed pushes land in the shared list.

#include "extension/NotificationService.h"
#include "tests/sdk/base/push/PushCloudFixture.h"

namespace {

// Sends pushes through the notification service while the local cloud answers, and checks when the
// content is handed back, what the cloud was asked and what lands in the delivered list. The usual
// path is receive(), which starts a flow and collects each hand-over, then finish(), which waits
// for the flow's end. Time is manual, so the guard fires only when a test advances the clock past
// kGuardSeconds. Tests that need a certain order hold the cloud's answers or the posts themselves
// and let them go step by step.
std::vector<std::string> recordIds(const std::vector<UNNotification>& list)
{
    std::vector<std::string> out;
    for (const auto& n : list)
        out.push_back(n.request.content.userInfo["pushRecordId"].stringValue());
    return out;
}

} // namespace

class NotificationServiceFlow : public PushCloudFixture {
protected:
    // The service together with what it handed back. The list is shared, so it can still be read
    // after the service is released.
    struct Run {
        std::shared_ptr<NotificationService> service;
        std::shared_ptr<std::vector<UNNotificationContent>> shown;
    };

    // The SDK is set up by the fixture: the starter only counts.
    Run receive(const Value& payload, const std::string& identifier = "request-1")
    {
        // The starter only counts its calls in starts, so a test can tell how often the service
        // asked for the SDK.
        Run run { NotificationService::make([this](NotificationService&) { ++starts; }),
            std::make_shared<std::vector<UNNotificationContent>>() };
        UNNotificationRequest request { identifier,
            UNNotificationContent { payload["aps"]["alert"]["title"].stringValue(),
                payload["aps"]["alert"]["body"].stringValue(), "default", payload } };
        // The handler holds the list and not the service, so it does not keep the service alive.
        // It appends, so a second hand-over would show as a size of two.
        run.service->didReceiveNotificationRequest(request,
            [shown = run.shown](const UNNotificationContent& content) { shown->push_back(content); });
        return run;
    }

    // An ASSERT in a helper leaves only the helper: after a timeout the calling test goes on to
    // its own checks.
    void finish(const Run& run)
    {
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return run.service->flowEnded(); }, 20));
        // Drained once more after the flow's end, so that a surplus hand-over still queued would
        // be seen.
        NSRunLoop::runUntilIdle();
    }

    std::vector<UNNotification> deliveredNow()
    {
        return UNUserNotificationCenter::currentNotificationCenter()->deliveredNow();
    }

    int starts { 0 };
};

TEST_F(NotificationServiceFlow, PushesThatAreNotConfirmedAreShownAsTheyCameAtOnce)
{
    // Never delivered to the service. It waits at the cloud so that a wrong catch-up would have
    // something to post.
    pushMessage("m0", "Missed");
    Value forged = pushMessage("m1", "Door open");
    forged.set("pushSign", "forged");
    Value other = pushMessage("m2", "Smoke");
    other.set("uid", "uid-somebody-else");

    // The rows are built before the loop runs, so the push "m3" of the last one is sent while the
    // account is still signed in.
    struct Case {
        const char* name;
        Value payload;
        bool signedIn;
        // Whether the content must be there as soon as receive() returns, before the run loop has
        // turned. Only the refused receipt has to wait for the cloud's answer.
        bool handedAtOnce;
        std::size_t confirms;
    } cases[] = {
        { "no record id", Value::dict({ { "aps", Value::dict({ { "alert", Value::dict({ { "title", "Hi" } }) } }) } }), true, true, 0 },
        { "a number as record id", Value::dict({ { "pushRecordId", 7 } }), true, true, 0 },
        { "an empty record id", Value::dict({ { "pushRecordId", "" } }), true, true, 0 },
        { "another account's push", other, true, true, 0 },
        { "receipt refused", forged, true, false, 1 },
        // Last: the account stays signed out.
        { "signed out", pushMessage("m3", "Gas"), false, true, 0 },
    };
    for (const auto& c : cases) {
        if (!c.signedIn)
            JarvoUser::clearUserInfo();
        // Both counters start afresh, so each case sees only its own requests and starts.
        cloud->clearReceived();
        starts = 0;
        auto run = receive(c.payload);
        EXPECT_EQ(starts, 1) << c.name << ": the SDK starts for every push";
        // Must stay ahead of finish(), which runs the loop and would hide a late hand-over.
        EXPECT_EQ(run.shown->size(), c.handedAtOnce ? 1u : 0u) << c.name;
        finish(run);
        ASSERT_EQ(run.shown->size(), 1u) << c.name;
        EXPECT_EQ(run.shown->front().title, c.payload["aps"]["alert"]["title"].stringValue()) << c.name;
        EXPECT_EQ(run.shown->front().userInfo, c.payload) << c.name;
        EXPECT_EQ(cloud->receivedCount(JVSmartPushNotificationBaseService::kConfirmApi), c.confirms) << c.name;
        EXPECT_EQ(cloud->receivedCount(JVSmartPushNotificationBaseService::kFetchApi), 0u) << c.name;
        // The guard does not hand it over a second time.
        clock->advance(NotificationService::kGuardSeconds + 1);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(run.shown->size(), 1u) << c.name;
    }
    EXPECT_TRUE(deliveredNow().empty()) << "nothing was caught up on";
    // The four are m0 to m3: neither the refused receipt nor the cases without one confirmed
    // anything.
    EXPECT_EQ(cloud->pushes().unconfirmedOf(kUid).size(), 4u);
}

// The arriving push is in the list twice, under its record id and under "request-3". Only the copy
// with the running request's identifier may remain.
TEST_F(NotificationServiceFlow, AConfirmedPushRemovesItsDuplicatesAndPostsTheMissedOnes)
{
    Value missedA = pushMessage("m1", "Door open");
    Value missedB = pushMessage("m2", "Window open");
    Value arriving = pushMessage("m3", "Smoke");
    // An earlier re-post of the arriving push, and the arriving one itself.
    deliver(UNNotificationRequest { arriving["pushRecordId"].stringValue(),
        UNNotificationContent { "old", "", "default", Value::dict({ { "pushRecordId", arriving["pushRecordId"] } }) } });
    deliver(UNNotificationRequest { "request-3",
        UNNotificationContent { "Smoke", "", "default", Value::dict({ { "pushRecordId", arriving["pushRecordId"] } }) } });

    // The identifier must match the second delivery above, as it tells the arriving notification
    // from its duplicate.
    auto run = receive(arriving, "request-3");
    finish(run);
    ASSERT_EQ(run.shown->size(), 1u);
    EXPECT_EQ(run.shown->front().title, "Smoke");
    EXPECT_EQ(run.shown->front().userInfo, arriving);

    auto delivered = deliveredNow();
    // The surviving copy was there first, and the missed pushes follow in the order they were
    // sent.
    EXPECT_EQ(recordIds(delivered), (std::vector<std::string> { arriving["pushRecordId"].stringValue(),
                                         missedA["pushRecordId"].stringValue(), missedB["pushRecordId"].stringValue() }));
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[0].request.identifier, "request-3");
    // A re-posted title carries a prefix ending in "]", so only its end is compared.
    EXPECT_TRUE(delivered[1].request.content.title.ends_with("]Door open")) << delivered[1].request.content.title;
    EXPECT_TRUE(cloud->pushes().unconfirmedOf(kUid).empty());

    clock->advance(NotificationService::kGuardSeconds + 1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(run.shown->size(), 1u);
}

// Posts may land out of order: the content waits for all of them.
TEST_F(NotificationServiceFlow, TheContentWaitsForEveryMissedPushToLandWhateverTheOrder)
{
    Value missedA = pushMessage("m1", "Door open");
    Value missedB = pushMessage("m2", "Window open");
    Value missedC = pushMessage("m3", "Gas");
    Value arriving = pushMessage("m4", "Smoke");
    using Done = std::function<void(const std::optional<NSError>&)>;
    // Keeps each post with its completion, so the test decides when and in what order they land.
    std::vector<std::pair<UNNotificationRequest, Done>> posting;
    Run run { NotificationService::make([this](NotificationService&) { ++starts; }),
        std::make_shared<std::vector<UNNotificationContent>>() };
    // Set before the push is handed in, which is why this test does not use receive(): there the
    // flow would already have begun.
    run.service->setPoster([&](UNNotificationRequest request, Done done) {
        posting.emplace_back(std::move(request), std::move(done));
    });
    run.service->didReceiveNotificationRequest(
        UNNotificationRequest { "request-4", UNNotificationContent { "Smoke", "", "default", arriving } },
        [shown = run.shown](const UNNotificationContent& content) { shown->push_back(content); });
    // Three posts for four pushes: the arriving one is not posted again.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return posting.size() == 3; }, 20));
    NSRunLoop::runUntilIdle();

    // The last one sent lands first, then one with an error.
    posting[2].second(std::nullopt);
    // A failed post counts as finished too, otherwise one refusal would hold the content back.
    posting[0].second(NSError("UNErrorDomain", 1, "refused"));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(run.shown->empty()) << "one post is still on its way";
    EXPECT_FALSE(run.service->flowEnded());
    posting[1].second(std::nullopt);
    finish(run);
    ASSERT_EQ(run.shown->size(), 1u);
    EXPECT_EQ(run.shown->front().userInfo, arriving);
    std::vector<std::string> posted;
    // The list is in sending order, m1, m2, m3, although the completions ran as third, first,
    // second.
    for (const auto& [request, done] : posting)
        posted.push_back(request.content.userInfo["pushRecordId"].stringValue());
    EXPECT_EQ(posted, (std::vector<std::string> { missedA["pushRecordId"].stringValue(),
                          missedB["pushRecordId"].stringValue(), missedC["pushRecordId"].stringValue() }));
}

TEST_F(NotificationServiceFlow, ACloudSlowerThanTheGuardStillCatchesUpAfterTheContentWasHanded)
{
    Value missed = pushMessage("m1", "Door open");
    Value arriving = pushMessage("m2", "Smoke");
    // Holds the confirm request at the cloud, so the flow stays open until releaseHeld().
    cloud->injectFault(CloudFault::make(JVSmartPushNotificationBaseService::kConfirmApi, CloudFault::Kind::Hold));
    auto run = receive(arriving);
    // The clock may move only once the request has reached the cloud, or the guard could run out
    // before the flow got that far.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20));
    // Stops 0.1 seconds short of the guard. The 0.2 added below take the time 0.1 past it, so the
    // hand-over is pinned to that narrow span.
    clock->advance(NotificationService::kGuardSeconds - 0.1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(run.shown->empty());
    clock->advance(0.2);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(run.shown->size(), 1u);
    EXPECT_EQ(run.shown->front().userInfo, arriving);
    // Handing the content over does not end the flow: the confirm is still open, and the catch-up
    // comes after it.
    EXPECT_FALSE(run.service->flowEnded());

    cloud->releaseHeld();
    finish(run);
    EXPECT_EQ(run.shown->size(), 1u) << "handed exactly once";
    // Just the missed push is listed, as this test never put the arriving one there itself.
    EXPECT_EQ(recordIds(deliveredNow()), (std::vector<std::string> { missed["pushRecordId"].stringValue() }));
}

TEST_F(NotificationServiceFlow, ExpiryHandsTheContentOverOnceAndAGoneServiceIsNotCalledBack)
{
    Value arriving = pushMessage("m1", "Smoke");
    cloud->injectFault(CloudFault::make(JVSmartPushNotificationBaseService::kConfirmApi, CloudFault::Kind::Hold));
    auto run = receive(arriving);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20));
    // Called twice in a row: the second call must find the content already handed over. The size
    // is checked without turning the run loop.
    run.service->serviceExtensionTimeWillExpire();
    run.service->serviceExtensionTimeWillExpire();
    EXPECT_EQ(run.shown->size(), 1u);

    // Copied first, because the hand-overs are counted after the service is gone.
    auto shown = run.shown;
    run.service.reset();
    cloud->releaseHeld();
    // Waits until the cloud has let the confirm go, so that its answer has a chance to meet the
    // released service.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount(JVSmartPushNotificationBaseService::kConfirmApi) == 1
                                                 && cloud->heldCount() == 0; }, 20));
    // Also takes the time past the guard, which must not hand the content over again.
    clock->advance(NotificationService::kGuardSeconds + 1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(shown->size(), 1u);
    // A fetch would follow the confirm in a living flow, so zero shows that the flow ended with
    // its service.
    EXPECT_EQ(cloud->receivedCount(JVSmartPushNotificationBaseService::kFetchApi), 0u);
}

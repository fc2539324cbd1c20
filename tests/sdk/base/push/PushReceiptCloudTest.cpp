// The push-receipt service against the local cloud: what a receipt sends
// and how the cloud's check answers, and which missed pushes a fetch hands
// back.

#include "tests/sdk/base/push/PushCloudFixture.h"

class PushReceipt : public PushCloudFixture { };

TEST_F(PushReceipt, TheCloudTakesAReceiptOnlyWithTheSignItIssuedForThisAccount)
{
    Value mine = pushMessage("m1", "Door open");
    // The other account needs a token of its own, or its push would have no delivery and
    // pushMessage would fail its check.
    cloud->pushes().registerToken("uid-other-account", "phone-9", "token-9");
    Value theirs = pushMessage("m3", "Window open", "uid-other-account");

    Value forged = mine;
    forged.set("pushSign", std::string(64, '0'));
    Value otherRecord = mine;
    // Serial number and sign still belong to m1 while the record id is that of m3, so this case
    // shows that the sign is tied to the record.
    otherRecord.set("msgId", theirs["msgId"]);

    // A refusal is an ordinary answer: all five cases must reach the success block, four of them
    // with false.
    struct Case {
        const char* name;
        Value payload;
        bool accepted;
    } cases[] = {
        { "the push as it came", mine, true },
        { "a forged sign", forged, false },
        { "the sign of another record id", otherRecord, false },
        { "another account's delivery", theirs, false },
        { "no delivery keys at all", Value::dict({ { "aps", Value::dict({}) } }), false },
    };
    for (const auto& c : cases) {
        cloud->clearReceived();
        auto outcome = confirm(c.payload);
        EXPECT_EQ(outcome.calls, 1) << c.name;
        ASSERT_TRUE(outcome.accepted) << c.name;
        EXPECT_EQ(*outcome.accepted, c.accepted) << c.name;
        auto sent = cloud->receivedCalls(JVSmartPushNotificationBaseService::kConfirmApi);
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].version, "2.0");
        for (const char* key : { "pushSerialNum", "pushSign", "msgId" }) {
            // Missing keys go as empty texts, never as absent ones.
            EXPECT_TRUE(sent[0].params[key].isString()) << c.name << " " << key;
            // For the payload without delivery keys both sides read as empty text, so this
            // comparison alone would not notice an absent parameter; the isString check above
            // does.
            EXPECT_EQ(sent[0].params[key].stringValue(), c.payload[key].stringValue()) << c.name << " " << key;
        }
    }
    // Taken once: no longer unconfirmed.
    for (const auto& r : cloud->pushes().unconfirmedOf(kUid))
        EXPECT_NE(r["msgId"], mine["msgId"]);
}

// The sign-out has to fall between the sending of the receipt and its answer, so the cloud holds
// the request meanwhile.
TEST_F(PushReceipt, AReceiptTakenWhileTheUserSignedOutIsNo)
{
    Value payload = pushMessage("m1", "Door open");
    cloud->injectFault(CloudFault::make(JVSmartPushNotificationBaseService::kConfirmApi, CloudFault::Kind::Hold));
    // confirm() cannot be used here: it waits for a callback, and none is due until the test
    // itself releases the held request.
    auto out = std::make_shared<Confirmed>();
    JVSmartPushNotificationBaseService::shareInstance()->comfirmRemoteNotificationReceived(payload,
        [out](bool accepted) { out->calls++; out->accepted = accepted; },
        [out](const NSError& error) { out->calls++; out->error = error; });
    // Signing out before the request has reached the cloud would test a different case, a receipt
    // sent without an account.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20));
    JarvoUser::clearUserInfo();
    cloud->releaseHeld();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return out->calls > 0; }, 20));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(out->calls, 1);
    // Compared as an optional, so a block that never set the value fails as well: unset is not
    // equal to false.
    EXPECT_EQ(out->accepted, std::optional<bool>(false));
}

TEST_F(PushReceipt, AFailedReceiptEndsInTheFailureBlockOnly)
{
    cloud->injectFault(CloudFault::serverError(JVSmartPushNotificationBaseService::kConfirmApi, "SYSTEM_ERROR", "busy"));
    auto outcome = confirm(pushMessage("m1", "Door open"));
    EXPECT_EQ(outcome.calls, 1);
    // Tests that the optional is unset, not that the answer was false; a false here would mean the
    // success block had run.
    EXPECT_FALSE(outcome.accepted);
    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.error->domain().empty());
}

// Three pushes are waiting: m1 is the missed one, m2 is named as just received and m3 is on
// screen. Only m1 may come back.
TEST_F(PushReceipt, AFetchLeavesOutTheReceivedPushAndWhatIsOnScreen)
{
    Value first = pushMessage("m1", "Door open");
    Value received = pushMessage("m2", "Smoke");
    Value shown = pushMessage("m3", "Water leak");
    // m3 is on screen already, under an identifier of its own.
    deliver(UNNotificationRequest { "shown-elsewhere", UNNotificationContent { "Water leak", "", "default",
        Value::dict({ { "pushRecordId", shown["pushRecordId"] } }) } });

    auto fetched = fetch(received);
    EXPECT_EQ(fetched->calls.load(), 1);
    ASSERT_FALSE(fetched->error) << fetched->error->description();
    // The process block runs for all three pushes, before the received and the shown one are
    // dropped: 3 processed, 1 handed over.
    EXPECT_EQ(fetched->processed.load(), 3);
    // A request takes its pushRecordId as identifier. The m3 on screen has another identifier, so
    // it can only be recognised by the pushRecordId in its userInfo.
    ASSERT_EQ(identifiers(fetched->requests), (std::vector<std::string> { first["pushRecordId"].stringValue() }));
    const auto& posted = fetched->requests[0].content;
    EXPECT_TRUE(posted.title.starts_with("[")) << posted.title;
    EXPECT_TRUE(posted.title.ends_with("]Door open")) << posted.title;
    // The text between the brackets is not fixed, only required: "[]Door open" has 11 characters,
    // so the title needs at least 12.
    EXPECT_GT(posted.title.size(), std::string("[]Door open").size());
    EXPECT_EQ(posted.body, "body of m1");
    EXPECT_EQ(posted.sound, "default");
    EXPECT_EQ(posted.userInfo["uid"].stringValue(), kUid);
    EXPECT_EQ(posted.userInfo["link"], first["link"]);
    EXPECT_EQ(posted.userInfo["pushSerialNum"], first["pushSerialNum"]);
    EXPECT_EQ(posted.userInfo["aps"]["mutable-content"].intValue(), 1);

    // Handed over: the next fetch has nothing left.
    auto again = fetch(Value());
    // A fetch without a received push is valid and gives an empty list, not an error. Nothing
    // names m2 this time, so its absence shows that the first fetch settled it too.
    EXPECT_FALSE(again->error);
    EXPECT_TRUE(again->requests.empty());
}

// The sign of the received push vouches for the whole fetch. When it is refused, the failure block
// runs once and m1 stays unconfirmed, so a later fetch can still get it.
TEST_F(PushReceipt, AFetchWithAForgedSignFailsAndKeepsThePushes)
{
    Value received = pushMessage("m1", "Door open");
    received.set("pushSign", "forged");
    auto fetched = fetch(received);
    EXPECT_EQ(fetched->calls.load(), 1);
    ASSERT_TRUE(fetched->error);
    EXPECT_TRUE(fetched->requests.empty());
    EXPECT_EQ(cloud->pushes().unconfirmedOf(kUid).size(), 1u);
}

TEST_F(PushReceipt, TheCloudPushesOnlyWhatTheSwitchesLetThrough)
{
    // Uses the cloud's own pushMessage, because the fixture's helper expects exactly one delivery
    // and this account is about to have two phones.
    auto& pushes = cloud->pushes();
    pushes.registerToken(kUid, "phone-2", "token-2");
    Value alarm = Value::dict({ { "id", "a" }, { "msgType", 1 }, { "msgTypeContent", "Door" } });
    Value notice = Value::dict({ { "id", "n" }, { "msgType", 3 }, { "msgTypeContent", "News" } });
    EXPECT_EQ(pushes.pushMessage(kUid, alarm).size(), 2u);

    // Closing type 0 stops the msgType 1 message on both phones, while the msgType 3 message still
    // goes out twice.
    auto switched = call("jarvo.m.msg.notice.switch.setting", Value::dict({ { "type", 0 }, { "close", true } }));
    ASSERT_FALSE(switched.error);
    EXPECT_TRUE(pushes.pushMessage(kUid, alarm).empty());
    EXPECT_EQ(pushes.pushMessage(kUid, notice).size(), 2u);

    // This switch works per phone: with phone-2 off, the notice drops from two deliveries to one,
    // to the token registered in SetUp.
    switched = call("jarvo.m.device.push.status.switch", Value::dict({ { "deviceId", "phone-2" }, { "status", 0 } }));
    ASSERT_FALSE(switched.error);
    auto sent = pushes.pushMessage(kUid, notice);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].token, "token-1");

    // The check is asked with the message itself, and true holds the push back, here for the id
    // "n".
    pushes.setQuietCheck([](const std::string&, const Value& message) { return message["id"].stringValue() == "n"; });
    EXPECT_TRUE(pushes.pushMessage(kUid, notice).empty());
    pushes.setQuietCheck(nullptr);
}

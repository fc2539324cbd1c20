// What a push opens and how it is presented in the foreground.

#include <gtest/gtest.h>

#include "features/messages/push/JVSmartPushNotificationModuleImpl.h"

// Checks the three decisions made about a push: which link it opens, whether it is still new, and
// how it is presented in the foreground. The first two are static functions of the payload plus
// the account or the time passed in, so they need no module; the third goes through the
// notification delegate call and its completion handler. Each test is a table of payloads with the
// expected answer.
TEST(JVSmartPushNotificationModule, APushLinkOpensOnlyForTheSignedInAccount)
{
    struct Case {
        const char* name;
        Value payload;
        std::string signedIn;
        // Empty when nothing may open. A push without a uid opens for the signed-in account, one
        // with a uid only when the two are equal. For a video call the milliseconds are cut, not
        // rounded: 1700000000999 gives time=1700000000.
        std::optional<std::string> opened;
    } cases[] = {
        { "own push", Value::dict({ { "uid", "u1" }, { "link", "kalvorsmart://messageCenter?category=0" } }), "u1",
            std::string("kalvorsmart://messageCenter?category=0") },
        { "no addressee", Value::dict({ { "link", "kalvorsmart://messageCenter" } }), "u1",
            std::string("kalvorsmart://messageCenter") },
        { "another account's push", Value::dict({ { "uid", "u2" }, { "link", "kalvorsmart://messageCenter" } }), "u1",
            std::nullopt },
        { "signed out", Value::dict({ { "uid", "u1" }, { "link", "kalvorsmart://messageCenter" } }), "", std::nullopt },
        { "no link", Value::dict({ { "uid", "u1" } }), "u1", std::nullopt },
        { "a link that is not text", Value::dict({ { "uid", "u1" }, { "link", 5 } }), "u1", std::nullopt },
        { "video call, time in whole seconds",
            Value::dict({ { "link", "kalvorsmart://cam?videoCall=1" }, { "ts", "1700000000999" } }), "u1",
            std::string("kalvorsmart://cam?videoCall=1&time=1700000000") },
        { "a time without a video call", Value::dict({ { "link", "kalvorsmart://cam?x=1" }, { "ts", "1700000000999" } }),
            "u1", std::string("kalvorsmart://cam?x=1") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVSmartPushNotificationModuleImpl::linkToOpen(c.payload, c.signedIn), c.opened) << c.name;
}

// The payload's time is in milliseconds and now is in seconds. With now at 1700000100, a ts of
// 1700000080100 is 19.9 s old and new, while 1700000080000 is exactly 20 s old and is not.
TEST(JVSmartPushNotificationModule, APushIsNewUnlessItsTimeIsTwentySecondsOld)
{
    const double now = 1700000100.0;
    struct Case {
        const char* name;
        // Text, whole numbers and fractions are all read. A missing, zero, negative or unreadable
        // time counts as new. "1700000000000ms" shows that the whole text must be a number: its
        // digits alone would be 100 s old.
        Value ts;
        bool fresh;
    } cases[] = {
        { "no time", Value(), true },
        { "an empty time", Value(""), true },
        { "now", Value("1700000100000"), true },
        { "19.9 s old", Value("1700000080100"), true },
        { "20 s old", Value("1700000080000"), false },
        { "20 s old, as a number", Value(std::int64_t(1700000080000)), false },
        { "19.9 s old, as a fraction", Value(1700000080100.0), true },
        { "0", Value("0"), true },
        { "0 as a number", Value(0), true },
        { "negative", Value("-5000"), true },
        { "negative as a number", Value(-5000), true },
        { "not a number", Value("yesterday"), true },
        { "digits then text", Value("1700000000000ms"), true },
    };
    for (const auto& c : cases) {
        Value payload = Value::dict({ { "uid", "u1" } });
        // A nil value stands for a payload with no ts key at all, which differs from the empty
        // text in the next case.
        if (!c.ts.isNil())
            payload.set("ts", c.ts);
        EXPECT_EQ(JVSmartPushNotificationModuleImpl::isFresh(payload, now), c.fresh) << c.name;
    }
}

// The type in the link is used before msgType, in both directions: a doorbell link silences an
// ordinary msgType, and an alarm link presents a push whose msgType is doorbell.
TEST(JVSmartPushNotificationModule, DoorbellsAreNotPresentedAndTheLinksTypeWins)
{
    struct Case {
        Value payload;
        unsigned options;
    } cases[] = {
        { Value::dict({ { "msgType", "1" } }),
            UNNotificationPresentationOptionBadge | UNNotificationPresentationOptionSound | UNNotificationPresentationOptionAlert },
        { Value::dict({ { "msgType", "doorbell" } }), UNNotificationPresentationOptionNone },
        { Value::dict({ { "link", "kalvorsmart://cam?type=ac_doorbell&devId=d1" }, { "msgType", "1" } }),
            UNNotificationPresentationOptionNone },
        { Value::dict({ { "link", "kalvorsmart://cam?type=alarm" }, { "msgType", "doorbell" } }),
            UNNotificationPresentationOptionBadge | UNNotificationPresentationOptionSound | UNNotificationPresentationOptionAlert },
    };
    auto module = std::make_shared<JVSmartPushNotificationModuleImpl>();
    for (const auto& c : cases) {
        // Starts empty because the option for no presentation is 0, so a handler that was never
        // called can be told from one that answered with none.
        std::optional<unsigned> answered;
        UNNotification notification { UNNotificationRequest { "r", UNNotificationContent { "t", "b", "default", c.payload } }, 0 };
        // The handler has to run before this call returns, since the answer is compared straight
        // afterwards with no run loop in between.
        module->userNotificationCenter_willPresentNotification(nullptr, notification, [&](unsigned o) { answered = o; });
        EXPECT_EQ(answered, std::optional<unsigned>(c.options)) << c.payload.toJSON();
    }
}

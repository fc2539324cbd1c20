// Turning fetched records into requests: the payload, the identifier, the
// time prefix and the fetch's filter, with nobody signed in.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/push/JVSmartPushNotificationBaseService.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/sdk/base/push/PushCloudFixture.h"

namespace {

using Service = JVSmartPushNotificationBaseService;

// The serial and the record id are separate arguments because the filter matches the received push
// by serial and the known ones by id. The default ts is text, the form that jv_pushTimePrefix
// accepts.
Value record(const std::string& msgId, const std::string& serial, Value ts = Value("1700000000000"))
{
    return Value::dict({ { "title", "T" + msgId }, { "msg", "M" }, { "msgId", msgId }, { "pushSerialNum", serial },
        { "ts", ts } });
}


// The first test needs nobody signed in, or the payload could carry a uid. clearUserInfo leaves
// its logout announcement for the run loop, so TearDown runs the loop to keep that work out of the
// next test.
class PushRequestBuilding : public ::testing::Test {
protected:
    void SetUp() override { JarvoUser::clearUserInfo(); }
    void TearDown() override { NSRunLoop::runUntilIdle(); }
};

} // namespace

TEST_F(PushRequestBuilding, ARecordBecomesAPushShapedPayload)
{
    Value payload = Service::unconfirmedNotificationUserInfoFromDictionary(Value::dict({ { "title", "Door" },
        { "msg", "open" }, { "link", "kalvorsmart://x" }, { "msgId", "r1" }, { "pushSerialNum", "s1" }, { "ts", "5" } }));
    EXPECT_EQ(payload["aps"]["alert"]["title"].stringValue(), "Door");
    EXPECT_EQ(payload["aps"]["alert"]["body"].stringValue(), "open");
    EXPECT_EQ(payload["aps"]["sound"].stringValue(), "default");
    EXPECT_EQ(payload["aps"]["mutable-content"].intValue(), 1);
    EXPECT_EQ(payload["pushRecordId"].stringValue(), "r1");
    EXPECT_EQ(payload["pushSerialNum"].stringValue(), "s1");
    EXPECT_EQ(payload["link"].stringValue(), "kalvorsmart://x");
    EXPECT_EQ(payload["ts"].stringValue(), "5");
    EXPECT_TRUE(payload["uid"].isNil()) << "nobody is signed in";
    EXPECT_TRUE(payload["msgId"].isNil());

    // Without a title or text the alert is still there, as an empty dictionary, and a sound in the
    // record takes the place of "default".
    Value bare = Service::unconfirmedNotificationUserInfoFromDictionary(Value::dict({ { "sound", "bell" } }));
    EXPECT_TRUE(bare["aps"]["alert"].isDictionary());
    EXPECT_EQ(bare["aps"]["alert"].count(), 0u);
    EXPECT_EQ(bare["aps"]["sound"].stringValue(), "bell");
    // Nil, an empty dictionary, a list and plain text all give nil, so a caller has to check the
    // payload before building a request from it.
    for (const Value& junk : { Value(), Value::dict({}), Value::array({ Value(1) }), Value("x") })
        EXPECT_TRUE(Service::unconfirmedNotificationUserInfoFromDictionary(junk).isNil()) << junk.toJSON();
}

TEST_F(PushRequestBuilding, RequestsTakeTheirIdentifierAndSoundFromThePayload)
{
    EXPECT_FALSE(jv_notificationRequestFromUserInfo(Value(), nullptr));
    // A record id alone is not enough: without "aps" there is no request.
    EXPECT_FALSE(jv_notificationRequestFromUserInfo(Value::dict({ { "pushRecordId", "r" } }), nullptr));

    auto named = jv_notificationRequestFromUserInfo(
        Value::dict({ { "aps", Value::dict({ { "sound", "bell" } }) }, { "pushRecordId", "r1" } }), nullptr);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->identifier, "r1");
    EXPECT_EQ(named->content.sound, "bell");

    // An empty "aps" does give a request. With no pushRecordId to name it, the identifier falls
    // back to the current time.
    auto unnamed = jv_notificationRequestFromUserInfo(Value::dict({ { "aps", Value::dict({}) } }), nullptr);
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->content.sound, "default");
    // The time in milliseconds: 13 digits.
    EXPECT_EQ(unnamed->identifier.size(), 13u) << unnamed->identifier;
    // The length check would accept any 13 characters; npos here means that no character lies
    // outside the digits.
    EXPECT_EQ(unnamed->identifier.find_first_not_of("0123456789"), std::string::npos);
}

// The same instant is given as text and as a number, so the type alone decides. The function
// changes the title in place and leaves it untouched for the other forms.
TEST_F(PushRequestBuilding, OnlyATextTimeGetsThePrefix)
{
    struct Case {
        const char* name;
        Value ts;
        bool prefixed;
    } cases[] = {
        { "text", Value("1700000000000"), true },
        { "number", Value(std::int64_t(1'700'000'000'000)), false },
        { "empty text", Value(""), false },
        { "missing", Value(), false },
    };
    for (const auto& c : cases) {
        UNMutableNotificationContent content { "Door", "", "default", Value::dict({ { "ts", c.ts } }) };
        jv_pushTimePrefix(content);
        if (c.prefixed) {
            // The time's exact text is left open; the check covers its frame: an opening bracket,
            // a colon somewhere, and the old title straight after the closing bracket.
            EXPECT_TRUE(content.title.starts_with("[")) << c.name << ": " << content.title;
            EXPECT_TRUE(content.title.ends_with("]Door")) << c.name << ": " << content.title;
            EXPECT_NE(content.title.find(':'), std::string::npos) << c.name << ": " << content.title;
        } else {
            EXPECT_EQ(content.title, "Door") << c.name;
        }
    }
}

TEST_F(PushRequestBuilding, TheFetchFilterKeepsOrderAndDropsTheReceivedAndTheKnown)
{
    // Six of the eight entries are records; the empty dictionary and the text fall out. Id "c"
    // comes twice, under an empty serial and under "s4", and both stay: equal ids within one
    // answer are not merged.
    Value answer = Value::array({ record("a", "s1"), record("b", "s2"), Value::dict({}), Value("junk"),
        record("c", ""), record("c", "s4"), record("d", "s5"), record("e", "s6") });
    struct Case {
        const char* name;
        Value received;
        std::vector<std::string> known;
        std::vector<std::string> kept;
    } cases[] = {
        { "nothing received, nothing known", Value(), {}, { "a", "b", "c", "c", "d", "e" } },
        { "the received serial", Value::dict({ { "pushSerialNum", "s2" } }), {}, { "a", "c", "c", "d", "e" } },
        // An empty serial never matches, even an empty received one.
        { "empty received serial", Value::dict({ { "pushSerialNum", "" } }), {}, { "a", "b", "c", "c", "d", "e" } },
        { "known record ids", Value(), { "a", "d" }, { "b", "c", "c", "e" } },
        { "known empty key", Value(), { "" }, { "a", "b", "c", "c", "d", "e" } },
    };
    for (const auto& c : cases) {
        int processed = 0;
        auto kept = Service::requestsToPost(answer, c.received, c.known,
            [&](UNMutableNotificationContent&) { ++processed; });
        EXPECT_EQ(identifiers(kept), c.kept) << c.name;
        // The block runs for the six records in each case, also for those the filter drops: with
        // "s2" received, five are kept and six processed.
        EXPECT_EQ(processed, 6) << c.name;
    }
    for (const Value& notList : { Value(), Value::dict({ { "a", 1 } }), Value::array({}) })
        EXPECT_TRUE(Service::requestsToPost(notList, Value(), {}, nullptr).empty());
}

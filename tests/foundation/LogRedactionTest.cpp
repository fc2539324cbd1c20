// What of a cloud answer reaches a log line: secrets hidden by their names
// and by their shape, ids and plain words kept.
#include <gtest/gtest.h>

#include "foundation/log/JVLogRedaction.h"

namespace {

constexpr const char* kHidden = JVLogRedaction::kRedacted;

TEST(LogRedaction, ASigMeshRecordKeepsItsIdsAndLosesBothKeys)
{
    Value answer = *Value::fromJSON(R"({"success": true, "result": {"sigmesh": [{
        "meshId": "sigmesh1001", "name": "9f3c0a7be21d4c5a8e6f1b2c3d4e5f60",
        "meshKey": "0a1b2c3d4e5f60718293a4b5c6d7e8f9", "ownerId": 5, "pv": "2.2", "share": false,
        "code": ""}], "mesh": [{"meshId": "vmesh1002", "name": "Upstairs", "localKey": "3a9f0c1d2e4b5a6c",
        "password": "1a2b3c4d"}]}})");
    Value out = JVLogRedaction::redacted(answer);
    const Value& sig = out["result"]["sigmesh"][0];
    EXPECT_EQ(sig["meshId"], Value("sigmesh1001"));
    EXPECT_EQ(sig["name"], Value(kHidden)) << "a SIG mesh's name is its network key";
    EXPECT_EQ(sig["meshKey"], Value(kHidden));
    EXPECT_EQ(sig["pv"], Value("2.2"));
    EXPECT_EQ(sig["ownerId"], Value(5));
    const Value& mesh = out["result"]["mesh"][0];
    EXPECT_EQ(mesh["name"], Value("Upstairs"));
    EXPECT_EQ(mesh["localKey"], Value(kHidden));
    EXPECT_EQ(mesh["password"], Value(kHidden));
    EXPECT_EQ(out["success"], Value(true));
}

TEST(LogRedaction, ValuesByShapeInsideAndOutsideRecords)
{
    struct Case {
        const char* value;
        bool hiddenInRecord;
        bool hiddenOutside;
    };
    const Case cases[] = {
        { "3a9f0c1d2e4b5a6c", true, true }, // 16 hex: a local key
        { "3A9F0C1D2E4B5A6C3A9F0C1D2E4B5A6C", true, true },
        { "1234567890123456", true, true }, // hex with no letter is still hex
        { "kTqZ9mRwLpXvN7sy", true, false }, // a token of letters and digits
        { "aGVsbG8gd29ybGQh/+Z9k2==", true, false }, // base64
        { "3a9f0c1d2e4b5a6", false, false }, // 15 hex: too short for a key
        { "Living room lamp 2", false, false }, // words with spaces
        { "https://cloud.kalvor.test/pic/a1b2c3d4e5f6a7b8.png", false, false },
        { "zzzzzzzz11111111", false, false }, // letters and digits, no entropy
        { "Upstairs", false, false },
        { "", false, false },
    };
    for (const Case& c : cases) {
        Value record = Value::dict({ { "devId", "vdev1" }, { "field", c.value } });
        Value plain = Value::dict({ { "field", c.value } });
        EXPECT_EQ(JVLogRedaction::redacted(record)["field"] == Value(kHidden), c.hiddenInRecord) << c.value;
        EXPECT_EQ(JVLogRedaction::redacted(plain)["field"] == Value(kHidden), c.hiddenOutside) << c.value;
    }
}

TEST(LogRedaction, SecretNamesIdNamesNestingAndJsonTexts)
{
    for (const char* name : { "sid", "SIGN", "ecode", "code", "passwd", "newPassword", "secretKey", "token",
             "sessionId", "localKey", "meshKey", "netKey", "devKey", "secKey" })
        EXPECT_TRUE(JVLogRedaction::isSecretName(name)) << name;
    for (const char* name : { "name", "countryCode", "devId", "meshId", "pv", "icon" })
        EXPECT_FALSE(JVLogRedaction::isSecretName(name)) << name;

    // An id keeps its value even when it looks like hex.
    Value device = Value::dict({ { "devId", "eb1234567890abcdef12" }, { "uuid", "0123456789abcdef" },
        { "extra", Value::dict({ { "k", "kTqZ9mRwLpXvN7sy" } }) } });
    Value out = JVLogRedaction::redacted(Value::array({ device }));
    EXPECT_EQ(out[0]["devId"], Value("eb1234567890abcdef12"));
    EXPECT_EQ(out[0]["uuid"], Value("0123456789abcdef"));
    EXPECT_EQ(out[0]["extra"]["k"], Value(kHidden)) << "below a record is inside it";
    // A nil secret stays nil, so a log tells "absent" from "hidden".
    EXPECT_TRUE(JVLogRedaction::redacted(Value::dict({ { "sid", Value::null() } }))["sid"].isNull());

    // A text that holds JSON is redacted inside.
    Value wrapped = Value::dict({ { "detail",
        Value::dict({ { "meshId", "m1" }, { "name", "9f3c0a7be21d4c5a8e6f1b2c3d4e5f60" } }).toJSON() } });
    std::string text = JVLogRedaction::redacted(wrapped)["detail"].stringValue();
    EXPECT_EQ(text.find("9f3c0a7b"), std::string::npos) << text;
    EXPECT_NE(text.find("\"m1\""), std::string::npos) << text;
}

} // namespace

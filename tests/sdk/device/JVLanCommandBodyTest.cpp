// The command bodies of each local protocol version, and the version text
// read from a broadcast.

#include <gtest/gtest.h>

#include "sdk/device/Service/JVLanCommandBody.h"

namespace {

// Checks the pure functions that build local command bodies and read version text, using tables of
// versions and the exact keys or values each should give. This helper lists a body's keys in the
// dictionary's own iteration order, and the tables list theirs alphabetically to match. Time and
// counters are passed in by the tests, so each result is fixed and no device or network is needed.
std::vector<std::string> keysOf(const Value& v)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : v.dictionaryValue())
        keys.push_back(key);
    return keys;
}

TEST(LanCommandBodyTest, EachVersionGetsItsOwnKeys)
{
    struct Case {
        double lpv;
        std::vector<std::string> keys;
        bool counted;
    };
    const Value dps = Value::dict({ { "1", true } });
    // The version bands are not a simple "newer has more": 3.15 lies between 3.1 and 3.2 but gets
    // the plain body of 3.0, and from 3.4 on even uid is gone.
    for (const Case& c : {
             Case { 0, { "devId", "dps", "uid" }, false },
             Case { 3.0, { "devId", "dps", "uid" }, false },
             Case { 3.1, { "devId", "dps", "expire", "t", "uid" }, false },
             Case { 3.15, { "devId", "dps", "uid" }, false },
             Case { 3.2, { "devId", "dps", "expire", "o", "s", "t", "uid" }, true },
             Case { 3.3, { "devId", "dps", "expire", "o", "s", "t", "uid" }, true },
             Case { 3.4, { "devId", "dps" }, false },
             Case { 3.5, { "devId", "dps" }, false },
         }) {
        SCOPED_TRACE(c.lpv);
        int asked = 0;
        // The counters come from a block and not as plain values, so the test can see whether a
        // body asked for them. Asking without need would use up a number.
        Value body = JVLanCommandBody::deviceBody(c.lpv, "d1", dps, "u1", 1'700'000'123, [&] {
            ++asked;
            return std::pair<std::int64_t, std::int64_t> { 8, 4711 };
        });
        EXPECT_EQ(keysOf(body), c.keys);
        EXPECT_EQ(asked, c.counted ? 1 : 0) << "only the counted versions raise the counter";
        EXPECT_EQ(body["dps"], dps);
        EXPECT_EQ(body["devId"].stringValue(), "d1");
        if (body.contains("t")) {
            EXPECT_EQ(body["t"], Value("1700000123")) << "t travels as text";
            // The expiry lies ten seconds after t: 1700000123 + 10 = 1700000133.
            EXPECT_EQ(body["expire"], Value("1700000133")) << "as text too, when the app stops waiting";
        }
        if (c.counted) {
            EXPECT_EQ(body["s"].intValue(), 8);
            EXPECT_EQ(body["o"].intValue(), 4711);
        }
    }
}

TEST(LanCommandBodyTest, SubDevicesGoThroughTheirGateway)
{
    const Value dps = Value::dict({ { "2", 40 } });
    struct Case {
        double parentLpv;
        std::uint64_t kind;
        Value expected;
    };
    // Kind 3 addresses the node itself through cid, kind 8 names the gateway as devId. With a 3.4
    // parent both lose t and expire; with 3.3, a t of 100 gives an expire of 110.
    for (const Case& c : {
             Case { 3.4, 3, Value::dict({ { "cid", "n7" }, { "ctype", 0 }, { "dps", dps } }) },
             Case { 3.3, 3,
                 Value::dict({ { "cid", "n7" }, { "ctype", 0 }, { "dps", dps }, { "t", "100" }, { "expire", "110" } }) },
             Case { 3.4, 8, Value::dict({ { "devId", "gw" }, { "dps", dps } }) },
             Case { 3.3, 8,
                 Value::dict(
                     { { "t", "100" }, { "uid", "u1" }, { "devId", "gw" }, { "dps", dps }, { "expire", "110" } }) },
         }) {
        SCOPED_TRACE(std::to_string(c.parentLpv) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(JVLanCommandBody::subDeviceBody(c.parentLpv, c.kind, "gw", "n7", dps, "u1", 100), c.expected);
    }
}

TEST(LanCommandBodyTest, WrapAndVersionText)
{
    Value inner = Value::dict({ { "devId", "d" }, { "dps", Value::dict({ { "1", false } }) } });
    // In this wrapper t and expire are numbers, unlike the text in the 3.x bodies above. The same
    // ten seconds apply: 99 + 10 = 109.
    EXPECT_EQ(JVLanCommandBody::wrapProtocol5(inner, 99, 3, 12),
        Value::dict({ { "protocol", 5 }, { "t", 99 }, { "s", 3 }, { "o", 12 }, { "data", inner }, { "expire", 109 } }));
    struct Case {
        const char* text;
        double version;
    };
    // One leading "v" is accepted, and text without a number reads as 0 rather than as an error.
    for (const Case& c : { Case { "v3.4", 3.4 }, Case { "3.3", 3.3 }, Case { "", 0 }, Case { "v", 0 },
             Case { "abc", 0 }, Case { "3.5", 3.5 } }) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(JVLanCommandBody::versionOf(c.text), c.version);
    }
    EXPECT_EQ(JVLanCommandBody::versionText("v3.4"), "3.4");
}

} // namespace

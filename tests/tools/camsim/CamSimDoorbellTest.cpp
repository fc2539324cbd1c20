// camsim's doorbell messages as the protocol page writes them: the ring's
// body by kind and time, the snapshot point's hex text, and which call
// messages from the app become reports.

#include <gtest/gtest.h>

#include "tools/camsim/CamSimDoorbell.h"

TEST(CamSimDoorbell, RingsSnapshotsAndCallReportsFollowTheProtocolPage)
{
    // The third argument, 42 here, is the fallback time. A number is kept as given, a null leaves
    // the time out altogether, and a value that is neither, such as "soon", is replaced by 42.
    struct Ring {
        const char* kind;
        Value time;
        const char* json;
    } rings[] = {
        { "doorbell", Value(1766880000), R"({"etype":"doorbell","time":1766880000})" },
        { "ac_doorbell", Value(1000), R"({"etype":"ac_doorbell","time":1000})" },
        { "ac_doorbell", Value::null(), R"({"etype":"ac_doorbell"})" },
        { "ac_doorbell", Value("soon"), R"({"etype":"ac_doorbell","time":42})" },
    };
    for (const auto& r : rings)
        EXPECT_EQ(CamSimDoorbell::ringBody(r.kind, r.time, 42).toJSON(), r.json) << r.kind << " " << r.time.toJSON();

    EXPECT_EQ(CamSimDoorbell::hexOf("http://127.0.0.1:9/visitor.jpg"),
        "687474703a2f2f3132372e302e302e313a392f76697369746f722e6a7067");
    EXPECT_EQ(CamSimDoorbell::hexOf(""), "");
    // 0xff is negative where char is signed and must still give ff, not a sign-extended ffffffff;
    // 0x01 keeps its leading zero, so each byte takes two digits.
    EXPECT_EQ(CamSimDoorbell::hexOf("\xff\x01"), "ff01");

    // A report is the message's data with "report":"call" added, and it needs the type ac_doorbell
    // and a dictionary as data. The event name is passed on as it came, heartbeat as well as
    // accept. A body that is an array gives no report instead of failing.
    struct Call {
        Value body;
        const char* report; // nullptr: none
    } calls[] = {
        { Value::dict({ { "type", "ac_doorbell" }, { "data", Value::dict({ { "event", "accept" }, { "devId", "bell" } }) } }),
            R"({"devId":"bell","event":"accept","report":"call"})" },
        { Value::dict({ { "type", "ac_doorbell" }, { "data", Value::dict({ { "event", "heartbeat" }, { "devId", "bell" } }) } }),
            R"({"devId":"bell","event":"heartbeat","report":"call"})" },
        { Value::dict({ { "type", "doorbell" }, { "data", Value::dict({ { "event", "stop" } }) } }), nullptr },
        { Value::dict({ { "type", "ac_doorbell" }, { "data", "stop" } }), nullptr },
        { Value::array({ 1 }), nullptr },
    };
    for (const auto& c : calls) {
        Value report = CamSimDoorbell::reportOf(c.body);
        // The null pointer is handled apart because it marks a missing report and has no text to
        // compare.
        if (!c.report)
            EXPECT_TRUE(report.isNil()) << c.body.toJSON();
        else
            EXPECT_EQ(report.toJSON(), c.report) << c.body.toJSON();
    }
}

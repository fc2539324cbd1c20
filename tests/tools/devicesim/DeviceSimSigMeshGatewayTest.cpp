// The simulated SIG mesh gateway's bridge: orders change which of its
// nodes hear a group address, commands reach one node or every
// subscriber, and what it answers for nodes it does not have.

#include <gtest/gtest.h>

#include "tools/devicesim/DeviceSimSigMeshGateway.h"

namespace {

// The three nodes start differently on purpose: one with a switch, one with a switch and a second
// point, and one with no points at all. None has a schema.
std::unique_ptr<DeviceSimSigMeshGateway> gatewayWithNodes()
{
    DeviceSimProfile profile;
    profile.gwId = "gw-a";
    profile.localKey = "4f1c8a2e9b7d6035";
    return std::make_unique<DeviceSimSigMeshGateway>(profile, DeviceSimMqttDevice::Options {},
        std::vector<DeviceSimSigMeshGateway::Node> { { "0100", Value::dict({ { "1", false } }) },
            { "0110", Value::dict({ { "1", false }, { "2", 10 } }) }, { "0118", Value() } });
}

// Builds an order in which action 0 joins and 1 leaves. The node ids are plain Values, so a test
// can also put in something that is not a text, such as the number 7.
Value order(std::int64_t action, const char* gid, std::initializer_list<Value> cids)
{
    return Value::dict({ { "action", action }, { "gid", gid }, { "cids", Value::array(cids) } });
}

} // namespace

TEST(DeviceSimSigMeshGateway, OrdersAnswerPerNodeAndChangeSubscriptions)
{
    // The cases share this gateway and build on each other. Moving or removing one changes the
    // subscribers expected by those after it.
    auto gw = gatewayWithNodes();
    struct Case {
        const char* name;
        Value body;
        // Empty when the body is no valid order. That differs from an order that was carried out
        // but failed for some nodes, which still gets an answer.
        std::optional<Value> answer;
        // Who hears 8001 after this case, including those who joined in earlier ones.
        std::vector<std::string> subscribers8001;
    };
    // The rets list has one entry per named node, in the order of the request: 0 for done, 1 for
    // an id the gateway does not have or that is not a text. So 0999, 0118 and 7 give 1, 0, 1, and
    // the failure of the first does not stop the second.
    const Case cases[] = {
        { "two of its nodes join", order(0, "8001", { "0100", "0110" }),
            Value::dict({ { "gid", "8001" }, { "action", 0 }, { "rets", Value::array({ 0, 0 }) } }), { "0100", "0110" } },
        { "a stranger fails, the rest is done", order(0, "8001", { "0999", "0118", 7 }),
            Value::dict({ { "gid", "8001" }, { "action", 0 }, { "rets", Value::array({ 1, 0, 1 }) } }),
            { "0100", "0110", "0118" } },
        { "another address leaves 8001 alone", order(0, "8002", { "0100" }),
            Value::dict({ { "gid", "8002" }, { "action", 0 }, { "rets", Value::array({ 0 }) } }),
            { "0100", "0110", "0118" } },
        { "leaving", order(1, "8001", { "0110", "0118" }),
            Value::dict({ { "gid", "8001" }, { "action", 1 }, { "rets", Value::array({ 0, 0 }) } }), { "0100" } },
        { "leaving twice is still done", order(1, "8001", { "0110" }),
            Value::dict({ { "gid", "8001" }, { "action", 1 }, { "rets", Value::array({ 0 }) } }), { "0100" } },
        { "action 2 is no order", order(2, "8001", { "0110" }), std::nullopt, { "0100" } },
        { "action as a truth value is no order",
            Value::dict({ { "action", true }, { "gid", "8001" }, { "cids", Value::array({ "0110" }) } }), std::nullopt,
            { "0100" } },
        { "no node list", Value::dict({ { "action", 0 }, { "gid", "8001" } }), std::nullopt, { "0100" } },
        { "empty address", order(0, "", { "0110" }), std::nullopt, { "0100" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gw->order(c.body), c.answer);
        // Checked after refused orders too, which must leave the subscriptions as they were.
        EXPECT_EQ(gw->subscribers("8001"), c.subscribers8001);
    }
    // The only order for 8002 named 0100, and leaving 8001 must not have touched it.
    EXPECT_EQ(gw->subscribers("8002"), (std::vector<std::string> { "0100" }));
}

TEST(DeviceSimSigMeshGateway, CommandsReachOneNodeOrEverySubscriber)
{
    auto gw = gatewayWithNodes();
    // Two of the three nodes join, so 0118 shows whether a group publish stays within its
    // subscribers.
    ASSERT_TRUE(gw->order(order(0, "8001", { "0100", "0110" })));
    using Reports = DeviceSimSigMeshGateway::NodeReports;
    Value on = Value::dict({ { "1", true } });
    struct Case {
        const char* name;
        Value body;
        Reports reports;
        // A running total and not a count per case. It rises to 2 with the publish nobody hears,
        // then stays there, because the remaining cases address single nodes or are refused.
        std::size_t groupPublishes;
    };
    // A group publish needs both ctype 2 and an mbid; the cid then does not limit who is reached.
    // Without ctype 2 the cid alone decides, and it may be a text or a list.
    const Case cases[] = {
        { "group publish reaches both subscribers, whichever node is named",
            Value::dict({ { "cid", "0110" }, { "ctype", 2 }, { "dps", on }, { "mbid", "8001" } }),
            { { "0100", on }, { "0110", on } }, 1 },
        { "group publish to an address nobody hears",
            Value::dict({ { "cid", "0100" }, { "ctype", 2 }, { "dps", on }, { "mbid", "8003" } }), {}, 2 },
        { "one node, its id in a list", Value::dict({ { "cid", Value::array({ "0118" }) }, { "ctype", 0 }, { "dps", on } }),
            { { "0118", on } }, 2 },
        { "mbid without ctype 2 is the node alone",
            Value::dict({ { "cid", "0100" }, { "ctype", 0 }, { "dps", Value::dict({ { "2", 40 } }) }, { "mbid", "8001" } }),
            { { "0100", Value::dict({ { "2", 40 } }) } }, 2 },
        { "a node it does not have", Value::dict({ { "cid", "0999" }, { "dps", on } }), {}, 2 },
        { "no points", Value::dict({ { "cid", "0100" }, { "ctype", 2 }, { "dps", Value::dict() }, { "mbid", "8001" } }),
            {}, 2 },
        { "points not an object", Value::dict({ { "cid", "0100" }, { "dps", "1" } }), {}, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gw->command(c.body), c.reports);
        EXPECT_EQ(gw->groupPublishCount(), c.groupPublishes);
    }
    // Combines two cases: the switch came from the group publish, and point 2, which this node did
    // not start with, from its own command.
    EXPECT_EQ(gw->nodeDps("0100"), Value::dict({ { "1", true }, { "2", 40 } }));
    // Point 2 is still 10, since a command changes the points it names and leaves the others
    // alone.
    EXPECT_EQ(gw->nodeDps("0110"), Value::dict({ { "1", true }, { "2", 10 } }));
    EXPECT_EQ(gw->nodeDps("0118"), on);
    EXPECT_TRUE(gw->nodeDps("0999").isNil());
}

// What the gateway says for a node is what the node did on the simulated
// air: a node off the air neither joins nor takes a publish nor reports.
TEST(DeviceSimSigMeshGateway, NodesAnswerFromTheAir)
{
    auto gw = gatewayWithNodes();
    using Reports = DeviceSimSigMeshGateway::NodeReports;
    Value on = Value::dict({ { "1", true } });
    Value off = Value::dict({ { "1", false } });
    // Used again at the end of the test, once 0110 has left, to show that the same message then
    // reaches fewer nodes.
    Value publishOn = Value::dict({ { "cid", "0100" }, { "ctype", 2 }, { "dps", on }, { "mbid", "8001" } });

    // Taken off the air before it is asked to join, so the failed subscription is what keeps it
    // out.
    gw->setNodeOnAir("0110", false);
    // Code 2 stands for a node the gateway has but could not reach, unlike code 1 for one it does
    // not have.
    EXPECT_EQ(gw->order(order(0, "8001", { "0100", "0110" })),
        Value::dict({ { "gid", "8001" }, { "action", 0 }, { "rets", Value::array({ 0, 2 }) } }));
    EXPECT_EQ(gw->command(publishOn), (Reports { { "0100", on } }));
    EXPECT_EQ(gw->nodeSwitch("0100"), true);
    EXPECT_EQ(gw->nodeSwitch("0110"), false);
    // The points the gateway keeps must agree with the node: a publish the node did not take may
    // not show up as its state.
    EXPECT_EQ(gw->nodeDps("0110")["1"], Value(false));

    // Back on the air it joins; the next publish reaches it and it reports.
    gw->setNodeOnAir("0110", true);
    EXPECT_EQ(gw->order(order(0, "8001", { "0110" })),
        Value::dict({ { "gid", "8001" }, { "action", 0 }, { "rets", Value::array({ 0 }) } }));
    // 0110 was off already and still reports, because a report follows from the node's answer and
    // not from a change of value.
    EXPECT_EQ(gw->command(Value::dict({ { "cid", "0100" }, { "ctype", 2 }, { "dps", off }, { "mbid", "8001" } })),
        (Reports { { "0100", off }, { "0110", off } }));
    EXPECT_EQ(gw->nodeSwitch("0100"), false);

    // A node off the air takes no command meant for it alone.
    gw->setNodeOnAir("0118", false);
    EXPECT_EQ(gw->command(Value::dict({ { "cid", "0118" }, { "ctype", 0 }, { "dps", on } })), Reports {});
    EXPECT_EQ(gw->nodeSwitch("0118"), false);
    // An unknown node gives no value at all, so it cannot be mistaken for a switch that is off.
    EXPECT_EQ(gw->nodeSwitch("0999"), std::nullopt);

    // Leaving is the node's own unsubscription: the publish no longer reaches it.
    EXPECT_EQ(gw->order(order(1, "8001", { "0110" })),
        Value::dict({ { "gid", "8001" }, { "action", 1 }, { "rets", Value::array({ 0 }) } }));
    EXPECT_EQ(gw->command(publishOn), (Reports { { "0100", on } }));
    // It is still off from the publish before it left, although 0100 has been switched on since.
    EXPECT_EQ(gw->nodeSwitch("0110"), false);
}

// A status query asks each named node on the air; only nodes that answer
// report, with the points asked for and the switch as the node holds it.
TEST(DeviceSimSigMeshGateway, StatusQueriesAskTheNodesOnTheAir)
{
    auto gw = gatewayWithNodes();
    using Reports = DeviceSimSigMeshGateway::NodeReports;
    // Switches 0110 on first, so that the queries below have to return its present state and not
    // the one it started with.
    ASSERT_EQ(gw->command(Value::dict({ { "cid", "0110" }, { "dps", Value::dict({ { "1", true } }) } })).size(), 1u);
    gw->setNodeOnAir("0118", false);
    struct Case {
        const char* name;
        Value body;
        Reports reports;
    };
    // Without dpId a node reports all its points. With it, points the node lacks are left out:
    // 0100 has no point 2, so it answers with point 1 alone. Here cid has to be a list, whereas a
    // command also accepts a single text.
    const Case cases[] = {
        { "the points asked for", Value::dict({ { "cid", Value::array({ "0110", "0100" }) }, { "dpId", Value::array({ 1, 2 }) } }),
            { { "0110", Value::dict({ { "1", true }, { "2", 10 } }) }, { "0100", Value::dict({ { "1", false } }) } } },
        { "every point without a list", Value::dict({ { "cid", Value::array({ "0110" }) } }),
            { { "0110", Value::dict({ { "1", true }, { "2", 10 } }) } } },
        { "only a point it has", Value::dict({ { "cid", Value::array({ "0110" }) }, { "dpId", Value::array({ 2, 7 }) } }),
            { { "0110", Value::dict({ { "2", 10 } }) } } },
        { "off the air, a stranger, a number", Value::dict({ { "cid", Value::array({ "0118", "0999", 256 }) } }), {} },
        { "a node id not in a list", Value::dict({ { "cid", "0100" } }), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gw->query(c.body), c.reports);
    }
}

namespace {

// The demo light's schema and more: every road of a point onto the air.
Value lightSchema()
{
    // The points differ in id, code and property only, so the shared fields are filled in here.
    auto point = [](int id, const char* code, Value property) {
        return Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" }, { "property", property } });
    };
    // Switch, brightness, temperature, mode and colour have light models of their own; countdown
    // and scene_name go by the vendor model. The countdown's minimum is below zero, so a negative
    // value can be sent through it.
    return Value::array({ point(1, "switch_led", Value::dict({ { "type", "bool" } })),
        point(2, "bright_value", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 } })),
        point(3, "temp_value", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 } })),
        point(4, "work_mode",
            Value::dict({ { "type", "enum" }, { "range", Value::array({ "white", "colour", "scene", "music" }) } })),
        point(5, "colour_data", Value::dict({ { "type", "string" } })),
        point(6, "countdown", Value::dict({ { "type", "value" }, { "min", -100 }, { "max", 86400 } })),
        point(7, "scene_name", Value::dict({ { "type", "enum" }, { "range", Value::array({ "read", "night" }) } })) });
}

std::unique_ptr<DeviceSimSigMeshGateway> gatewayWithLights()
{
    DeviceSimProfile profile;
    profile.gwId = "gw-l";
    profile.localKey = "4f1c8a2e9b7d6035";
    Value start = Value::dict({ { "1", false }, { "2", 1000 } });
    // The last node has the same starting points as the other two but no schema, which makes it
    // the one that cannot be dimmed over the air.
    return std::make_unique<DeviceSimSigMeshGateway>(profile, DeviceSimMqttDevice::Options {},
        std::vector<DeviceSimSigMeshGateway::Node> {
            { "0100", start, lightSchema() }, { "0108", start, lightSchema() }, { "0110", start } });
}

} // namespace

// Each light point goes onto the air by its own model and comes back as
// the node answered it, so a value that does not survive the node's
// scaling shows here.
TEST(DeviceSimSigMeshGateway, LightPointsTravelTheLightAndVendorModels)
{
    auto gw = gatewayWithLights();
    using Reports = DeviceSimSigMeshGateway::NodeReports;
    // Addresses one node with ctype 0, so no subscription is needed for these cases.
    auto to0100 = [](Value dps) { return Value::dict({ { "cid", "0100" }, { "ctype", 0 }, { "dps", dps } }); };
    struct Case {
        const char* name;
        Value dps;
        Value reported;
        // The lightness the node holds after the case. It carries over from case to case, which is
        // why it stays the same where a case sets neither brightness nor colour.
        std::optional<std::uint16_t> lightness;
    };
    // Brightness is scaled from 1000 to 65535 and rounded up: 505 gives 33095.175 and so 33096,
    // and 10 gives 655.35 and so 656. Both come back as the number that was sent.
    const Case cases[] = {
        { "switch and brightness", Value::dict({ { "1", true }, { "2", 505 } }),
            Value::dict({ { "1", true }, { "2", 505 } }), 33096 },
        { "lowest brightness", Value::dict({ { "2", 10 } }), Value::dict({ { "2", 10 } }), 656 },
        { "full brightness", Value::dict({ { "2", 1000 } }), Value::dict({ { "2", 1000 } }), 65535 },
        { "colour temperature", Value::dict({ { "3", 500 } }), Value::dict({ { "3", 500 } }), 65535 },
        // Blue goes as lightness 32768, hue 43690, saturation 65535; read
        // back the saturation truncates to 999 thousandths.
        { "colour", Value::dict({ { "5", "00f003e803e8" } }), Value::dict({ { "5", "00f003e703e8" } }), 32768 },
        { "mode", Value::dict({ { "4", "colour" } }), Value::dict({ { "4", "colour" } }), 32768 },
        { "vendor points, a negative value", Value::dict({ { "6", -5 }, { "7", "night" } }),
            Value::dict({ { "6", -5 }, { "7", "night" } }), 32768 },
        { "a point outside the schema comes along", Value::dict({ { "1", false }, { "9", "x" } }),
            Value::dict({ { "1", false }, { "9", "x" } }), 32768 },
        { "a mode outside the range does not go", Value::dict({ { "4", "disco" }, { "1", true } }),
            Value::dict({ { "1", true } }), 32768 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gw->command(to0100(c.dps)), (Reports { { "0100", c.reported } }));
        // Checks the node itself besides the report, so a gateway that merely echoed the command
        // would not pass.
        EXPECT_EQ(gw->nodeLightness("0100"), c.lightness);
    }
    // Point 2 is still 1000 although the colour set the lightness to 32768, as setting a colour
    // does not rewrite the brightness point. The refused mode "disco" left "colour" in place.
    EXPECT_EQ(gw->nodeDps("0100"),
        Value::dict({ { "1", true }, { "2", 1000 }, { "3", 500 }, { "4", "colour" }, { "5", "00f003e703e8" }, { "6", -5 },
            { "7", "night" }, { "9", "x" } }));

    // Off the air nothing is taken, not even the points no model carries.
    gw->setNodeOnAir("0100", false);
    // Point 9 has no model and would be kept by the gateway alone, yet it is dropped together with
    // the brightness when the node cannot be reached.
    EXPECT_EQ(gw->command(to0100(Value::dict({ { "2", 200 }, { "9", "y" } }))), Reports {});
    EXPECT_EQ(gw->nodeLightness("0100"), 32768);
    EXPECT_EQ(gw->nodeDps("0100")["9"], Value("x"));
}

// A group publish dims every subscribed light; a node without a schema
// answers only the switch, the gateway keeps the brightness for it.
TEST(DeviceSimSigMeshGateway, GroupPublishDimsEverySubscribedLight)
{
    auto gw = gatewayWithLights();
    using Reports = DeviceSimSigMeshGateway::NodeReports;
    ASSERT_EQ(gw->order(order(0, "8002", { "0100", "0108", "0110" })),
        Value::dict({ { "gid", "8002" }, { "action", 0 }, { "rets", Value::array({ 0, 0, 0 }) } }));
    Value dim = Value::dict({ { "1", true }, { "2", 250 } });
    EXPECT_EQ(gw->command(Value::dict({ { "cid", "0108" }, { "ctype", 2 }, { "dps", dim }, { "mbid", "8002" } })),
        (Reports { { "0100", dim }, { "0108", dim }, { "0110", dim } }));
    // A quarter of full brightness: 250 of 1000 is 16383.75 of 65535, rounded up to 16384.
    EXPECT_EQ(gw->nodeLightness("0100"), 16384);
    EXPECT_EQ(gw->nodeLightness("0108"), 16384);
    // The node without a schema reports the brightness it was sent, but its own lightness is
    // unchanged at full.
    EXPECT_EQ(gw->nodeLightness("0110"), 65535);
    gw->setNodeOnAir("0108", false);
    // Two nodes are missing from the reports for different reasons: 0108 is off the air, and 0110
    // has no schema and finds no switch in this message that it could answer.
    EXPECT_EQ(gw->command(Value::dict({ { "cid", "0100" }, { "ctype", 2 }, { "dps", Value::dict({ { "2", 1000 } }) },
                  { "mbid", "8002" } })),
        (Reports { { "0100", Value::dict({ { "2", 1000 } }) } }));
    // It keeps the level from the publish before it went off the air.
    EXPECT_EQ(gw->nodeLightness("0108"), 16384);
}

// A query asks the light servers and the vendor model for the points asked.
TEST(DeviceSimSigMeshGateway, StatusQueriesReadTheLightServers)
{
    auto gw = gatewayWithLights();
    using Reports = DeviceSimSigMeshGateway::NodeReports;
    // Sets five points that travel by different models in one command. They come back merged into
    // a single report for the node, hence the size of 1.
    ASSERT_EQ(gw->command(Value::dict({ { "cid", "0108" },
                  { "dps", Value::dict({ { "1", true }, { "2", 300 }, { "3", 250 }, { "6", 42 }, { "4", "scene" } }) } }))
                  .size(),
        1u);
    struct Case {
        const char* name;
        Value body;
        Reports reports;
    };
    // The last case asks a light that has had no command. Its temperature is reported although the
    // starting points hold none, so the value comes from the node and not from what the gateway
    // was given.
    const Case cases[] = {
        { "brightness and temperature", Value::dict({ { "cid", Value::array({ "0108" }) }, { "dpId", Value::array({ 2, 3 }) } }),
            { { "0108", Value::dict({ { "2", 300 }, { "3", 250 } }) } } },
        { "vendor point and mode", Value::dict({ { "cid", Value::array({ "0108" }) }, { "dpId", Value::array({ 4, 6 }) } }),
            { { "0108", Value::dict({ { "4", "scene" }, { "6", 42 } }) } } },
        { "a light never set answers its own state",
            Value::dict({ { "cid", Value::array({ "0100" }) }, { "dpId", Value::array({ 1, 2, 3 }) } }),
            { { "0100", Value::dict({ { "1", false }, { "2", 1000 }, { "3", 296 } }) } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gw->query(c.body), c.reports);
    }
}

TEST(DeviceSimSigMeshGateway, ItNamesTheNodesItReachesLeavingOutThoseOffTheAir)
{
    auto gw = gatewayWithNodes();
    using Ids = std::vector<std::string>;
    // The node without any points is named as well: being on the air is what counts, not having
    // something to report.
    EXPECT_EQ(gw->reachedNodes(), (Ids { "0100", "0110", "0118" }));
    gw->setNodeOnAir("0110", false);
    EXPECT_EQ(gw->reachedNodes(), (Ids { "0100", "0118" }));
    gw->setNodeOnAir("0110", true);
    // The returning node is back in its old place between the other two, not at the end of the
    // list.
    EXPECT_EQ(gw->reachedNodes(), (Ids { "0100", "0110", "0118" }));
    // All three nodes are on the air here, so the refusal comes from the missing connection and
    // not from having no node to announce.
    EXPECT_FALSE(gw->announceNodes()) << "not on MQTT: nothing is sent";
}

// The simulated SIG mesh gateway's bridge: orders change which of its
// nodes hear a group address, commands reach one node or every
// subscriber, and what it answers for nodes it does not have.

#include <gtest/gtest.h>

#include "tools/devicesim/DeviceSimSigMeshGateway.h"

namespace {

std::unique_ptr<DeviceSimSigMeshGateway> gatewayWithNodes()
{
    DeviceSimProfile profile;
    profile.gwId = "gw-a";
    profile.localKey = "4f1c8a2e9b7d6035";
    return std::make_unique<DeviceSimSigMeshGateway>(profile, DeviceSimMqttDevice::Options {},
        std::vector<DeviceSimSigMeshGateway::Node> { { "0100", Value::dict({ { "1", false } }) },
            { "0110", Value::dict({ { "1", false }, { "2", 10 } }) }, { "0118", Value() } });
}

Value order(std::int64_t action, const char* gid, std::initializer_list<Value> cids)
{
    return Value::dict({ { "action", action }, { "gid", gid }, { "cids", Value::array(cids) } });
}

} // namespace

TEST(DeviceSimSigMeshGateway, OrdersAnswerPerNodeAndChangeSubscriptions)
{
    auto gw = gatewayWithNodes();
    struct Case {
        const char* name;
        Value body;
        std::optional<Value> answer;
        std::vector<std::string> subscribers8001;
    };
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
        EXPECT_EQ(gw->subscribers("8001"), c.subscribers8001);
    }
    EXPECT_EQ(gw->subscribers("8002"), (std::vector<std::string> { "0100" }));
}

TEST(DeviceSimSigMeshGateway, CommandsReachOneNodeOrEverySubscriber)
{
    auto gw = gatewayWithNodes();
    ASSERT_TRUE(gw->order(order(0, "8001", { "0100", "0110" })));
    using Reports = DeviceSimSigMeshGateway::NodeReports;
    Value on = Value::dict({ { "1", true } });
    struct Case {
        const char* name;
        Value body;
        Reports reports;
        std::size_t groupPublishes;
    };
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
    EXPECT_EQ(gw->nodeDps("0100"), Value::dict({ { "1", true }, { "2", 40 } }));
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
    Value publishOn = Value::dict({ { "cid", "0100" }, { "ctype", 2 }, { "dps", on }, { "mbid", "8001" } });

    gw->setNodeOnAir("0110", false);
    EXPECT_EQ(gw->order(order(0, "8001", { "0100", "0110" })),
        Value::dict({ { "gid", "8001" }, { "action", 0 }, { "rets", Value::array({ 0, 2 }) } }));
    EXPECT_EQ(gw->command(publishOn), (Reports { { "0100", on } }));
    EXPECT_EQ(gw->nodeSwitch("0100"), true);
    EXPECT_EQ(gw->nodeSwitch("0110"), false);
    EXPECT_EQ(gw->nodeDps("0110")["1"], Value(false));

    // Back on the air it joins; the next publish reaches it and it reports.
    gw->setNodeOnAir("0110", true);
    EXPECT_EQ(gw->order(order(0, "8001", { "0110" })),
        Value::dict({ { "gid", "8001" }, { "action", 0 }, { "rets", Value::array({ 0 }) } }));
    EXPECT_EQ(gw->command(Value::dict({ { "cid", "0100" }, { "ctype", 2 }, { "dps", off }, { "mbid", "8001" } })),
        (Reports { { "0100", off }, { "0110", off } }));
    EXPECT_EQ(gw->nodeSwitch("0100"), false);

    // A node off the air takes no command meant for it alone.
    gw->setNodeOnAir("0118", false);
    EXPECT_EQ(gw->command(Value::dict({ { "cid", "0118" }, { "ctype", 0 }, { "dps", on } })), Reports {});
    EXPECT_EQ(gw->nodeSwitch("0118"), false);
    EXPECT_EQ(gw->nodeSwitch("0999"), std::nullopt);

    // Leaving is the node's own unsubscription: the publish no longer reaches it.
    EXPECT_EQ(gw->order(order(1, "8001", { "0110" })),
        Value::dict({ { "gid", "8001" }, { "action", 1 }, { "rets", Value::array({ 0 }) } }));
    EXPECT_EQ(gw->command(publishOn), (Reports { { "0100", on } }));
    EXPECT_EQ(gw->nodeSwitch("0110"), false);
}

// A status query asks each named node on the air; only nodes that answer
// report, with the points asked for and the switch as the node holds it.
TEST(DeviceSimSigMeshGateway, StatusQueriesAskTheNodesOnTheAir)
{
    auto gw = gatewayWithNodes();
    using Reports = DeviceSimSigMeshGateway::NodeReports;
    ASSERT_EQ(gw->command(Value::dict({ { "cid", "0110" }, { "dps", Value::dict({ { "1", true } }) } })).size(), 1u);
    gw->setNodeOnAir("0118", false);
    struct Case {
        const char* name;
        Value body;
        Reports reports;
    };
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

// A Zigbee gateway's own groups as the simulator plays them: an order's
// answer per node (done, unknown node, a failure the play chose, a silent
// gateway) and the members it keeps.
#include <gtest/gtest.h>

#include "tools/devicesim/DeviceSimLocalGroups.h"

namespace {

Value order(std::int64_t action, const Value& gid, std::vector<std::string> cids)
{
    Value list = Value::array();
    for (const auto& cid : cids)
        list.append(cid);
    return Value::dict({ { "action", action }, { "gid", gid }, { "cids", list } });
}

const std::vector<std::string> kNodes { "1a", "1b", "1c" };

} // namespace

TEST(DeviceSimLocalGroupsTest, EachNodeAnswersInTheOrdersOrder)
{
    struct Case {
        const char* name;
        DeviceSimLocalGroups::Play play;
        Value body;
        std::optional<std::string> answer;
        std::vector<std::string> members;
    };
    const Case cases[] = {
        { "all join", {}, order(0, "1", { "1a", "1b" }), R"({"action":false,"gid":"1","rets":[0,0]})", { "1a", "1b" } },
        { "an unknown node fails with 1", {}, order(0, "1", { "1a", "9z" }), R"({"action":false,"gid":"1","rets":[0,1]})", { "1a" } },
        { "a chosen failure", { .failures = { { "1b", 7 } } }, order(0, "1", { "1b", "1c" }),
            R"({"action":false,"gid":"1","rets":[7,0]})", { "1c" } },
        { "a numeric gid reads as text", {}, order(0, Value(2), { "1a" }), R"({"action":false,"gid":"2","rets":[0]})", { "1a" } },
        { "silent: the order is kept, no answer", { .silent = true }, order(0, "1", { "1a" }), std::nullopt, { "1a" } },
        { "no node list is no order", {}, Value::dict({ { "action", 0 }, { "gid", "1" } }), std::nullopt, {} },
        { "an unknown action is no order", {}, order(2, "1", { "1a" }), std::nullopt, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSimLocalGroups groups;
        groups.setPlay(c.play);
        auto answer = groups.order(c.body, kNodes);
        EXPECT_EQ(answer ? std::optional<std::string>(answer->toJSON()) : std::nullopt, c.answer);
        std::string gid = c.body["gid"].isString() ? c.body["gid"].stringValue() : std::to_string(c.body["gid"].intValue());
        EXPECT_EQ(groups.members(gid), c.members);
    }
}

TEST(DeviceSimLocalGroupsTest, ARemovalTakesOnlyTheNodesThatDidIt)
{
    DeviceSimLocalGroups groups;
    ASSERT_TRUE(groups.order(order(0, "1", { "1a", "1b", "1c" }), kNodes));
    groups.setPlay({ .failures = { { "1c", 5 } } });
    auto answer = groups.order(order(1, "1", { "1a", "1c" }), kNodes);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->toJSON(), R"({"action":true,"gid":"1","rets":[0,5]})");
    EXPECT_EQ(groups.members("1"), (std::vector<std::string> { "1b", "1c" }));
    EXPECT_TRUE(groups.members("2").empty()) << "groups are apart";
    EXPECT_EQ(groups.orderCount(), 2u);
}

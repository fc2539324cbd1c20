// A Zigbee gateway's own scenes as the simulator plays them: a command's
// answer per node (done, unknown node, a failure the play chose, a silent
// gateway), the points each member is stored with, and what a start sets.
#include <gtest/gtest.h>

#include "tools/devicesim/DeviceSimLocalScenes.h"

namespace {

// The scene id stands in both sid and gid, so a scene's group reads back as its own id ("3" gives
// "3") in the second test. It is a Value, not a string, so a case can pass the number 7.
Value command(std::int64_t action, const Value& sid, std::vector<std::string> cids)
{
    Value list = Value::array();
    for (const auto& cid : cids)
        list.append(cid);
    return Value::dict({ { "action", action }, { "sid", sid }, { "gid", sid }, { "cids", list } });
}

// The reader the scenes ask for a node's points at an adding. Nullopt means the node is not known:
// "9z" falls through to it and is answered with 5.
std::optional<Value> pointsOf(const std::string& node)
{
    if (node == "1a")
        return Value::dict({ { "1", true } });
    if (node == "1b")
        return Value::dict({ { "1", false }, { "2", 35 } });
    if (node == "1c")
        return Value::dict({ { "1", true } });
    return std::nullopt;
}

} // namespace

TEST(DeviceSimLocalScenesTest, EachNodeAnswersInTheCommandsOrder)
{
    struct Case {
        const char* name;
        DeviceSimLocalScenes::Play play;
        Value body;
        std::optional<std::string> answer;
        std::vector<std::string> members;
    };
    // rets runs parallel to cids: with { "1a", "9z" }, 0 belongs to 1a and 5 to 9z, and only 1a
    // becomes a member. An answer of nullopt with members still listed is the silent gateway;
    // nullopt with none is a body refused as no command.
    const Case cases[] = {
        { "all join", {}, command(0, "3", { "1a", "1b" }), R"({"action":0,"cids":["1a","1b"],"rets":[0,0],"sid":"3"})",
            { "1a", "1b" } },
        { "an unknown node fails with 5", {}, command(0, "3", { "1a", "9z" }),
            R"({"action":0,"cids":["1a","9z"],"rets":[0,5],"sid":"3"})", { "1a" } },
        { "a chosen failure", { .failures = { { "1b", 4 } } }, command(0, "3", { "1b", "1c" }),
            R"({"action":0,"cids":["1b","1c"],"rets":[4,0],"sid":"3"})", { "1c" } },
        { "a numeric sid reads as text", {}, command(0, Value(7), { "1a" }), R"({"action":0,"cids":["1a"],"rets":[0],"sid":"7"})",
            { "1a" } },
        { "silent: the command is kept, no answer", { .silent = true }, command(0, "3", { "1a" }), std::nullopt, { "1a" } },
        { "no node list is no command", {}, Value::dict({ { "action", 0 }, { "sid", "3" } }), std::nullopt, {} },
        { "no scene id is no command", {}, command(0, "", { "1a" }), std::nullopt, {} },
        { "an unknown action is no command", {}, command(2, "3", { "1a" }), std::nullopt, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSimLocalScenes scenes;
        scenes.setPlay(c.play);
        auto answer = scenes.command(c.body, pointsOf);
        EXPECT_EQ(answer ? std::optional<std::string>(answer->toJSON()) : std::nullopt, c.answer);
        // idText gives the text form the members are kept under, so the number 7 is looked up as
        // "7".
        EXPECT_EQ(scenes.members(DeviceSimLocalScenes::idText(c.body["sid"])), c.members);
    }
}

TEST(DeviceSimLocalScenesTest, MembersKeepThePointsTheyHeldWhenAddedAndAStartGivesThemBack)
{
    DeviceSimLocalScenes scenes;
    Value held = Value::dict({ { "1", true }, { "2", 35 } });
    // held is captured by reference, so its change after the adding would show in the points if
    // start asked the reader again.
    auto reader = [&held](const std::string& node) -> std::optional<Value> {
        if (node == "1a")
            return held;
        return pointsOf(node);
    };
    ASSERT_TRUE(scenes.command(command(0, "3", { "1a", "1b" }), reader));
    held = Value::dict({ { "1", false } });
    auto members = scenes.start("3");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].first, "1a");
    EXPECT_EQ(members[0].second.toJSON(), R"({"1":true,"2":35})") << "the points at the adding, not now";
    EXPECT_EQ(members[1].second.toJSON(), R"({"1":false,"2":35})");
    EXPECT_EQ(scenes.groupOf("3"), "3");

    // A removal takes only the nodes that did it; the last member gone,
    // the scene is gone.
    scenes.setPlay({ .failures = { { "1b", 5 } } });
    // Action 1 removes. 1a answers 0 and leaves, 1b answers the chosen 5 and stays a member.
    auto answer = scenes.command(command(1, "3", { "1a", "1b" }), reader);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["rets"].toJSON(), "[0,5]");
    EXPECT_EQ(scenes.members("3"), std::vector<std::string> { "1b" });
    // Without the chosen failure 1b can now leave too, which empties the scene.
    scenes.setPlay({});
    ASSERT_TRUE(scenes.command(command(1, "3", { "1b" }), reader));
    EXPECT_TRUE(scenes.start("3").empty());
    EXPECT_TRUE(scenes.groupOf("3").empty());
    EXPECT_TRUE(scenes.start("4").empty()) << "scenes are apart";
    // One adding and two removals. The removal that 1b refused counts once like the others, and
    // the starts do not count.
    EXPECT_EQ(scenes.commandCount(), 3u);
}

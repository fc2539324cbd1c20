// The scene tab's pages as data: the one rule that splits them, the
// sections of each page, card sizes by screen width, device counts and the
// automation card's icon strip.

#include <gtest/gtest.h>

#include "features/scene/list/JVSceneLists.h"

namespace {

using List = JVSceneLists::SceneList;

// Feeds small hand-made scenes and plain counts to the static functions of JVSceneLists and
// compares the results with tables, without views or a fixture. A scene's condition types decide
// its page, and its recommend and collection marks decide its section within that page. The helper
// uses the id as the name too, and ids reduces a result list to its ids, so one comparison covers
// both membership and order.
std::shared_ptr<JarvoSmartSceneModel> rule(const std::string& id, std::vector<std::int64_t> conditionTypes = {},
    std::uint64_t recommend = 0, std::uint64_t collection = 0)
{
    auto s = std::make_shared<JarvoSmartSceneModel>();
    s->sceneId = id;
    s->name = id;
    for (auto type : conditionTypes) {
        auto c = std::make_shared<JarvoSmartSceneConditionModel>();
        c->entityType = type;
        s->conditions.push_back(c);
    }
    s->recommendType = recommend;
    s->collectionType = collection;
    return s;
}

// Reads through every pointer, so a null left in a result list would crash here; split has to drop
// nulls before its lists come this far.
std::vector<std::string> ids(const List& list)
{
    std::vector<std::string> out;
    for (const auto& s : list)
        out.push_back(s->sceneId);
    return out;
}

} // namespace

TEST(JVSceneListsTest, OneRuleSplitsThePages)
{
    struct Case {
        const char* what;
        std::shared_ptr<JarvoSmartSceneModel> scene;
        bool scenePage;
    } cases[] = {
        { "no conditions", rule("a"), true },
        { "the tap-to-run condition", rule("b", { 99 }), true },
        // A tap-to-run condition among others is still tap-to-run, on the
        // list as on the page a new rule lands on.
        { "tap-to-run among others", rule("c", { 1, 99 }), true },
        { "a device condition", rule("d", { 1 }), false },
        { "a timer and a weather condition", rule("e", { 6, 3 }), false },
        { "a recommended tap-to-run template", rule("f", {}, 1), true },
        { "a recommended automation template", rule("g", { 1 }, 2), false },
        { "a collected automation", rule("h", { 1 }, 0, 2), false },
        { "a collected tap-to-run", rule("i", {}, 0, 1), true },
    };
    List all;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JVSceneLists::belongsToScenePage(*c.scene), c.scenePage);
        all.push_back(c.scene);
    }
    // A null among the scenes must be skipped: neither page below has an entry for it.
    all.push_back(nullptr);
    auto pages = JVSceneLists::split(all);
    // Each page keeps the order of the input, so "f" and "i" follow "c" although automations stood
    // between them.
    EXPECT_EQ(ids(pages.scenes), (std::vector<std::string> { "a", "b", "c", "f", "i" }));
    EXPECT_EQ(ids(pages.automations), (std::vector<std::string> { "d", "e", "g", "h" }));
}

TEST(JVSceneListsTest, SectionsShowOwnRulesThenCollectedThenRecommended)
{
    struct Case {
        const char* what;
        List items;
        bool scenePage;
        std::vector<std::string> own, collected, recommended;
        std::size_t sections;
        bool empty;
    } cases[] = {
        { "nothing", {}, true, {}, {}, {}, 1, true },
        { "own only", { rule("a"), rule("b") }, true, { "a", "b" }, {}, {}, 1, false },
        { "recommended only", { rule("r", {}, 1) }, true, {}, {}, { "r" }, 2, true },
        { "collected only", { rule("c", {}, 0, 1) }, true, {}, { "c" }, {}, 2, true },
        { "all three", { rule("a"), rule("c", {}, 0, 1), rule("r", {}, 1) }, true, { "a" }, { "c" }, { "r" }, 3, false },
        { "automation marks", { rule("x", { 1 }), rule("c", { 1 }, 0, 2), rule("r", { 1 }, 2) }, false, { "x" }, { "c" },
            { "r" }, 3, false },
        // A template of the other page's mark is not shown here.
        { "a foreign mark", { rule("r", { 1 }, 2) }, true, {}, {}, {}, 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = JVSceneLists::sections(c.items, c.scenePage);
        EXPECT_EQ(ids(s.own), c.own);
        EXPECT_EQ(ids(s.collected), c.collected);
        EXPECT_EQ(ids(s.recommended), c.recommended);
        EXPECT_EQ(s.sectionCount(), c.sections);
        EXPECT_EQ(s.showsEmptyCell(), c.empty);
    }
}

TEST(JVSceneListsTest, CardSizesFollowTheScreenWidth)
{
    struct Case {
        double width;
        JVSceneLists::Size scene, automation;
    } cases[] = {
        { 375, { 166, 109 }, { 343, 124 } },
        { 320, { 139, 116 }, { 288, 129 } },
        { 414, { 186, 122 }, { 382, 138 } },
        { 374, { 166, 134 }, { 342, 148 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto scene = JVSceneLists::sceneCardSize(c.width);
        auto automation = JVSceneLists::autoCardSize(c.width);
        EXPECT_EQ(scene.width, c.scene.width);
        EXPECT_EQ(scene.height, c.scene.height);
        EXPECT_EQ(automation.width, c.automation.width);
        EXPECT_EQ(automation.height, c.automation.height);
    }
}

TEST(JVSceneListsTest, CardsCountDevicesAndFallBackToTheDefaultColour)
{
    auto scene = rule("a", { 1, 3, 7, 6 });
    for (const char* executor : { "dpIssue", "irIssue", "irIssueVii", "deviceGroupDpIssue", "ruleTrigger", "delay", "smsSend" }) {
        auto a = std::make_shared<JarvoSmartSceneActionModel>();
        a->actionExecutor = executor;
        scene->actions.push_back(a);
    }
    // Four of the seven executors count as devices: dpIssue, irIssue, irIssueVii and
    // deviceGroupDpIssue. Running a rule, a delay and a message do not. The automation count adds
    // two of the four conditions to these, 4 + 2 = 6, while the scene count ignores conditions.
    EXPECT_EQ(JVSceneLists::sceneDeviceCount(*scene), 4);
    EXPECT_EQ(JVSceneLists::autoDeviceCount(*scene), 6);
    // No colour has been set on the scene yet, so this is the default; once displayColor is filled
    // it is returned as it stands.
    EXPECT_EQ(JVSceneLists::cardColor(*scene), "63A993");
    scene->displayColor = "FF5A28";
    EXPECT_EQ(JVSceneLists::cardColor(*scene), "FF5A28");
}

TEST(JVSceneListsTest, TheIconStripShowsConditionsArrowAndActions)
{
    using Slot = JVSceneLists::Slot;
    struct Case {
        std::size_t conditions, actions;
        std::vector<Slot> slots;
        std::vector<std::size_t> indexes;
    } cases[] = {
        { 0, 2, { Slot::Arrow, Slot::Action, Slot::Action, Slot::Empty }, { 0, 0, 1, 0 } },
        { 2, 5, { Slot::Condition, Slot::Condition, Slot::Arrow, Slot::Action }, { 0, 1, 0, 0 } },
        { 5, 1, { Slot::Condition, Slot::Condition, Slot::Condition, Slot::Condition }, { 0, 1, 2, 3 } },
        { 1, 2, { Slot::Condition, Slot::Arrow, Slot::Action, Slot::Action }, { 0, 0, 0, 1 } },
        { 0, 0, { Slot::Arrow, Slot::Empty, Slot::Empty, Slot::Empty }, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.conditions << " conditions, " << c.actions << " actions");
        auto strip = JVSceneLists::logicStrip(c.conditions, c.actions);
        // An ASSERT, because the loop below reads four slots whatever the size is.
        ASSERT_EQ(strip.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(strip[i].kind, c.slots[i]) << i;
            EXPECT_EQ(strip[i].index, c.indexes[i]) << i;
        }
    }
}

// The editor's catalogue as tables: the kinds it hands out, the default
// name written from a scene's conditions and actions, and the add-item
// panel's height.

#include <gtest/gtest.h>

#include "features/scene/edit/JVSceneAddActionUtil.h"
#include "features/scene/edit/JVSceneAddItemTypeListAlert.h"
#include "features/scene/edit/JVSceneEditManagerHelper.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tests/support/AppResources.h"

namespace edit_helper {

using Helper = JVSceneEditManagerHelper;

std::shared_ptr<JarvoSmartSceneConditionModel> condition(std::int64_t type, std::string name, std::string expr = "")
{
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityType = type;
    c->entityName = std::move(name);
    c->exprDisplay = std::move(expr);
    return c;
}

std::shared_ptr<JarvoSmartSceneActionModel> action(std::string executor, std::string name, std::string display = "")
{
    auto a = std::make_shared<JarvoSmartSceneActionModel>();
    a->actionExecutor = std::move(executor);
    a->entityName = std::move(name);
    a->actionDisplay = std::move(display);
    return a;
}

TEST(JVSceneEditManagerHelper, TheKindsOfEachList)
{
    auto helper = Helper::sharedInstance();
    std::vector<std::int64_t> conditions, tasks;
    for (const auto& i : helper->getDefaultConditions())
        conditions.push_back(i.itemType);
    helper->getTaskArr([&](const Helper::Items& items) {
        for (const auto& i : items)
            tasks.push_back(i.itemType);
    });
    EXPECT_EQ(conditions, (std::vector<std::int64_t> { 0, 1, 3, 4 }));
    EXPECT_EQ(tasks, (std::vector<std::int64_t> { 7, 8, 9, 10 })) << "handed over before the call returns";
    for (std::int64_t type = 0; type <= JVSceneItemTypeModel::MoreConditions; ++type) {
        auto e = helper->entry(type);
        EXPECT_FALSE(e.entityName.empty()) << type;
        EXPECT_EQ(e.iconUrl.rfind("JVSmartSceneModule.bundle/images/", 0), 0u) << type;
    }

    // A face and a lock item, in that order, add the face and the member kinds.
    JarvoSmartSceneDPModel face, lock, other;
    face.entityType = 9;
    face.iconUrl = "https://pictures.test/face.png";
    lock.entityType = 11;
    lock.entitySubId = "12,13";
    other.entityType = 3;
    auto grown = helper->conditionsWith({ face, other, lock });
    ASSERT_EQ(grown.size(), 6u);
    EXPECT_EQ(grown[4].itemType, JVSceneItemTypeModel::Face);
    EXPECT_EQ(grown[5].itemType, JVSceneItemTypeModel::MemberHome);
    EXPECT_EQ(grown[5].dpModel.entitySubId, "12,13") << "the item that made it appear";
    // Each kind keeps its own picture, whatever the item carries.
    EXPECT_EQ(grown[4].iconUrl, "JVSmartSceneModule.bundle/images/jv_scene_face_detect");
    EXPECT_EQ(grown[5].iconUrl, "JVSmartSceneModule.bundle/images/jv_scene_member_home");
}

// Each kind wears its own picture of the scene module, and its name.
TEST(JVSceneEditManagerHelper, EachKindHasItsPictureAndName)
{
    testsupport::ScopedAppResources resources;
    auto helper = Helper::sharedInstance();
    using T = JVSceneItemTypeModel;
    struct Case {
        std::int64_t type;
        const char* picture;
        const char* nameKey;
    } cases[] = {
        { T::TapToRun, "jv_scene_tap_icon", "scene_click_execute" },
        { T::Weather, "jv_scene_whether", "scene_weather_change" },
        { T::Location, "jv_geofence_location", "scene_position_change" },
        { T::Timer, "jv_condition_timer_icon", "timer" },
        { T::DeviceStatus, "jv_condition_device_icon", "scene_device_status_change" },
        { T::MemberHome, "jv_scene_member_home", "scene_family_member_go_home" },
        { T::Face, "jv_scene_face_detect", "scene_recognize_face" },
        { T::DeviceAction, "jv_scene_device_action", "scene_execute_device" },
        { T::SceneAction, "jv_scene_smart_action", "scene_execute_smart" },
        { T::NoticeAction, "jv_action_notify", "scene_send_message" },
        { T::DelayAction, "jv_action_delay", "scene_delay" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        auto e = helper->entry(c.type);
        EXPECT_EQ(e.iconUrl, std::string("JVSmartSceneModule.bundle/images/") + c.picture);
        EXPECT_TRUE(UIImage::imageNamed(e.iconUrl)) << "a file of the app bundle";
        EXPECT_EQ(e.entityName, jv_localized(c.nameKey));
        EXPECT_NE(e.entityName, c.nameKey) << "a text of the tables";
    }
}

TEST(JVSceneEditManagerHelper, TheDefaultNameSaysWhatTheSceneDoes)
{
    auto helper = Helper::sharedInstance();
    std::string ifText = jv_localized("scene_if"), face = jv_localized("scene_recognize_face");
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<JarvoSmartSceneConditionModel>> conditions;
        std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> actions;
        std::string expected;
    };
    std::vector<Case> cases = {
        { "a timer and two device actions", { condition(6, "Timer", "07:00") },
            { action("dpIssue", "Lamp", "On"), action("dpIssue", "Plug", "Off") }, ifText + " Timer 07:00, \"Lamp\" On..." },
        { "two faces", { condition(9, "Ann"), condition(9, "Bob") }, { action("dpIssue", "Lamp", "On") },
            ifText + " " + face + " : Ann, Bob, \"Lamp\" On" },
        { "a held point", { condition(13, "Power", "> 100 W") }, { action("ruleTrigger", "Evening") },
            ifText + " Power:> 100 W, " + jv_localized("scene_execute_manual") + "\"Evening\"" },
        { "a delay ends in dots, even last", { condition(1, "Plug", "On") },
            { action("dpIssue", "Lamp", "On"), action("delay", "Delay", "1 min") }, ifText + " Plug On, \"Lamp\" On Delay 1 min..." },
        { "infrared is always written out", { condition(1, "Plug", "On") },
            { action("ruleEnable", "Night"), action("irIssue", "TV", "Power"), action("ruleDisable", "Day") },
            ifText + " Plug On, " + jv_localized("scene_enable_automation") + "\"Night\" \"TV\" Power..." },
        { "a notice", { condition(1, "Plug", "On") }, { action("appPushTrigger", "Phone") },
            ifText + " Plug On, " + jv_localized("scene_send_notice") + "→Phone" },
        { "tap-to-run: the actions alone", { condition(99, "") }, { action("dpIssue", "Lamp", "On") }, " \"Lamp\" On" },
    };
    for (const auto& c : cases) {
        JarvoSmartSceneModel scene;
        scene.conditions = c.conditions;
        scene.actions = c.actions;
        EXPECT_EQ(helper->getSceneTitleFromSceneModel(scene), c.expected) << c.name;
    }
    JarvoSmartSceneModel empty;
    EXPECT_EQ(helper->getSceneConditionDescriptionWithSceneModel(empty), "");
    EXPECT_EQ(helper->getSceneActionDescriptionWithSceneModel(empty), "");
}

TEST(JVSceneEditManagerHelper, ALongNameIsCutAtNinetyUnitsWithoutSplittingACharacter)
{
    auto helper = Helper::sharedInstance();
    JarvoSmartSceneModel scene;
    scene.conditions = { condition(99, "") };
    scene.actions = { action("dpIssue", std::string(120, 'a'), "On") };
    EXPECT_EQ(helper->getSceneTitleFromSceneModel(scene).size(), 90u);
    // "灯" is one unit of three bytes; 😀 two units of four.
    scene.actions = { action("dpIssue", std::string(40, 'b') + [] {
        std::string s;
        for (int i = 0; i < 30; ++i)
            s += "灯😀";
        return s;
    }(), "") };
    std::string title = helper->getSceneTitleFromSceneModel(scene);
    // ' "' (2) + 40 + 16 pairs of 3 units = 90.
    EXPECT_EQ(title, " \"" + std::string(40, 'b') + [] {
        std::string s;
        for (int i = 0; i < 16; ++i)
            s += "灯😀";
        return s;
    }());
    EXPECT_EQ(Helper::append(std::nullopt, "x", true), "x");
    EXPECT_EQ(Helper::append(std::string("b"), "", true), " b") << "the blank comes even after nothing";
    EXPECT_EQ(Helper::append(std::string(":"), "a", false), "a:");
}

// Four kinds fit the panel's 338 points; more make it 357.2, so that the
// fifth row shows in part under the fade and the list scrolls. A screen
// lower than that gets its height less 20, never under 338.
TEST(JVSceneAddItemTypeListAlert, ThePanelIs338HighOr357ForMoreThanFourKinds)
{
    struct Case {
        int listType;
        std::size_t rows;
        double screen, expected;
    };
    std::vector<Case> cases = {
        { 0, 0, 667, 338 },
        { 0, 4, 667, 338 },
        { 1, 4, 667, 338 },
        { 0, 5, 667, 357.2 },
        { 0, 6, 667, 357.2 },
        { 0, 9, 667, 357.2 },
        { 0, 6, 350, 338 },
        { 0, 9, 300, 338 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(JVSceneAddItemTypeListAlert::alertHeightFor(c.listType, c.rows, c.screen), c.expected)
            << c.listType << " " << c.rows << " " << c.screen;
}

} // namespace edit_helper

namespace edit_helper {

TEST(JVSceneAddActionUtil, TheGatewayIdAndTheKindsOfButton)
{
    struct Case {
        Value parentId;
        std::optional<std::string> text;
    };
    std::vector<Case> cases = {
        { Value("zgw-1"), "zgw-1" },
        { Value(std::int64_t(42)), "42" },
        { Value(), std::nullopt },
        { Value("null"), std::nullopt },
        { Value("NULL"), std::nullopt },
        { Value(""), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVSceneAddActionUtil::gatewayIdText(c.parentId), c.text) << c.parentId.toJSON();
    EXPECT_FALSE(JVSceneAddActionUtil::sharedInstance()->addActionWithItem({ "something_else", Value(), false }));
    EXPECT_FALSE(JVSceneAddActionUtil::sharedInstance()->addActionWithItem({}));
}

} // namespace edit_helper

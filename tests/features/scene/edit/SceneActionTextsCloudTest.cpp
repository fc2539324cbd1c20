// The names an action without display texts shows in the editor come from
// the local cloud: the product's language pack reaches a device with its
// record and a group with its product; a product without one falls back to
// its schema.

#include <gtest/gtest.h>

#include <functional>

#include "platform/uikit/controls/UIButton.h"

#include "features/scene/module/JVSceneScreens.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "tests/features/scene/SceneTabFixture.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

// Nothing is added to the shared fixture; the subclass only gives the test a suite name of its
// own.
class SceneActionTextsCloud : public SceneTabFixture { };

// A row that isn't on screen gives an empty list rather than a failure, so the caller has to check
// the size before it indexes.
std::vector<std::string> labelTexts(std::string_view id)
{
    // In the order they are drawn, the row's cell's too, but not a button's
    // title; a hidden one shows nothing.
    std::vector<std::string> texts;
    // The walk calls itself, which a lambda held in an auto variable can't do by its own name;
    // hence the std::function captured by reference.
    std::function<void(const UIView&)> walk = [&](const UIView& view) {
        for (const auto& sub : view.subviews()) {
            // Skipping a view skips everything under it too, so a label inside a hidden container
            // or a button is never reached.
            if (sub->isHidden() || std::dynamic_pointer_cast<UIButton>(sub))
                continue;
            if (auto label = std::dynamic_pointer_cast<UILabel>(sub))
                texts.push_back(label->text());
            walk(*sub);
        }
    };
    if (auto row = UITestDriver::findViewWithAccessibilityIdentifier(id))
        walk(*row);
    return texts;
}

} // namespace

TEST_F(SceneActionTextsCloud, ActionsWithoutTextsReadTheProductsPackForDevicesAndGroups)
{
    CloudHomeStore homes(cloud->store());
    // In the pack, dp_switch_led names the point and dp_switch_led_off its false value. There is
    // dp_mode_colour but no dp_mode, so the "Mode" expected below has to come from outside the
    // pack while its value comes from it.
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "lamp.p" }, { "name", "Lamp" },
        { "schemaInfo", Value::dict({ { "schema", devicekit::schemaJSON().toJSON() } }) },
        { "i18n", Value::dict({ { "en", Value::dict({ { "dp_switch_led", "Power" }, { "dp_switch_led_off", "Dark" },
                                            { "dp_bright", "Brightness" }, { "dp_mode_colour", "Colour light" } }) } }) } })));
    auto groupId = homes.createGroup(Value::dict({ { "homeId", homeId }, { "name", "Lamps" }, { "productId", "lamp.p" },
        { "devIds", Value::array({ kLamp }) } }));
    // The id is dereferenced from here on, so a group that wasn't created must end the test.
    ASSERT_TRUE(groupId);
    sync(kLamp);
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    ASSERT_TRUE(home);
    // Both callbacks count as an answer, so a refused request is reported with its own message and
    // not just as a timeout.
    int answers = 0;
    home->getHomeDetailWithSuccess([&](const auto&) { answers++; }, [&](const NSError& e) {
        answers++;
        ADD_FAILURE() << e.message();
    });
    // An answer alone isn't enough: the group's names come through its product, so the editor is
    // opened only once the group has its product info.
    ASSERT_TRUE(until([&] {
        auto group = JarvoSmartGroup::groupWithGroupId(*groupId);
        return answers > 0 && group && group->groupModel() && !group->groupModel()->productInfo().isNil();
    }));

    // Only the points are given and no display texts, which forces the editor to work the names
    // out itself.
    auto action = [](const char* executor, const std::string& entity, Value points) {
        return Value::dict({ { "actionExecutor", executor }, { "entityId", entity }, { "entityName", "Saved" },
            { "executorProperty", std::move(points) } });
    };
    // The lamp's three points become three rows, numbered scene_action_0, scene_action_0_1 and
    // scene_action_0_2, while the group and the plug take one each. The raw 505 is expected as
    // 50.5, so the value is shown scaled down by ten.
    auto rule = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "rule-texts" }, { "name", "Texts" }, { "matchType", 1 },
        { "actions", Value::array({ action("dpIssue", kLamp, Value::dict({ { "1", false }, { "2", 505 }, { "3", "colour" } })),
                         action("deviceGroupDpIssue", *groupId, Value::dict({ { "1", false } })),
                         action("dpIssue", kPlug, Value::dict({ { "1", true } })) }) } }));
    ASSERT_TRUE(rule);
    JVSceneRouteTarget target;
    target.screen = JVSceneRouteTarget::Screen::EditorExisting;
    target.sceneModel = rule;
    ASSERT_TRUE(JVSceneScreens::open(target));
    settle();
    ASSERT_TRUE(until([] { return UITestDriver::findViewWithAccessibilityIdentifier("scene_action_2") != nullptr; }))
        << UITestDriver::viewDump();
    struct Case {
        const char* row;
        std::string detail;
    } cases[] = {
        { "scene_action_0", "Power:Dark" },
        { "scene_action_0_1", "Brightness:50.5" },
        { "scene_action_0_2", "Mode:Colour light" },
        { "scene_action_1", "Power:Dark" },
        // The plug's product has no pack: its schema names the point.
        { "scene_action_2", "Switch led:" + jv_localized("jv_scene_switch_on") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto texts = labelTexts(c.row);
        // The detail is the second label drawn. Stopping here keeps texts[1] in range and turns a
        // missing row into a readable dump.
        ASSERT_GE(texts.size(), 2u) << UITestDriver::viewDump();
        EXPECT_EQ(texts[1], c.detail);
    }
}

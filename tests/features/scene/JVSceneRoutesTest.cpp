// The scene module's routes: which host opens what, which need the
// administrator, and what a route from outside may preset in a new
// automation.

#include <gtest/gtest.h>

#include "features/scene/module/JVSceneRoutes.h"

namespace {

using Screen = JVSceneRouteTarget::Screen;

// Feeds hosts and parameter dictionaries to the route parser and to the two preset builders, and
// checks the plain values that come back; no screen is opened. Refusal is part of the contract: an
// unhandled route gives an empty optional, and an unusable preset gives a null pointer. The preset
// tests start from a complete parameter set and change one or two keys, so each refusal can be
// traced to its cause.
struct HostCase {
    const char* host;
    Value params;
    // Empty when the route is not handled. That differs from Screen::Nothing, where the host is
    // known but there is nothing to do.
    std::optional<Screen> screen;
    // Compared only for handled routes.
    bool admin;
};

} // namespace

TEST(JVSceneRoutesTest, HostsDecideTheScreenAndTheAdministratorCheck)
{
    const HostCase cases[] = {
        { "jv_add_smart", Value(), Screen::AddSmartGuide, true },
        { "jvsh_scene_edit", Value(), Screen::SortScenes, true },
        { "jvsh_auto_edit", Value(), Screen::SortAutomations, true },
        { "jv_add_scene", Value(), Screen::AddSmartGuide, true },
        { "jv_add_auto", Value(), Screen::AddSmartGuide, true },
        { "jv_scene_dismiss", Value(), Screen::Dismiss, false },
        { "createScene", Value(), Screen::EditorNew, true },
        { "createScene_allDevices", Value::dict({ { "devId", "gw-1" } }), Screen::EditorNew, true },
        { "createAuto", Value(), Screen::EditorNew, true },
        { "createAutoWithCondition", Value(), Screen::EditorNew, true },
        { "editScene", Value::dict({ { "sceneId", "rule-1" } }), Screen::EditorExisting, true },
        { "sceneAction", Value::dict({ { "action", "sceneUiUpdate" } }), Screen::ListUpdate, false },
        { "sceneAction", Value::dict({ { "action", "other" } }), Screen::Nothing, false },
        { "sceneAction", Value(), Screen::Nothing, false },
        { "jv_goto_siri_shortcut", Value(), Screen::VoiceShortcuts, false },
        { "jv_scene_log", Value(), Screen::Log, false },
        { "recommend_smart_detail", Value::dict({ { "sceneModel", Value::dict({ { "name", "All off" } }) } }),
            Screen::RecommendDetail, false },
        // A detail page needs a record to show.
        { "recommend_smart_detail", Value(), std::nullopt, false },
        { "recommend_smart_detail", Value::dict({ { "sceneModel", "All off" } }), std::nullopt, false },
        // Unknown hosts, and hosts that match only without case, are not handled.
        { "JV_SCENE_LOG", Value(), std::nullopt, false },
        { "editscene", Value(), std::nullopt, false },
        { "smartScene", Value(), std::nullopt, false },
        { "", Value(), std::nullopt, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.host << "\" " << c.params.toJSON());
        auto got = JVSceneRoutes::parse(c.host, c.params);
        // Stops the test on a mismatch, which keeps the dereferences below from touching an empty
        // optional.
        ASSERT_EQ(got.has_value(), c.screen.has_value());
        if (!got)
            continue;
        EXPECT_EQ(got->screen, *c.screen);
        EXPECT_EQ(got->needsAdmin, c.admin);
    }
}

TEST(JVSceneRoutesTest, EveryRegisteredHostIsUnderstoodInRegistrationOrder)
{
    auto hosts = JVSceneRoutes::hosts();
    // The first and last hosts are pinned as well as the count, so adding or moving a registration
    // means updating this test.
    ASSERT_EQ(hosts.size(), 15u);
    EXPECT_EQ(hosts.front(), "jv_add_smart");
    EXPECT_EQ(hosts.back(), "jv_scene_log");
    for (const auto& host : hosts) {
        SCOPED_TRACE(host);
        // The recommendation route refuses to parse without a sceneModel dictionary, and an empty
        // one is enough. The other hosts get the same parameters and must still parse: editScene
        // is understood without its sceneId, and sceneAction without an action.
        EXPECT_TRUE(JVSceneRoutes::parse(host, Value::dict({ { "sceneModel", Value::dict() } })));
    }
}

TEST(JVSceneRoutesTest, CreateSceneWithADeviceTiesTheEditorToThatGateway)
{
    // A non-empty devId turns the scene type from 0 to 1 and names the gateway. An empty devId
    // counts as missing. The all-devices flag needs both its host and a device:
    // createScene_allDevices without devId gives the same target as a bare createScene.
    struct Case {
        const char* host;
        Value params;
        int sceneType;
        const char* gateway;
        bool allDevices;
    } cases[] = {
        { "createScene", Value(), 0, "", false },
        { "createScene", Value::dict({ { "devId", "" } }), 0, "", false },
        { "createScene", Value::dict({ { "devId", "gw-1" } }), 1, "gw-1", false },
        { "createScene_allDevices", Value::dict({ { "devId", "gw-1" } }), 1, "gw-1", true },
        { "createScene_allDevices", Value(), 0, "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.host << " " << c.params.toJSON());
        auto t = JVSceneRoutes::parse(c.host, c.params);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->sceneType, c.sceneType);
        EXPECT_EQ(t->zigBeeDevId, c.gateway);
        EXPECT_EQ(t->allowAllDevices, c.allDevices);
    }
}

TEST(JVSceneRoutesTest, AConditionFromOutsideNeedsAKnownComparisonAndANumericPoint)
{
    // Starts from a condition that lacks just its operator. An override with a nil value removes
    // the key, which is how the "no device" and "no value" cases are made.
    auto base = [](std::initializer_list<std::pair<std::string, Value>> extra) {
        Value p = Value::dict({ { "devId", "lamp-1" }, { "exprDisplay", "Brightness" }, { "dpId", "2" },
            { "dpValue", "50" }, { "entityType", "1" } });
        // Both branches are cast to void because the two arms of a conditional must have
        // compatible types.
        for (const auto& [k, v] : extra)
            v.isNil() ? (void)p.remove(k) : (void)p.set(k, v);
        return p;
    };
    // The words "less" and "greater" include the bound: they become <= and >=, while the symbol >
    // stays strict. Values arrive as text and are typed on the way in: "50" becomes 50, "true" a
    // boolean, "white" stays text. Text can be compared for equality but not ordered, so "less"
    // with "white" gives no preset.
    struct Case {
        const char* what;
        Value params;
        // nullopt: the editor opens bare.
        std::optional<Value> expr;
    } cases[] = {
        { "less", base({ { "operator", "less" } }), Value::array({ Value::array({ "$dp2", "<=", 50 }) }) },
        { "equal", base({ { "operator", "equal" } }), Value::array({ Value::array({ "$dp2", "==", 50 }) }) },
        { "greater", base({ { "operator", "greater" } }), Value::array({ Value::array({ "$dp2", ">=", 50 }) }) },
        { "a symbol", base({ { "operator", ">" } }), Value::array({ Value::array({ "$dp2", ">", 50 }) }) },
        { "a boolean", base({ { "operator", "==" }, { "dpValue", "true" } }),
            Value::array({ Value::array({ "$dp2", "==", true }) }) },
        { "an enumeration", base({ { "operator", "==" }, { "dpValue", "white" } }),
            Value::array({ Value::array({ "$dp2", "==", "white" }) }) },
        { "an empty value is 0", base({ { "operator", "==" }, { "dpValue", "" } }),
            Value::array({ Value::array({ "$dp2", "==", 0 }) }) },
        // No operator means "1", which is no comparison.
        { "no operator", base({}), std::nullopt },
        { "an unknown operator", base({ { "operator", "contains" } }), std::nullopt },
        { "an injected operator", base({ { "operator", "== 1 || true" } }), std::nullopt },
        { "an ordered text", base({ { "operator", "less" }, { "dpValue", "white" } }), std::nullopt },
        { "a point that is not a number", base({ { "operator", "==" }, { "dpId", "1\"]" } }), std::nullopt },
        { "no value", base({ { "operator", "==" }, { "dpValue", Value() } }), std::nullopt },
        { "no device", base({ { "operator", "==" }, { "devId", Value() } }), std::nullopt },
        { "no display", base({ { "operator", "==" }, { "exprDisplay", Value() } }), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto condition = JVSceneRoutes::conditionPreset(c.params);
        // A missing preset is a valid outcome here, so the checks below run only where one is
        // expected.
        ASSERT_EQ(condition != nullptr, c.expr.has_value());
        if (!condition)
            continue;
        // The expression is a list holding one triple: the point as "$dp" and its number, the
        // comparison, and the typed value.
        EXPECT_EQ(condition->expr, *c.expr);
        EXPECT_EQ(condition->entityId, "lamp-1");
        EXPECT_EQ(condition->entitySubIds, "2");
        // The type came in as the text "1" and is stored as a number.
        EXPECT_EQ(condition->entityType, 1);
    }
}

TEST(JVSceneRoutesTest, AnActionFromOutsideNeedsAKnownExecutorAndADisplayPair)
{
    // Complete and accepted as it stands, so the first case passes no overrides. The key
    // "actionExcutor" is spelled this way in the incoming parameters and has to match exactly.
    auto base = [](std::initializer_list<std::pair<std::string, Value>> extra) {
        Value p = Value::dict({ { "devId", "lamp-1" }, { "actionDisplay", "Switch:On" }, { "actionExcutor", "dpIssue" },
            { "dpId", "1" }, { "dpValue", "true" } });
        for (const auto& [k, v] : extra)
            v.isNil() ? (void)p.remove(k) : (void)p.set(k, v);
        return p;
    };
    // The display text is split at its first colon, so "Mode:a:b" gives "Mode" and "a:b", and both
    // halves must be non-empty in the cases that pass. The full-width colon takes three bytes in
    // UTF-8, all of which have to be left out of the second half. In that literal, the letter
    // after \x9A must not be a hex digit, or it would become part of the escape.
    struct Case {
        const char* what;
        Value params;
        // Empty means that no action may be built; the value field is then not looked at.
        std::optional<std::pair<std::string, std::string>> display;
        Value value;
    } cases[] = {
        { "a colon", base({}), std::pair { std::string("Switch"), std::string("On") }, Value(true) },
        { "a full-width colon", base({ { "actionDisplay", "Switch\xEF\xBC\x9AOff" }, { "dpValue", "false" } }),
            std::pair { std::string("Switch"), std::string("Off") }, Value(false) },
        { "the first colon", base({ { "actionDisplay", "Mode:a:b" }, { "dpValue", "7" } }),
            std::pair { std::string("Mode"), std::string("a:b") }, Value(7) },
        { "an IR executor", base({ { "actionExcutor", "irIssue" } }),
            std::pair { std::string("Switch"), std::string("On") }, Value(true) },
        { "no colon", base({ { "actionDisplay", "Switch" } }), std::nullopt, Value() },
        { "a colon at the end", base({ { "actionDisplay", "Switch:" } }), std::nullopt, Value() },
        { "an unknown executor", base({ { "actionExcutor", "smsSend" } }), std::nullopt, Value() },
        { "a rule executor", base({ { "actionExcutor", "ruleTrigger" } }), std::nullopt, Value() },
        { "a point that is not a number", base({ { "dpId", "x" } }), std::nullopt, Value() },
        { "no value", base({ { "dpValue", Value() } }), std::nullopt, Value() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto action = JVSceneRoutes::actionPreset(c.params);
        // Checked before use, because a refused action is a null pointer.
        ASSERT_EQ(action != nullptr, c.display.has_value());
        if (!action)
            continue;
        // Keyed by the device, not by the point.
        EXPECT_EQ(action->actionDisplayNew,
            Value::dict({ { "lamp-1", Value::array({ Value(c.display->first), Value(c.display->second) }) } }));
        // The property, unlike the display pair, is keyed by the point number, with the value
        // typed: "false" becomes a boolean and "7" a number.
        EXPECT_EQ(action->executorProperty, Value::dict({ { "1", c.value } }));
    }
}

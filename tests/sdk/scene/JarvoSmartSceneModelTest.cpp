// Scene records from the cloud's JSON and the rule expression they are
// saved as.

#include <gtest/gtest.h>

#include "sdk/scene/Model/JVSceneRuleExpr.h"
#include "sdk/scene/Model/JarvoSmartSceneLogModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"

namespace {

Value action(const std::string& executor, const std::string& entity)
{
    return Value::dict({ { "actionExecutor", executor }, { "entityId", entity }, { "scenarioId", "elsewhere" } });
}

Value sceneJSON()
{
    return Value::dict({ { "id", "r1" }, { "sceneId", "ignored" }, { "name", "Evening" }, { "enabled", true },
        { "matchType", 2 }, { "devList", Value::array({ "stale" }) },
        { "actions", Value::array({ action("dpIssue", "A"), action("dpIssue", "B"), action("delay", "delay"),
                          action("dpIssue", "A"), "not an object" }) },
        { "conditions", Value::array({ Value::dict({ { "id", 7 }, { "entityType", 1 }, { "entityId", "A" },
                            { "entitySubIds", 1 }, { "scenarioId", "x" },
                            { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) } }) }) },
        { "preConditions", Value::array({ Value::dict({ { "id", "p1" }, { "condType", "timeCheck" },
                               { "expr", Value::dict({ { "start", "00:00" } }) } }) }) } });
}

JarvoSmartSceneModel sceneOf(Value json)
{
    return *JarvoSmartSceneModel::fromJSON(json);
}

} // namespace

TEST(JarvoSmartSceneModel, DecodesIdsDevListAndOwnerStamps)
{
    auto scene = JarvoSmartSceneModel::fromJSON(sceneJSON());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->sceneId, "r1");
    EXPECT_EQ(scene->devList, (std::vector<std::string> { "A", "B", "A" }));
    ASSERT_EQ(scene->actions.size(), 4u) << "a non-object element is skipped";
    for (const auto& a : scene->actions)
        EXPECT_EQ(a->scenarioId, "r1");
    EXPECT_EQ(scene->conditions[0]->scenarioId, "r1");
    EXPECT_EQ(scene->conditions[0]->conditionId, "7") << "a numeric id reads as its text";
    EXPECT_EQ(scene->conditions[0]->entitySubIds, "1");
    EXPECT_EQ(scene->preConditions[0]->scenarioId, "r1");
    EXPECT_EQ(scene->preConditions[0]->conditionId, "p1");
    EXPECT_EQ(scene->matchType, 2u);
    EXPECT_FALSE(scene->isManualScene());

    Value noDp = sceneJSON();
    noDp.set("actions", Value::array({ action("delay", "delay") }));
    EXPECT_TRUE(sceneOf(noDp).devList.empty()) << "a sent devList is never kept";
    EXPECT_FALSE(JarvoSmartSceneModel::fromJSON(Value::array()));
    EXPECT_EQ(JarvoSmartSceneModel::listFromJSON(Value::array({ sceneJSON(), 3, sceneJSON() })).size(), 2u);
}

TEST(JarvoSmartSceneModel, ACopySharesItsElements)
{
    auto scene = JarvoSmartSceneModel::fromJSON(sceneJSON());
    auto copy = scene->copyRecord();
    ASSERT_NE(copy.get(), scene.get());
    copy->conditions[0]->expr = Value::array({ Value::array({ "$dp1", "==", false }) });
    EXPECT_EQ(scene->conditions[0]->expr, copy->conditions[0]->expr);
    copy->name = "Changed";
    EXPECT_EQ(scene->name, "Evening");
    // A decoded record survives its own JSON form.
    auto again = JarvoSmartSceneModel::fromJSON(scene->toJSON());
    EXPECT_EQ(again->toJSON(), scene->toJSON());
}

TEST(JarvoSmartSceneModel, TapToRunTable)
{
    struct Case {
        const char* name;
        Value conditions;
        bool manual;
    } cases[] = {
        { "no conditions", Value::array(), true },
        { "tap-to-run marker", Value::array({ Value::dict({ { "entityType", 99 } }) }), true },
        { "marker among others", Value::array({ Value::dict({ { "entityType", 1 } }), Value::dict({ { "entityType", 99 } }) }), true },
        { "a device condition", Value::array({ Value::dict({ { "entityType", 1 } }) }), false },
    };
    for (const auto& c : cases) {
        Value json = sceneJSON();
        json.set("conditions", c.conditions);
        EXPECT_EQ(sceneOf(json).isManualScene(), c.manual) << c.name;
    }
}

TEST(JVSceneRuleExpr, ExpressionTable)
{
    auto schemaOf = [](const std::string& devId) -> std::string {
        return devId == "A" ? R"([{"id":1,"type":"obj","property":{"type":"bool"}},{"id":6,"type":"raw"}])" : "";
    };
    Value rawCondition = Value::dict({ { "entityType", 1 }, { "entityId", "A" }, { "entitySubIds", "6" },
        { "expr", Value::array({ Value::array({ "$dp6", "==", "ab" }) }) } });
    Value savedCondition = Value::dict({ { "id", "c1" }, { "entityType", 1 }, { "entityId", "A" }, { "entitySubIds", "1" },
        { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) } });
    Value newCondition = savedCondition;
    newCondition.set("id", Value());
    Value weather = Value::dict({ { "entityType", 3 }, { "entityId", "A" }, { "entitySubIds", "6" },
        { "expr", Value::array({ Value::array({ "$temp", "<", 10 }) }) } });

    struct Case {
        const char* name;
        Value conditions;
        bool enabled;
        Value wantConditions;
        bool wantEnabled;
    } cases[] = {
        { "raw data point gets condType 2", Value::array({ rawCondition }), false,
            Value::array({ Value::dict({ { "condType", 2 }, { "entityType", 1 }, { "entityId", "A" }, { "entitySubIds", "6" },
                { "expr", rawCondition["expr"] }, { "iconUrl", Value::null() } }) }),
            false },
        { "saved condition without icon gets \"\"", Value::array({ savedCondition }), true,
            Value::array({ Value::dict({ { "entityType", 1 }, { "entityId", "A" }, { "id", "c1" }, { "entitySubIds", "1" },
                { "expr", savedCondition["expr"] }, { "iconUrl", "" } }) }),
            true },
        { "only device kinds look at the schema", Value::array({ weather }), true,
            Value::array({ Value::dict({ { "entityType", 3 }, { "entityId", "A" }, { "entitySubIds", "6" },
                { "expr", weather["expr"] }, { "iconUrl", Value::null() } }) }),
            true },
        { "tap-to-run writes no conditions and is enabled", Value::array({ newCondition, Value::dict({ { "entityType", 99 } }) }),
            false, Value::array(), true },
        { "no conditions is enabled", Value::array(), false, Value::array(), true },
    };
    for (const auto& c : cases) {
        Value json = sceneJSON();
        json.set("conditions", c.conditions);
        json.set("enabled", c.enabled);
        Value expr = JVSceneRuleExpr::build(sceneOf(json), schemaOf);
        EXPECT_EQ(expr["conditions"], c.wantConditions) << c.name << ": " << expr["conditions"].toJSON();
        EXPECT_EQ(expr["enabled"].boolValue(), c.wantEnabled) << c.name;
    }
}

TEST(JVSceneRuleExpr, KeysAndNullsOfAScene)
{
    Value json = Value::dict({ { "name", "N" }, { "stickyOnTop", true }, { "matchType", 1 },
        { "actions", Value::array({ Value::dict({ { "actionExecutor", "appPushTrigger" } }),
                         Value::dict({ { "id", "a2" }, { "actionExecutor", "dpIssue" }, { "entityId", "A" },
                             { "executorProperty", Value::dict({ { "1", true } }) },
                             { "extraProperty", Value::dict({ { "gwId", "g" }, { "sid", 4 } }) } }) }) } });
    Value expr = JVSceneRuleExpr::build(sceneOf(json), {});
    EXPECT_FALSE(expr.contains("id"));
    EXPECT_FALSE(expr.contains("displayColor"));
    EXPECT_EQ(expr["background"].stringValue(), "");
    EXPECT_TRUE(expr["stickyOnTop"].boolValue());
    EXPECT_EQ(expr["preConditions"], Value::array());
    EXPECT_EQ(expr["actions"][0], Value::dict({ { "actionExecutor", "appPushTrigger" }, { "executorProperty", Value::null() },
                                     { "entityId", Value::null() } }));
    EXPECT_EQ(expr["actions"][1]["id"].stringValue(), "a2");
    EXPECT_EQ(expr["actions"][1]["extraProperty"]["sid"].intValue(), 4);

    // Creating a tap-to-run scene drops "conditions" altogether.
    json.set("conditions", Value::array({ Value::dict({ { "entityType", 99 } }) }));
    Value forSave = JarvoSmartScene::ruleExprForSave(sceneOf(json));
    EXPECT_FALSE(forSave.contains("conditions"));
    EXPECT_TRUE(forSave["enabled"].boolValue());
}

TEST(JarvoSmartSceneLogModel, PagesAndDetails)
{
    auto page = JarvoSmartSceneLogModel::fromJSON(Value::dict({ { "totalCount", 4 } }));
    EXPECT_FALSE(page.datas);
    EXPECT_EQ(page.totalCount, 4);
    auto details = JarvoSmartSceneLogDetailModel::listFromJSON(
        Value::array({ Value::dict({ { "actionId", "a" }, { "execStatus", 1 } }), "x", Value::dict({ { "actionId", "b" } }) }));
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].execStatus, 1);
    EXPECT_TRUE(JarvoSmartSceneLogDetailModel::listFromJSON(Value::dict()).empty());
    auto run = JarvoSmartSceneLogData::fromJSON(Value::dict({ { "execResult", 3 }, { "execTime", 1700000000000LL } }));
    EXPECT_TRUE(run.succeeded());
    EXPECT_EQ(run.execTime, "1700000000000");
    EXPECT_EQ(run.indexType, 0);
}

// The records the scene pickers build: actions (run, switch, wait,
// notify, set points).

#include <gtest/gtest.h>

#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"

using Factory = JarvoSmartSceneActionFactory;

TEST(JarvoSmartSceneActionFactory, ADelayFoldsItsHoursIntoTheMinutesAndKeepsTheSecondsText)
{
    struct Case {
        const char *h, *m, *s;
        const char *minutes, *seconds;
    } cases[] = {
        { "0", "1", "0", "1", "0" },
        { "1", "30", "15", "90", "15" },
        { "0", "125", "3", "125", "3" },
        { "2", "", "0", "120", "0" },
        { "x", "7", "05", "7", "05" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.h) + ":" + c.m + ":" + c.s);
        auto delay = Factory::createDelayActionWithHours(c.h, c.m, c.s);
        ASSERT_TRUE(delay);
        EXPECT_EQ(delay->actionExecutor, "delay");
        EXPECT_EQ(delay->entityId, "delay");
        EXPECT_TRUE(delay->actionId.empty()) << "a new action until the cloud saves it";
        EXPECT_EQ(delay->executorProperty, Value::dict({ { "minutes", c.minutes }, { "seconds", c.seconds } }));
    }
}

TEST(JarvoSmartSceneActionFactory, RuleActionsNameTheirRuleAndSwitchesDisableForAnyTypeButZero)
{
    struct Case {
        JarvoSmartSceneActionFactory::ActionPtr action;
        const char* executor;
    } cases[] = {
        { Factory::createTriggerSceneActionWithSceneId("r1", "Evening"), "ruleTrigger" },
        { Factory::createSwitchAutoActionWithSceneId("r1", "Evening", 0), "ruleEnable" },
        { Factory::createSwitchAutoActionWithSceneId("r1", "Evening", 1), "ruleDisable" },
        { Factory::createSwitchAutoActionWithSceneId("r1", "Evening", 7), "ruleDisable" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executor);
        ASSERT_TRUE(c.action);
        EXPECT_EQ(c.action->actionExecutor, c.executor);
        EXPECT_EQ(c.action->entityId, "r1");
        EXPECT_EQ(c.action->entityName, "Evening");
        EXPECT_TRUE(c.action->executorProperty.isNil());
    }
}

TEST(JarvoSmartSceneActionFactory, NoticesCarryOnlyTheirWayAndItsName)
{
    struct Case {
        JarvoSmartSceneActionFactory::ActionPtr (*make)();
        const char* executor;
        const char* nameKey;
    } cases[] = {
        { Factory::createSendNotificationAction, "appPushTrigger", "scene_push_message_phone" },
        { Factory::createCallAction, "mobileVoiceSend", "scene_phone_notice" },
        { Factory::createSmsAction, "smsSend", "scene_note_notice" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executor);
        auto notice = c.make();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->actionExecutor, c.executor);
        EXPECT_EQ(notice->entityName, jv_localized(c.nameKey));
        EXPECT_TRUE(notice->entityId.empty());
        EXPECT_TRUE(notice->executorProperty.isNil());
        auto again = c.make();
        EXPECT_NE(again, notice) << "each call a record of its own";
        EXPECT_EQ(again->toJSON(), notice->toJSON());
    }
}

TEST(JarvoSmartSceneActionFactory, PointActionsNeedAnIdAndPointsButNoName)
{
    Value points = Value::dict({ { "1", true }, { "2", 30 } });
    Value extra = Value::dict({ { "percent", "3%" } });
    auto lamp = Factory::createDeviceDpActionWithDevId("lamp", "Lamp", points, extra);
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->actionExecutor, "dpIssue");
    EXPECT_EQ(lamp->entityId, "lamp");
    EXPECT_EQ(lamp->entityName, "Lamp");
    EXPECT_EQ(lamp->executorProperty, points);
    EXPECT_EQ(lamp->extraProperty, extra);
    auto lights = Factory::createGroupDpActionWithGroupId("77", "Lights", points, Value());
    ASSERT_TRUE(lights);
    EXPECT_EQ(lights->actionExecutor, "deviceGroupDpIssue");
    EXPECT_EQ(lights->entityId, "77");
    EXPECT_TRUE(lights->extraProperty.isNil());
    auto unnamed = Factory::createDeviceDpActionWithDevId("lamp", "", points, Value());
    ASSERT_TRUE(unnamed);
    EXPECT_TRUE(unnamed->entityName.empty());
    EXPECT_FALSE(Factory::createDeviceDpActionWithDevId("lamp", "Lamp", Value(), extra)) << "no points";
    EXPECT_FALSE(Factory::createDeviceDpActionWithDevId("", "Lamp", points, extra)) << "no device";
    EXPECT_FALSE(Factory::createGroupDpActionWithGroupId("77", "Lights", Value(), extra));
    EXPECT_FALSE(Factory::createGroupDpActionWithGroupId("", "Lights", points, extra));
}

// What the editor's action rows say and what deleting one point's row
// leaves: delay texts with the hours folded into the minutes, and a device
// action without one of its points (the others kept, the last taking the
// action with it), and the device and group actions that open no picker.

#include <gtest/gtest.h>

#include "features/scene/action/JVSceneActionPickers.h"
#include "features/scene/edit/JVSceneDelayText.h"
#include "features/scene/edit/JVSceneEditRows.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace {

std::string delayRowText(const Value& property)
{
    JarvoSmartSceneModel model;
    auto delay = std::make_shared<JarvoSmartSceneActionModel>();
    delay->actionExecutor = "delay";
    delay->entityId = "delay";
    delay->executorProperty = property;
    model.actions.push_back(delay);
    auto rows = JVSceneEditRows::actionRows(model, 0);
    return rows.empty() ? std::string("-") : rows[0].detail;
}

} // namespace

TEST(JVSceneEditRows, DelaysFoldTheirHoursIntoTheMinutes)
{
    std::string h = jv_localized("scene_time_unit_hour"), m = jv_localized("scene_time_unit_minute"),
                s = jv_localized("scene_time_unit_second");
    struct Case {
        Value property;
        std::string text;
    } cases[] = {
        { Value::dict({ { "minutes", "90" }, { "seconds", "30" } }), "1 " + h + " 30 " + m + " 30 " + s },
        { Value::dict({ { "minutes", "90" } }), "1 " + h + " 30 " + m },
        { Value::dict({ { "minutes", "60" }, { "seconds", "0" } }), "1 " + h },
        { Value::dict({ { "minutes", 5 }, { "seconds", 0 } }), "5 " + m },
        { Value::dict({ { "minutes", "0" }, { "seconds", "20" } }), "20 " + s },
        { Value::dict({ { "minutes", "61" }, { "seconds", "5" } }), "1 " + h + " 1 " + m + " 5 " + s },
        { Value::dict({ { "minutes", "0" }, { "seconds", "0" } }), "" },
        { Value::dict(), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(delayRowText(c.property), c.text) << c.property.toJSON();
}

TEST(JVSceneDelayText, SecondsReadAsHoursMinutesAndSeconds)
{
    std::string h = jv_localized("scene_time_unit_hour"), m = jv_localized("scene_time_unit_minute"),
                s = jv_localized("scene_time_unit_second");
    struct Case {
        std::int64_t seconds;
        std::string text;
    } cases[] = {
        { 5400, "1 " + h + " 30 " + m },
        { 3600, "1 " + h },
        { 3661, "1 " + h + " 1 " + m + " 1 " + s },
        { 59, "59 " + s },
        { 120, "2 " + m },
        { 0, "" },
        { -5, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVSceneDelayText::ofSeconds(c.seconds), c.text) << c.seconds;
    // A stored delay reads the same as its seconds; seconds past a minute stay as stored.
    EXPECT_EQ(JVSceneDelayText::ofProperty(Value::dict({ { "minutes", 90 }, { "seconds", 0 } })), JVSceneDelayText::ofSeconds(5400));
    EXPECT_EQ(JVSceneDelayText::ofProperty(Value::dict({ { "minutes", "0" }, { "seconds", "75" } })), "75 " + s);
}

TEST(JVSceneEditRows, DeletingOnePointsRowKeepsTheActionsOtherPoints)
{
    JarvoSmartSceneActionModel lamp;
    lamp.actionExecutor = "dpIssue";
    lamp.entityId = "lamp";
    lamp.executorProperty = Value::dict({ { "1", true }, { "2", 500 } });
    lamp.actionDisplayNew = Value::dict({ { "1", Value::array({ "Switch", "On" }) }, { "2", Value::array({ "Brightness", "50%" }) } });
    lamp.extraProperty = Value::dict({ { "percent", Value::dict({ { "2", "50%" } }) } });

    auto rest = JVSceneEditRows::withoutPoint(lamp, "2");
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->executorProperty, Value::dict({ { "1", true } }));
    EXPECT_EQ(rest->actionDisplayNew.count(), 1u);
    EXPECT_TRUE(rest->extraProperty["percent"].isEmpty()) << "the dropped point's percent note goes with it";
    EXPECT_EQ(lamp.executorProperty.count(), 2u) << "the stored action is untouched until the session takes the new one";

    // A colour entry takes the points no other entry shows.
    JarvoSmartSceneActionModel light = lamp;
    light.executorProperty = Value::dict({ { "1", true }, { "5", "00b4ffff03e803e8" } });
    light.actionDisplayNew = Value::dict({ { "1", Value::array({ "Switch", "On" }) },
        { "light-colorCOLOR_KEY", Value::array({ "Colour", "#00B4FF" }) } });
    auto withoutColour = JVSceneEditRows::withoutPoint(light, "light-colorCOLOR_KEY");
    ASSERT_TRUE(withoutColour);
    EXPECT_EQ(withoutColour->executorProperty, Value::dict({ { "1", true } }));

    // The last point, an unknown row, or a whole-action row: nothing is left to keep.
    auto single = *rest;
    EXPECT_FALSE(JVSceneEditRows::withoutPoint(single, "1"));
    EXPECT_FALSE(JVSceneEditRows::withoutPoint(lamp, "9"));
    EXPECT_FALSE(JVSceneEditRows::withoutPoint(lamp, ""));
}

TEST(JVSceneEditRows, AnActionWhoseDeviceOrGroupIsGoneOpensNoPicker)
{
    using JVSceneActionPickers::EditRefusal;
    JarvoSmartSceneActionModel action;
    action.actionExecutor = "dpIssue";
    action.entityId = "no-such-device";
    EXPECT_EQ(JVSceneActionPickers::editRefusal(action), EditRefusal::GoneDevice);
    action.actionExecutor = "deviceGroupDpIssue";
    action.entityId = "424242";
    EXPECT_EQ(JVSceneActionPickers::editRefusal(action), EditRefusal::EmptyGroup);
    action.actionExecutor = "delay";
    EXPECT_FALSE(JVSceneActionPickers::editRefusal(action)) << "only device and group actions are checked";
}

TEST(JVSceneEditRows, ARuleActionsRowNamesItsTargetAsTheListsKnowItNow)
{
    auto sources = JVSmartSceneDataSource::sharedInstance();
    sources->clear();
    auto renamed = std::make_shared<JarvoSmartSceneModel>();
    renamed->sceneId = "rule-7";
    renamed->name = "Evening, renamed";
    sources->resetScenes({ renamed });
    JarvoSmartSceneModel model;
    for (const char* id : { "rule-7", "rule-gone" }) {
        auto a = std::make_shared<JarvoSmartSceneActionModel>();
        a->actionExecutor = "ruleTrigger";
        a->entityId = id;
        a->entityName = "Name when saved";
        model.actions.push_back(a);
    }
    auto rows = JVSceneEditRows::actionRows(model, 0);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Evening, renamed");
    EXPECT_EQ(rows[1].title, "Name when saved") << "a target not kept keeps the saved name";
    sources->clear();
}

// A weather condition reopens with the units its picker reads: the user's
// Celsius, else what the condition's own text says; stored units stay.
TEST(JVSceneEditRows, AWeatherConditionReopensWithItsUnits)
{
    struct Case {
        const char* name;
        Value extraInfo;
        const char* display;
        std::int64_t userUnit;
        const char* tempUnit;
        const char* windUnit;
    } cases[] = {
        { "the user's Celsius", Value(), "Temperature : above 30\u00B0F", 1, "celsius", "m/s" },
        { "the text's \u2103", Value::dict(), "Temperature : above 30\u2103", 2, "celsius", "m/s" },
        { "the cloud's \u00B0C", Value::dict(), "Temperature : above 30\u00B0C", 2, "celsius", "m/s" },
        { "neither", Value::dict({ { "cityName", "Berlin" } }), "Temperature : above 86\u00B0F", 2, "fahrenheit", "m/s" },
        { "stored units stay", Value::dict({ { "tempUnit", "fahrenheit" }, { "windSpeedUnit", "km/h" } }), "Temperature : above 30\u2103", 1,
            "fahrenheit", "km/h" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JarvoSmartSceneConditionModel condition;
        condition.entityType = 3;
        condition.extraInfo = c.extraInfo;
        condition.exprDisplay = c.display;
        Value info = JVSceneEditRows::weatherExtraInfo(condition, c.userUnit);
        EXPECT_EQ(info["tempUnit"].stringValue(), c.tempUnit);
        EXPECT_EQ(info["windSpeedUnit"].stringValue(), c.windUnit);
        if (c.extraInfo.contains("cityName"))
            EXPECT_EQ(info["cityName"].stringValue(), "Berlin");
    }
}

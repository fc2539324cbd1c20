// The records the scene pickers build: actions (run, switch, wait,
// notify, set points), condition terms and conditions, and effective
// periods.

#include <gtest/gtest.h>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"
#include "sdk/scene/Model/JarvoSmartSceneConditionExprBuilder.h"
#include "sdk/scene/Model/JarvoSmartSceneConditionFactory.h"
#include "sdk/scene/Model/JarvoSmartScenePreConditionFactory.h"
#include "tests/support/AppResources.h"

using Factory = JarvoSmartSceneActionFactory;

TEST(JarvoSmartSceneActionFactory, ADelayFoldsItsHoursIntoTheMinutesAndKeepsTheSecondsText)
{
    // Hours are added to the minutes as 60 each: 1 h 30 min gives "90". Minutes above 59 stay as
    // they are, so "125" is not split up. An empty or unreadable part counts as 0, which makes "2"
    // and "" into "120" and "x" and "7" into "7".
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
        // The assertion ends the test here if no action was made, since the lines after it follow
        // the pointer.
        ASSERT_TRUE(delay);
        EXPECT_EQ(delay->actionExecutor, "delay");
        EXPECT_EQ(delay->entityId, "delay");
        EXPECT_TRUE(delay->actionId.empty()) << "a new action until the cloud saves it";
        // Both values must be texts, not numbers. The seconds pass through untouched, so "05"
        // keeps its leading zero, while the minutes are the result of a sum.
        EXPECT_EQ(delay->executorProperty, Value::dict({ { "minutes", c.minutes }, { "seconds", c.seconds } }));
    }
}

TEST(JarvoSmartSceneActionFactory, RuleActionsNameTheirRuleAndSwitchesDisableForAnyTypeButZero)
{
    // Only type 0 enables the rule. Type 7 is there to show that any other number, not just 1,
    // disables it.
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
        // The executor and the rule's id say everything such an action needs, so its properties
        // stay nil instead of becoming an empty dictionary.
        EXPECT_TRUE(c.action->executorProperty.isNil());
    }
}

TEST(JarvoSmartSceneActionFactory, NoticesCarryOnlyTheirWayAndItsName)
{
    // Must be alive before an action is made, because the expected English names are looked up
    // from the app's texts during that call.
    testsupport::ScopedAppTexts texts;
    struct Case {
        // The case keeps the function and not a finished action, so that the loop can call it
        // twice and compare the two results.
        JarvoSmartSceneActionFactory::ActionPtr (*make)();
        const char* executor;
        const char* name;
    } cases[] = {
        { Factory::createSendNotificationAction, "appPushTrigger", "Send a notification" },
        { Factory::createCallAction, "mobileVoiceSend", "Phone call" },
        { Factory::createSmsAction, "smsSend", "Text message" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executor);
        auto notice = c.make();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->actionExecutor, c.executor);
        EXPECT_EQ(notice->entityName, c.name);
        EXPECT_TRUE(notice->entityId.empty());
        EXPECT_TRUE(notice->executorProperty.isNil());
        auto again = c.make();
        EXPECT_NE(again, notice) << "each call a record of its own";
        // Separate records with the same content: changing one notice must not alter another that
        // was made the same way.
        EXPECT_EQ(again->toJSON(), notice->toJSON());
    }
}

TEST(JarvoSmartSceneActionFactory, PointActionsNeedAnIdAndPointsButNoName)
{
    // The points are keyed by their id as text and may mix types. The extra part is display data
    // that is carried along unchanged and plays no role in whether an action is made.
    Value points = Value::dict({ { "1", true }, { "2", 30 } });
    Value extra = Value::dict({ { "percent", "3%" } });
    auto lamp = Factory::createDeviceDpActionWithDevId("lamp", "Lamp", points, extra);
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->actionExecutor, "dpIssue");
    EXPECT_EQ(lamp->entityId, "lamp");
    EXPECT_EQ(lamp->entityName, "Lamp");
    EXPECT_EQ(lamp->executorProperty, points);
    EXPECT_EQ(lamp->extraProperty, extra);
    // The group action follows the same rules as the device action under another executor. A nil
    // extra stays nil and is not turned into an empty dictionary.
    auto lights = Factory::createGroupDpActionWithGroupId("77", "Lights", points, Value());
    ASSERT_TRUE(lights);
    EXPECT_EQ(lights->actionExecutor, "deviceGroupDpIssue");
    EXPECT_EQ(lights->entityId, "77");
    EXPECT_TRUE(lights->extraProperty.isNil());
    // An empty name is accepted and stored as it is; unlike the id, it is not needed to carry out
    // the action.
    auto unnamed = Factory::createDeviceDpActionWithDevId("lamp", "", points, Value());
    ASSERT_TRUE(unnamed);
    EXPECT_TRUE(unnamed->entityName.empty());
    // Nil points or an empty id give a null pointer and no half-filled action, so a caller has to
    // test the result before using it. Each call here leaves out just one part, which shows that
    // either gap is enough for a refusal.
    EXPECT_FALSE(Factory::createDeviceDpActionWithDevId("lamp", "Lamp", Value(), extra)) << "no points";
    EXPECT_FALSE(Factory::createDeviceDpActionWithDevId("", "Lamp", points, extra)) << "no device";
    EXPECT_FALSE(Factory::createGroupDpActionWithGroupId("77", "Lights", Value(), extra));
    EXPECT_FALSE(Factory::createGroupDpActionWithGroupId("", "Lights", points, extra));
}

using Expr = JarvoSmartSceneConditionExprBuilder;
using Conditions = JarvoSmartSceneConditionFactory;
using Periods = JarvoSmartScenePreConditionFactory;

TEST(JarvoSmartSceneConditionExprBuilder, TermsNameADevicePointOrAWeatherValueAndNeedTheirParts)
{
    struct Case {
        const char* what;
        // The last argument picks the prefix: 1 makes a device point, so "3" becomes "$dp3", and 0
        // makes a weather value, so "temp" becomes "$temp". A term without its code, operator or
        // value is no value at all, but false is a proper value and gives a term.
        std::optional<JarvoSmartSceneExprModel> built;
        // The text "41.7" is expected as the number 41: the fraction is cut off, not rounded. A
        // raw term has a single part, as any report of the point fulfils it and there is nothing
        // to compare.
        Value expected; // nil: no term
    } cases[] = {
        { "a number above", Expr::createValueExprWithType("3", ">", 250, 1), Value::array({ "$dp3", ">", 250 }) },
        { "a weather value", Expr::createValueExprWithType("temp", "<", 25, 0), Value::array({ "$temp", "<", 25 }) },
        { "a number as a whole", Expr::createValueExprWithType("3", "==", Value("41.7"), 1), Value::array({ "$dp3", "==", 41 }) },
        { "no operator", Expr::createValueExprWithType("3", "", 250, 1), Value() },
        { "off", Expr::createBoolExprWithType("1", false, 1), Value::array({ "$dp1", "==", false }) },
        { "no point", Expr::createBoolExprWithType("", true, 1), Value() },
        { "a list entry", Expr::createEnumExprWithType("4", "colour", 1), Value::array({ "$dp4", "==", "colour" }) },
        { "no entry", Expr::createEnumExprWithType("4", Value(), 1), Value() },
        { "any report", Expr::createRawExprWithType("6", 1), Value::array({ "$dp6" }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.expected.isNil()) {
            EXPECT_FALSE(c.built);
        } else {
            ASSERT_TRUE(c.built);
            // Comparing the JSON texts checks the nesting and the kind of each value as well, so a
            // 25 sent as the text "25" would fail.
            EXPECT_EQ(c.built->expr.toJSON(), c.expected.toJSON());
        }
    }
}

TEST(JarvoSmartSceneConditionExprBuilder, ATimerNeedsAllFourPartsAndIsNotWrappedAgainInItsCondition)
{
    auto timer = Expr::createTimerExprWithTimeZoneId("Asia/Shanghai", "0111110", "20270104", "07:30");
    ASSERT_TRUE(timer);
    // A timer's expression already is a list, with one dictionary in it, whereas the other
    // builders return a bare term.
    Value expected = Value::array({ Value::dict({ { "timezoneId", "Asia/Shanghai" }, { "loops", "0111110" },
        { "date", "20270104" }, { "time", "07:30" } }) });
    EXPECT_EQ(timer->expr.toJSON(), expected.toJSON());
    auto condition = Conditions::createTimerConditionWithExprModel(timer);
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->entityType, 6);
    EXPECT_EQ(condition->entityId, "timer");
    EXPECT_EQ(condition->entitySubIds, "timer");
    // The same list as in the timer itself. Another array around it, as device conditions add
    // around their term, would change the shape of the record.
    EXPECT_EQ(condition->expr.toJSON(), expected.toJSON());
    // Missing parts are passed as nullopt, here once the date and once the zone, and either one
    // leaves no timer. The condition factory in turn refuses a missing timer, so a failed build
    // can be handed on without a test in between.
    EXPECT_FALSE(Expr::createTimerExprWithTimeZoneId("Asia/Shanghai", "0111110", std::nullopt, "07:30"));
    EXPECT_FALSE(Expr::createTimerExprWithTimeZoneId(std::nullopt, "0111110", "20270104", "07:30"));
    EXPECT_FALSE(Conditions::createTimerConditionWithExprModel(std::nullopt));
}

TEST(JarvoSmartSceneConditionFactory, DeviceAndMotionConditionsNameTheDeviceAndNeedAPointAndATerm)
{
    auto lamp = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "lamp-1" }, { "name", "Hall lamp" } }));
    ASSERT_TRUE(lamp);
    // A default record has point 0, which counts as no point; the condition needs dpId set. The
    // noPoint record further down relies on that default.
    JarvoSmartSceneDPModel on;
    on.dpId = 1;
    on.entitySubId = "1";
    auto term = Expr::createBoolExprWithType("1", true, 1);
    auto device = Conditions::createDeviceConditionWithDevice(lamp.get(), on, term);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->entityType, 1);
    EXPECT_EQ(device->entityId, "lamp-1");
    EXPECT_EQ(device->entityName, "Hall lamp");
    EXPECT_EQ(device->entitySubIds, "1");
    // The bare term is wrapped here, so the condition holds a list of terms: [["$dp1", "==",
    // true]].
    EXPECT_EQ(device->expr.toJSON(), Value::array({ term->expr }).toJSON());
    // Without anything extra to say, a device condition has an empty dictionary and not nil.
    EXPECT_EQ(device->extraInfo, Value::dict());

    // A motion point held for its chosen row's time.
    JarvoSmartSceneDPModel motion;
    // Only dpId is set and entitySubId is left empty, so the expected sub id "101" has to come
    // from the number.
    motion.dpId = 101;
    motion.entityType = 7;
    motion.valueRangeJson = Value::array({ Value::array({ "60", "1 min" }), Value::array({ "300", "5 min" }) });
    // Rows count from 0, so row 1 is the pair "300" and "5 min". Its value, not its text, becomes
    // the condition's delayTime.
    motion.selectedRow = 1;
    auto pir = Conditions::createPirConditionWithDevice(lamp.get(), motion, Expr::createRawExprWithType("101", 1));
    ASSERT_TRUE(pir);
    EXPECT_EQ(pir->entityType, 7);
    EXPECT_EQ(pir->entitySubIds, "101");
    EXPECT_EQ(pir->extraInfo, Value::dict({ { "delayTime", "300" } }));

    JarvoSmartSceneDPModel noPoint;
    EXPECT_FALSE(Conditions::createDeviceConditionWithDevice(lamp.get(), noPoint, term)) << "point 0";
    EXPECT_FALSE(Conditions::createDeviceConditionWithDevice(nullptr, on, term));
    // The lamp and the point are both valid here, so the missing term alone causes the refusal.
    EXPECT_FALSE(Conditions::createPirConditionWithDevice(lamp.get(), on, std::nullopt));
}

TEST(JarvoSmartSceneConditionFactory, AWeatherConditionIsTheCitysWithItsUnits)
{
    JarvoSmartCityModel city;
    // The city's id is a number in the city record but a text in the condition, hence "1234"
    // below.
    city.cityId = 1234;
    city.city = "Shanghai";
    struct Case {
        const char* code;
        const char* unit;
        // Which unit key appears depends on the code. For temp only the Celsius sign gives
        // "celsius"; anything else tried here, even an empty unit, gives "fahrenheit". For
        // windSpeed the unit is passed on as written, and humidity gets no unit key although it
        // has the unit "%".
        Value extra;
    } cases[] = {
        { "temp", "\u2103", Value::dict({ { "tempUnit", "celsius" }, { "cityName", "Shanghai" } }) },
        { "temp", "\u2109", Value::dict({ { "tempUnit", "fahrenheit" }, { "cityName", "Shanghai" } }) },
        { "temp", "", Value::dict({ { "tempUnit", "fahrenheit" }, { "cityName", "Shanghai" } }) },
        { "windSpeed", "m/s", Value::dict({ { "windSpeedUnit", "m/s" }, { "cityName", "Shanghai" } }) },
        { "humidity", "%", Value::dict({ { "cityName", "Shanghai" } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.unit);
        JarvoSmartSceneDPModel weather;
        weather.entityType = 3;
        weather.entitySubId = c.code;
        // The unit is read from the point's property, so it has to be set before the condition is
        // made.
        weather.dpModel.property.unit = c.unit;
        auto condition = Conditions::createWhetherConditionWithCity(&city, weather, Expr::createValueExprWithType(c.code, "<", 25, 0));
        ASSERT_TRUE(condition);
        EXPECT_EQ(condition->entityType, 3);
        EXPECT_EQ(condition->entityId, "1234");
        EXPECT_EQ(condition->entityName, "Shanghai");
        EXPECT_EQ(condition->entitySubIds, c.code);
        EXPECT_EQ(condition->extraInfo, c.extra);
    }
    // Its sub id is empty, so the condition would not say which weather value it watches. It is
    // refused even though the city and the term are both present.
    JarvoSmartSceneDPModel unnamed;
    EXPECT_FALSE(Conditions::createWhetherConditionWithCity(&city, unnamed, Expr::createRawExprWithType("temp", 0)));
    JarvoSmartSceneDPModel temp;
    temp.entitySubId = "temp";
    EXPECT_FALSE(Conditions::createWhetherConditionWithCity(nullptr, temp, Expr::createRawExprWithType("temp", 0)));
    JarvoSmartCityModel nameless;
    // A city without a name leaves the cityName key out instead of storing an empty text. The
    // record has no unit either, which again gives "fahrenheit".
    EXPECT_EQ(Conditions::getConditionExtraInfoFromDPModel(temp, &nameless), Value::dict({ { "tempUnit", "fahrenheit" } }));
}

TEST(JarvoSmartSceneConditionFactory, AGeofenceArrivesOrLeavesAndATapToRunIsNamed)
{
    testsupport::ScopedAppTexts texts;
    // Type 0 means arriving and 1 leaving; they become the texts "enter" and "exit" in a term
    // about $action. Any other type, such as the 2 tried below, gives no condition.
    auto arrive = Conditions::createGeoFenceConditionWithGeoType(0, 31.2, 121.5, 1000, std::string("Home"));
    ASSERT_TRUE(arrive);
    EXPECT_EQ(arrive->entityType, 10);
    EXPECT_EQ(arrive->entitySubIds, "condition");
    EXPECT_TRUE(arrive->entityId.empty());
    EXPECT_EQ(arrive->expr.toJSON(), Value::array({ Value::array({ "$action", "==", "enter" }) }).toJSON());
    // The radius goes in as the whole number 1000 and is kept as a floating-point value, like the
    // two coordinates.
    EXPECT_EQ(arrive->extraInfo, Value::dict({ { "geotitle", "Home" }, { "radius", 1000.0 },
                                     { "center", Value::dict({ { "latitude", 31.2 }, { "longitude", 121.5 } }) } }));
    auto leave = Conditions::createGeoFenceConditionWithGeoType(1, 31.2, 121.5, 200, std::nullopt);
    ASSERT_TRUE(leave);
    // The first index picks the only term in the list, the second its third part, the value after
    // "$action" and "==".
    EXPECT_EQ(leave->expr[0][2].stringValue(), "exit");
    EXPECT_EQ(leave->extraInfo["geotitle"].stringValue(), "");
    // Reading the title as "" would not tell an empty title from a missing one. This check makes
    // sure that the key is there even when no title was given, unlike the city's name in a weather
    // condition.
    EXPECT_TRUE(leave->extraInfo.contains("geotitle"));
    EXPECT_FALSE(Conditions::createGeoFenceConditionWithGeoType(2, 31.2, 121.5, 200, std::nullopt));

    auto tap = Conditions::createManualExecuteCondition();
    ASSERT_TRUE(tap);
    // This condition is made without any input, so its type and its localized name are all there
    // is to check.
    EXPECT_EQ(tap->entityType, JarvoSmartSceneConditionModel::kTapToRun);
    EXPECT_EQ(tap->entityName, "Tap to run");
}

TEST(JarvoSmartScenePreConditionFactory, PeriodsCarryTheirSpanTheirCityOnlyWhenGivenAndAZone)
{
    // Periods made without a zone fall back to the default one. It is read at run time because it
    // depends on the machine, so a fixed name would make the first and third case fail elsewhere.
    const std::string phone = NSTimeZone::defaultTimeZone().name();
    struct Case {
        const char* what;
        Periods::PreConditionPtr period;
        // All day, day time and night share the span 00:00 to 23:59, so only timeInterval tells
        // them apart. The custom period keeps its own times as given, even with the end 06:00
        // before the start 22:00. A city that was not given leaves out both of its keys.
        Value expr;
    } cases[] = {
        { "all day, never a city", Periods::creatAllDayPreConditionWithSceneId("r1", std::nullopt, "1111111", std::nullopt),
            Value::dict({ { "timeInterval", "allDay" }, { "start", "00:00" }, { "end", "23:59" }, { "loops", "1111111" },
                { "timeZoneId", phone } }) },
        { "day time in another zone", Periods::createDayTimePreConditionWithSceneId("r1", std::nullopt, "0000011", "1001",
                                          "Shanghai", "Asia/Shanghai"),
            Value::dict({ { "timeInterval", "daytime" }, { "start", "00:00" }, { "end", "23:59" }, { "loops", "0000011" },
                { "cityId", "1001" }, { "cityName", "Shanghai" }, { "timeZoneId", "Asia/Shanghai" } }) },
        { "night without a zone", Periods::createNightTimePreConditionWithSceneId("r1", std::nullopt, "1111111", "1001",
                                      "Shanghai", std::nullopt),
            Value::dict({ { "timeInterval", "night" }, { "start", "00:00" }, { "end", "23:59" }, { "loops", "1111111" },
                { "cityId", "1001" }, { "cityName", "Shanghai" }, { "timeZoneId", phone } }) },
        { "a custom span, no city", Periods::createCustomTimePreConditionWithSceneId("r1", std::nullopt, "1000000", std::nullopt,
                                        std::nullopt, "Europe/Berlin", "22:00", "06:00"),
            Value::dict({ { "timeInterval", "custom" }, { "start", "22:00" }, { "end", "06:00" }, { "loops", "1000000" },
                { "timeZoneId", "Europe/Berlin" } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.period);
        EXPECT_EQ(c.period->condType, "timeCheck");
        EXPECT_EQ(c.period->scenarioId, "r1");
        // No id was passed in any of these cases, and that becomes an empty text. The rule's id is
        // a separate field and is filled from the start.
        EXPECT_TRUE(c.period->conditionId.empty()) << "a new period";
        EXPECT_EQ(c.period->expr, c.expr);
    }
    // Same factory as for a new period; only the id passed as the second argument makes the
    // difference.
    auto edited = Periods::creatAllDayPreConditionWithSceneId("r1", std::string("p7"), "1111111", "UTC");
    EXPECT_EQ(edited->conditionId, "p7") << "an edited period keeps its id";
}

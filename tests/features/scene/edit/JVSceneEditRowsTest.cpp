// What the editor's action rows say and what deleting one point's row
// leaves: delay texts with the hours folded into the minutes, and a device
// action without one of its points (the others kept, the last taking the
// action with it), and the device and group actions that open no picker.

#include <gtest/gtest.h>

#include "features/scene/action/JVSceneActionPickers.h"
#include "features/scene/condition/JVSceneTimeText.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "features/scene/edit/JVSceneDelayText.h"
#include "features/scene/edit/JVSceneEditRows.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/support/AppResources.h"

namespace {

// Builds a model whose one action is a delay with the given property and returns the second-line
// text of its first row. The "-" fallback can't be confused with a row that has an empty text,
// which several delay cases expect, so a vanished row fails the test instead of passing as "".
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

// A timer's time reads as the phone's clock writes it: 24-hour as stored,
// 12-hour with the locale's day half after the time, or before it when the
// app speaks Chinese.
TEST(JVSceneEditRows, ATimersTimeFollowsTheClockAndTheLanguage)
{
    testsupport::ScopedAppTexts texts;
    // Puts back the process-wide locale, language and bundle however the test ends, including an
    // early return from an ASSERT below. It must be constructed before setMainBundle runs, because
    // its bundle member captures the main bundle current at that moment.
    struct Restore {
        std::shared_ptr<NSBundle> bundle { NSBundle::mainBundle() };
        // Passing nullopt drops the two overrides set in the loop; the bundle has no such empty
        // form here, so the saved one is handed back.
        ~Restore()
        {
            NSLocale::setCurrentLocaleIdentifier(std::nullopt);
            NSLocale::setPreferredLanguages(std::nullopt);
            NSBundle::setMainBundle(bundle);
        }
    } restore;
    // The app's languages are those of its bundle.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    // The locale picks the 12- or 24-hour clock and the language picks the label and the place of
    // the day half, so the table varies them separately. In the 12-hour rows the leading zero of
    // the hour goes (07:05 becomes 7:05) and midnight reads 12:00, not 0:00.
    struct Case {
        const char* locale;
        const char* language;
        const char* time;
        const char* shown;
    } cases[] = {
        { "en_GB", "en", "19:30", "Timer:19:30" },
        { "en_GB", "en", "07:05", "Timer:07:05" },
        { "en_US", "en", "19:30", "Timer:7:30 PM" },
        { "en_US", "en", "07:05", "Timer:7:05 AM" },
        { "en_US", "en", "00:00", "Timer:12:00 AM" },
        { "en_US", "zh-Hans", "19:30", "定时:PM 7:30" },
        { "en_US", "zh-Hans", "07:05", "定时:AM 7:05" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.language + " " + c.time);
        NSLocale::setCurrentLocaleIdentifier(std::string(c.locale));
        // Set on every pass, as the overrides are global and would otherwise carry over from the
        // case before.
        NSLocale::setPreferredLanguages(std::vector<std::string> { c.language });
        // Checks that the override and the bundle's languages really produced the language the
        // case needs; without this a wrong setup would show up as a puzzling text mismatch. The
        // std::string wrapper makes the comparison one of characters rather than of pointers.
        ASSERT_EQ(JV_IsChineseLanguage(), std::string(c.language) == "zh-Hans");
        JarvoSmartSceneModel model;
        auto timer = std::make_shared<JarvoSmartSceneConditionModel>();
        timer->entityType = 6;
        // A timer's expression is an array holding one dict with the stored time and its loops.
        // The expectation below looks at the title, which carries the time.
        timer->expr = Value::array({ Value::dict({ { "time", c.time }, { "loops", "1111111" } }) });
        model.conditions = { timer };
        auto rows = JVSceneEditRows::conditionRows(model);
        // Row 0 is the header, so the first condition sits at index 1. The assertion must stop the
        // test here, since indexing a shorter vector is undefined.
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[1].title, c.shown);
    }
}

// The minutes are split by 60 and the seconds are appended as they are: "90" and "30" give 90 / 60
// = 1h, 90 % 60 = 30min, then 30s. A part that is zero or absent is left out, so "60" and "0" read
// "1h" and an all-zero delay reads as nothing.
TEST(JVSceneEditRows, DelaysFoldTheirHoursIntoTheMinutes)
{
    testsupport::ScopedAppTexts texts;
    // The stored counts come both as strings and as numbers, and either form has to give the same
    // kind of text. For -90, division that truncates toward zero gives -1 and a remainder of -30,
    // hence a sign on both parts.
    struct Case {
        Value property;
        std::string text;
    } cases[] = {
        { Value::dict({ { "minutes", "90" }, { "seconds", "30" } }), "1h30min30s" },
        { Value::dict({ { "minutes", "90" } }), "1h30min" },
        { Value::dict({ { "minutes", "60" }, { "seconds", "0" } }), "1h" },
        { Value::dict({ { "minutes", 5 }, { "seconds", 0 } }), "5min" },
        { Value::dict({ { "minutes", "0" }, { "seconds", "20" } }), "20s" },
        { Value::dict({ { "minutes", "61" }, { "seconds", "5" } }), "1h1min5s" },
        // The seconds as stored, a leading zero and all.
        { Value::dict({ { "minutes", "1" }, { "seconds", "05" } }), "1min05s" },
        { Value::dict({ { "minutes", "0" }, { "seconds", "00" } }), "" },
        // A negative count keeps its sign in each part.
        { Value::dict({ { "minutes", -90 } }), "-1h-30min" },
        { Value::dict({ { "minutes", "0" }, { "seconds", "0" } }), "" },
        { Value::dict(), "" },
    };
    // The property is printed as JSON on failure, because two cases can share the same expected
    // text.
    for (const auto& c : cases)
        EXPECT_EQ(delayRowText(c.property), c.text) << c.property.toJSON();
}

// Unlike a stored delay, a plain count of seconds is split into all three parts: 3661 is 3600 + 60
// + 1, so 1h1min1s. Zero and negative counts both give an empty text, whereas negative minutes in
// a stored property keep their sign.
TEST(JVSceneDelayText, SecondsReadAsHoursMinutesAndSeconds)
{
    testsupport::ScopedAppTexts texts;
    struct Case {
        std::int64_t seconds;
        std::string text;
    } cases[] = {
        { 5400, "1h30min" },
        { 3600, "1h" },
        { 3661, "1h1min1s" },
        { 59, "59s" },
        { 120, "2min" },
        { 0, "" },
        { -5, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVSceneDelayText::ofSeconds(c.seconds), c.text) << c.seconds;
    // A stored delay reads the same as its seconds; seconds past a minute stay as stored.
    EXPECT_EQ(JVSceneDelayText::ofProperty(Value::dict({ { "minutes", 90 }, { "seconds", 0 } })), JVSceneDelayText::ofSeconds(5400));
    // The 75 is not carried over into a minute, since the property path folds minutes into hours
    // but leaves seconds alone.
    EXPECT_EQ(JVSceneDelayText::ofProperty(Value::dict({ { "minutes", "0" }, { "seconds", "75" } })), "75s");
}

// One point lives in up to three dicts of an action: its value in executorProperty, its texts in
// actionDisplayNew and its percent note under extraProperty. Deleting it has to clear all of them,
// or the remaining action would still describe a point it no longer sets.
TEST(JVSceneEditRows, DeletingOnePointsRowKeepsTheActionsOtherPoints)
{
    JarvoSmartSceneActionModel lamp;
    lamp.actionExecutor = "dpIssue";
    lamp.entityId = "lamp";
    lamp.executorProperty = Value::dict({ { "1", true }, { "2", 500 } });
    lamp.actionDisplayNew = Value::dict({ { "1", Value::array({ "Switch", "On" }) }, { "2", Value::array({ "Brightness", "50%" }) } });
    lamp.extraProperty = Value::dict({ { "percent", Value::dict({ { "2", "50%" } }) } });

    // The result is a separate action, or empty when no point would remain or the key is not
    // found. The caller's action is not changed, which the last check of this block confirms.
    auto rest = JVSceneEditRows::withoutPoint(lamp, "2");
    // Has to be an ASSERT: the lines after it dereference the result.
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->executorProperty, Value::dict({ { "1", true } }));
    EXPECT_EQ(rest->actionDisplayNew.count(), 1u);
    EXPECT_TRUE(rest->extraProperty["percent"].isEmpty()) << "the dropped point's percent note goes with it";
    EXPECT_EQ(lamp.executorProperty.count(), 2u) << "the stored action is untouched until the session takes the new one";

    // A colour entry takes the points no other entry shows.
    JarvoSmartSceneActionModel light = lamp;
    // The colour's display key is not a point key, so it can't be looked up in executorProperty
    // directly. Point "1" has a display entry of its own and stays; point "5" has none, so it
    // counts as belonging to the colour entry and is removed with it.
    light.executorProperty = Value::dict({ { "1", true }, { "5", "00b4ffff03e803e8" } });
    light.actionDisplayNew = Value::dict({ { "1", Value::array({ "Switch", "On" }) },
        { "light-colorCOLOR_KEY", Value::array({ "Colour", "#00B4FF" }) } });
    auto withoutColour = JVSceneEditRows::withoutPoint(light, "light-colorCOLOR_KEY");
    ASSERT_TRUE(withoutColour);
    EXPECT_EQ(withoutColour->executorProperty, Value::dict({ { "1", true } }));

    // The last point, an unknown row, or a whole-action row: nothing is left to keep.
    auto single = *rest;
    // Here the action holds point "1" and nothing else, so removing it would leave an action that
    // sets nothing; an empty result tells the caller to drop the whole action.
    EXPECT_FALSE(JVSceneEditRows::withoutPoint(single, "1"));
    // A key the action does not hold gives the same empty result as the last point does, so a
    // caller can't tell the two apart from the result alone.
    EXPECT_FALSE(JVSceneEditRows::withoutPoint(lamp, "9"));
    EXPECT_FALSE(JVSceneEditRows::withoutPoint(lamp, ""));
}

TEST(JVSceneEditRows, AnActionWhoseDeviceOrGroupIsGoneOpensNoPicker)
{
    using JVSceneActionPickers::EditRefusal;
    // One action is reused for the three checks, with its executor changed each time. By the last
    // check it still carries the id of an unknown group, which shows that the executor alone
    // decides whether the target is looked up.
    JarvoSmartSceneActionModel action;
    action.actionExecutor = "dpIssue";
    action.entityId = "no-such-device";
    EXPECT_EQ(JVSceneActionPickers::editRefusal(action), EditRefusal::GoneDevice);
    action.actionExecutor = "deviceGroupDpIssue";
    action.entityId = "424242";
    // A group the cache does not hold gets the same refusal as one without members, rather than a
    // refusal of its own.
    EXPECT_EQ(JVSceneActionPickers::editRefusal(action), EditRefusal::EmptyGroup);
    action.actionExecutor = "delay";
    // An empty result means that nothing stands in the way of editing.
    EXPECT_FALSE(JVSceneActionPickers::editRefusal(action)) << "only device and group actions are checked";
}

TEST(JVSceneEditRows, ARuleActionsRowNamesItsTargetAsTheListsKnowItNow)
{
    auto sources = JVSmartSceneDataSource::sharedInstance();
    // The data source is a shared singleton, so scenes kept by an earlier test could otherwise
    // answer for the ids used here.
    sources->clear();
    auto renamed = std::make_shared<JarvoSmartSceneModel>();
    renamed->sceneId = "rule-7";
    renamed->name = "Evening, renamed";
    sources->resetScenes({ renamed });
    JarvoSmartSceneModel model;
    // The first id is among the kept scenes and the second is not. Rows follow the order of the
    // actions, so the index in this list is also the row index checked below.
    for (const char* id : { "rule-7", "rule-gone" }) {
        auto a = std::make_shared<JarvoSmartSceneActionModel>();
        a->actionExecutor = "ruleTrigger";
        a->entityId = id;
        // Both actions save the same name, so a different title on the first row can only have
        // come from the scene list.
        a->entityName = "Name when saved";
        model.actions.push_back(a);
    }
    auto rows = JVSceneEditRows::actionRows(model, 0);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Evening, renamed");
    EXPECT_EQ(rows[1].title, "Name when saved") << "a target not kept keeps the saved name";
    // Leaves the singleton empty, so the renamed scene does not reach later tests.
    sources->clear();
}

// A rule action's second line names the kind of rule, then what happens to it.
TEST(JVSceneEditRows, ARuleActionsSecondLineNamesTheRuleKindAndItsVerb)
{
    testsupport::ScopedAppResources resources;
    // The part before the colon depends on the executor as well as the verb: a trigger targets a
    // tap-to-run scene, while enabling and disabling target an automation. The target is not in
    // any list, so neither part can have been read from a stored scene.
    struct Case {
        const char* executor;
        const char* detail;
    } cases[] = {
        { "ruleTrigger", "Tap-to-run scene:Run" },
        { "ruleEnable", "Automation:Turn on" },
        { "ruleDisable", "Automation:Turn off" },
    };
    // All three actions go into a single model, so the test also shows that each rule action takes
    // one row and that the rows keep the actions' order.
    JarvoSmartSceneModel model;
    for (const auto& c : cases) {
        auto a = std::make_shared<JarvoSmartSceneActionModel>();
        a->actionExecutor = c.executor;
        a->entityId = "rule-not-kept";
        a->entityName = "Night";
        model.actions.push_back(a);
    }
    auto rows = JVSceneEditRows::actionRows(model, 0);
    // Guards the indexing in the loop below, which pairs row i with case i.
    ASSERT_GE(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].executor);
        EXPECT_EQ(rows[i].detail, cases[i].detail);
    }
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
        // The first case passes a null value here rather than an empty dict, and the units must
        // still be filled in.
        condition.extraInfo = c.extraInfo;
        condition.exprDisplay = c.display;
        Value info = JVSceneEditRows::weatherExtraInfo(condition, c.userUnit);
        EXPECT_EQ(info["tempUnit"].stringValue(), c.tempUnit);
        EXPECT_EQ(info["windSpeedUnit"].stringValue(), c.windUnit);
        // Entries other than the units have to survive the filling in, otherwise reopening the
        // condition would lose its city.
        if (c.extraInfo.contains("cityName")) {
            EXPECT_EQ(info["cityName"].stringValue(), "Berlin");
        }
    }
}

// The text and the warning are decided separately. A notice shows its own expiry note when it has
// one, and the plain line otherwise; the warning can be set even when the note found belongs to
// the other kind, as the last case shows.
TEST(JVSceneEditRows, NoticesSayWhatTheyDoOrThatTheirPackageRanOut)
{
    testsupport::ScopedAppTexts texts;
    const std::string opens = "Opens the app when tapped";
    // Text messages look under package_has_expired and calls under voice_package_has_expired. Each
    // note is an array whose first string becomes the line.
    struct Case {
        std::string executor;
        Value shows;
        std::string line;
        bool warns;
        std::string icon;
    } cases[] = {
        { "appPushTrigger", Value(), opens, false, "jv_scene_notify_msg" },
        // A push carries no package: whatever the cloud attached, no warning.
        { "appPushTrigger", Value::dict({ { "package_has_expired", Value::array({ "Gone" }) } }), opens, false, "jv_scene_notify_msg" },
        { "smsSend", Value(), opens, false, "jv_scene_notify_sms" },
        { "smsSend", Value::dict({ { "package_has_expired", Value::array({ "SMS package expired" }) } }), "SMS package expired", true,
            "jv_scene_notify_sms" },
        { "mobileVoiceSend", Value::dict({ { "voice_package_has_expired", Value::array({ "Call package expired" }) } }),
            "Call package expired", true, "jv_scene_notify_call" },
        // The other kind's note is not this one's: the plain line, yet red.
        { "mobileVoiceSend", Value::dict({ { "package_has_expired", Value::array({ "SMS package expired" }) } }), opens, true,
            "jv_scene_notify_call" },
    };
    for (const auto& c : cases) {
        JarvoSmartSceneModel model;
        auto notice = std::make_shared<JarvoSmartSceneActionModel>();
        notice->actionExecutor = c.executor;
        notice->actionDisplayNew = c.shows;
        model.actions.push_back(notice);
        auto rows = JVSceneEditRows::actionRows(model, 0);
        // A notice stays one row even when it has display entries, unlike a device action, which
        // gets one row for each point.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].kind, JVSceneEditRow::Kind::NoticeAction);
        EXPECT_EQ(rows[0].detail, c.line) << c.executor;
        EXPECT_EQ(rows[0].detailWarns, c.warns) << c.executor;
        // Searches for the picture's name inside the address, so the folder or bundle in front of
        // it is not fixed by this test.
        EXPECT_NE(rows[0].iconUrl.find(c.icon), std::string::npos) << c.executor;
        EXPECT_FALSE(rows[0].title.empty());
    }
}

TEST(JVSceneEditRows, RowsGrowWithTheirWrappedTextsAndCarryTheirArrows)
{
    // Measured with the app's own texts, as a user reads them.
    testsupport::ScopedAppResources resources;
    std::string longText;
    // Twelve times 31 characters make 372, far more than one line of a row can hold, so the text
    // has to wrap.
    for (int i = 0; i < 12; ++i)
        longText += "a rather long stretch of words ";
    JarvoSmartSceneModel model;
    auto delay = std::make_shared<JarvoSmartSceneActionModel>();
    delay->actionExecutor = "delay";
    delay->executorProperty = Value::dict({ { "minutes", "5" } });
    auto gone = std::make_shared<JarvoSmartSceneActionModel>();
    gone->actionExecutor = "dpIssue";
    gone->entityId = "no-such-device";
    gone->entityName = longText;
    gone->actionDisplay = "Switch:On";
    model.actions = { delay, gone };
    auto actions = JVSceneEditRows::actionRows(model, 0);
    ASSERT_EQ(actions.size(), 2u);
    // 72 is the height of a row whose texts each fit on one line. The texts are printed on failure
    // because an unexpected wrap would be the likely reason for another value.
    EXPECT_EQ(actions[0].height, 72) << actions[0].title << "|" << actions[0].detail;
    EXPECT_EQ(actions[0].iconUrl, "JVSmartSceneModule.bundle/images/jv_action_delay");
    EXPECT_EQ(JVSceneEditRows::textLeft(actions[0]), 64);
    // A bound rather than an exact height, since the wrapped height follows from measuring the
    // text. Thirty more than the plain row leaves room for that while still ruling out a row that
    // did not grow.
    EXPECT_GT(actions[1].height, 72 + 30);
    for (const auto& row : actions)
        EXPECT_TRUE(row.arrow);

    // A device not reachable: its badge takes a line of its own, 14 high
    // and 8 below the action, so even short texts make the row grow.
    gone->entityName = "Lamp";
    // The model holds a pointer to the same action, so the shorter name set above is what this
    // second call reads; the rows already built keep their old texts and heights.
    auto offline = JVSceneEditRows::actionRows(model, 0);
    ASSERT_EQ(offline.size(), 2u);
    // The height check below would mean nothing if the row had no badge, so the test stops here in
    // that case.
    ASSERT_FALSE(offline[1].badge.empty());
    EXPECT_GT(offline[1].height, 72 + JVSceneEditRows::kBadgeLine - 8) << "title, gaps, action and badge";

    auto weather = std::make_shared<JarvoSmartSceneConditionModel>();
    weather->entityType = 3;
    weather->entityName = "Shanghai";
    weather->exprDisplay = longText;
    model.conditions = { weather };
    auto conditions = JVSceneEditRows::conditionRows(model);
    // One condition gives three rows: the header, the condition itself and a closing frame row.
    // The indexes 0 and 1 used from here on rely on that order.
    ASSERT_EQ(conditions.size(), 3u);
    EXPECT_GT(conditions[1].height, 72 + 30);
    EXPECT_TRUE(conditions[1].arrow);
    // The header and the frame rows keep their own heights and have no arrow.
    EXPECT_EQ(conditions[0].height, 70);
    EXPECT_FALSE(conditions[0].arrow);

    // A scene run by a tap: a row of 72 without an arrow, and a header
    // without a match type whose add button refuses.
    auto manual = std::make_shared<JarvoSmartSceneConditionModel>();
    manual->entityType = JarvoSmartSceneConditionModel::kTapToRun;
    model.conditions = { manual };
    conditions = JVSceneEditRows::conditionRows(model);
    ASSERT_EQ(conditions.size(), 3u);
    // The header's detail is where the match type stands. A lone tap has nothing to match against,
    // so it is empty, and addRefused is the flag that makes the add button refuse.
    EXPECT_TRUE(conditions[0].detail.empty());
    EXPECT_TRUE(conditions[0].addRefused);
    EXPECT_EQ(conditions[1].height, 72);
    EXPECT_FALSE(conditions[1].arrow);
    // With another condition beside it the header behaves as ever.
    model.conditions = { manual, weather };
    // These rows are used again further down: the width check for a row without an arrow reads
    // index 1, the tap, from this result. Rebuilding the rows in between would change what that
    // check measures.
    conditions = JVSceneEditRows::conditionRows(model);
    EXPECT_FALSE(conditions[0].detail.empty());
    EXPECT_FALSE(conditions[0].addRefused);

    // The name row: one line for a short name or the prompt for none, more for a long one.
    JarvoSmartSceneModel named;
    // The model has no name yet, so this is the height of the prompt. It serves as the yardstick
    // for the checks that follow: a short name must match it exactly and the long one must exceed
    // it.
    double oneLine = JVSceneEditRows::nameRowHeight(named);
    EXPECT_GE(oneLine, 72);
    EXPECT_LT(oneLine, 72 + 15);
    named.name = "Evening";
    EXPECT_EQ(JVSceneEditRows::nameRowHeight(named), oneLine);
    named.name = longText;
    EXPECT_GT(JVSceneEditRows::nameRowHeight(named), oneLine + 30);
    // The texts are measured in the room the icon and the arrow leave;
    // delete is in the swipe and takes none, the reorder handle only while
    // the actions are reordered.
    EXPECT_EQ(JVSceneEditRows::textWidth(actions[1], 343), 343 - 64 - (22 + 8 + 8));
    // This is a switch kept outside the rows, not a property of one of them, so it changes the
    // width of a row that was already built: 241 loses 32 for the handle and becomes 209.
    JVSceneEditRows::setReordering(true);
    EXPECT_EQ(JVSceneEditRows::textWidth(actions[1], 343), 343 - 64 - (22 + 8 + 8) - 32);
    // Must be switched back, as the setting outlives this test and would narrow the texts measured
    // afterwards.
    JVSceneEditRows::setReordering(false);
    // Without an arrow a margin of 16 replaces the 38, so the texts get 263, which is 22 more than
    // beside an arrow.
    EXPECT_EQ(JVSceneEditRows::textWidth(conditions[1], 343), 343 - 64 - 16) << "the tap-to-run row: no arrow";
    model.conditions = { weather };
    conditions = JVSceneEditRows::conditionRows(model);
    // The row has to be deletable for the next check to prove anything: its width is still reduced
    // by just the 38 of the arrow side, with nothing taken for delete.
    ASSERT_TRUE(conditions[1].deletable);
    EXPECT_EQ(JVSceneEditRows::textWidth(conditions[1], 343), 343 - JVSceneEditRows::textLeft(conditions[1]) - (22 + 8 + 8));
}

// Each condition row carries its kind's picture; a watched point of a device
// that left the home is dimmed (its texts kept), a held or motion one is not.
TEST(JVSceneEditRows, ConditionRowsShowTheirKindsPictureAndDimAPointOfADeviceThatLeft)
{
    testsupport::ScopedAppTexts texts;
    // A 24-hour phone: the timer shows its time as stored.
    struct Restore {
        ~Restore() { NSLocale::setCurrentLocaleIdentifier(std::nullopt); }
    } restore;
    NSLocale::setCurrentLocaleIdentifier("en_GB");
    // The expression and the extra info default to null values, so the kinds that need neither can
    // be built from their texts alone.
    auto condition = [](std::int64_t type, const char* entityId, const char* name, const char* text, Value expr = Value(),
                         Value extra = Value()) {
        auto c = std::make_shared<JarvoSmartSceneConditionModel>();
        c->entityType = type;
        c->entityId = entityId;
        c->entityName = name;
        c->exprDisplay = text;
        c->expr = std::move(expr);
        c->extraInfo = std::move(extra);
        return c;
    };
    const std::string images = "JVSmartSceneModule.bundle/images/";
    // Which text comes first depends on the kind. A watched point (type 1) has the device's name
    // as title and the condition as detail, while a held one (13) and a motion one (7) have them
    // the other way round. The devices named here are not in the home, yet type 1 alone is dimmed
    // to 0.4.
    struct Case {
        std::shared_ptr<JarvoSmartSceneConditionModel> condition;
        std::string icon;
        double alpha;
        std::vector<std::string> texts;
        // The kind's identifier for automation; a geofence and a tap have none.
        std::string element;
    } cases[] = {
        { condition(1, "gone-plug", "Old plug", "Power : above 100.0W"), images + "jv_condition_device_icon", 0.4,
            { "Old plug", "Power : above 100.0W" }, "auto_conditiondevice" },
        { condition(13, "gone-plug", "Old plug", "\"On\" Lasts for 1min"), images + "jv_condition_device_icon", 1.0,
            { "\"On\" Lasts for 1min", "Old plug" }, "auto_conditiondevice" },
        { condition(7, "gone-pir", "Old sensor", "Motion : Someone moves"), images + "jv_condition_device_icon", 1.0,
            { "Motion : Someone moves", "Old sensor" }, "auto_conditiondevice" },
        { condition(6, "", "", "", Value::array({ Value::dict({ { "time", "07:30" }, { "loops", "1111111" } }) })),
            images + "jv_condition_timer_icon", 1.0, { jv_localized("timer") + ":07:30", jv_localized("clock_timer_everyday") }, "auto_conditiontimer" },
        { condition(10, "", "", "", Value::array({ Value::array({ "$action", "==", "exit" }) }), Value::dict({ { "geotitle", "Office" } })),
            images + "jv_geofence_location", 1.0, { jv_localized("jv_geofence_leave_desc") + " Office" }, "" },
        // A direction the record cannot tell reads as arriving.
        { condition(10, "", "", "", Value::array(), Value::dict({ { "geotitle", "Home" } })), images + "jv_geofence_location", 1.0,
            { jv_localized("jv_geofence_arrive_desc") + " Home" }, "" },
        { condition(JarvoSmartSceneConditionModel::kTapToRun, "", "", ""), images + "jv_scene_tap_icon", 1.0,
            { jv_localized("scene_click_execute") }, "" },
    };
    // Weather carries its own picture.
    auto weather = condition(3, "1001", "Shanghai", "Temperature : above 30\u00B0C");
    // Set on the condition itself and kept out of the table, because the picture then comes from
    // the condition and not from the module's bundle.
    weather->iconUrl = "https://icons/weather.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon + " " + std::to_string(c.condition->entityType));
        JarvoSmartSceneModel model;
        model.conditions = { c.condition };
        auto rows = JVSceneEditRows::conditionRows(model);
        ASSERT_GE(rows.size(), 2u);
        const auto& row = rows[1];
        EXPECT_EQ(row.iconUrl, c.icon);
        EXPECT_EQ(row.alpha, c.alpha);
        // Title and detail are gathered into one list, with an empty detail left out, so kinds
        // with a single line are compared against a list of one. This also fails if such a row
        // gains an unexpected second line.
        std::vector<std::string> texts { row.title };
        if (!row.detail.empty())
            texts.push_back(row.detail);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(row.elementIdentifier, c.element);
        // The number is the condition's index in the model, not the row's, which is 1 because of
        // the header.
        EXPECT_EQ(row.identifier, "scene_condition_0");
        // The texts start right of the picture, and were measured there.
        EXPECT_EQ(JVSceneEditRows::textLeft(row), 64);
    }
    JarvoSmartSceneModel model;
    model.conditions = { weather };
    auto rows = JVSceneEditRows::conditionRows(model);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1].iconUrl, "https://icons/weather.png");
    EXPECT_EQ(rows[1].alpha, 1.0);
    // Weather has an identifier of its own kind, different from the device and timer ones above.
    EXPECT_EQ(rows[1].elementIdentifier, "auto_conditionlist");
}

// A group action's row shows the group's own picture, else its first
// member's, else the device placeholder.
TEST(JVSceneEditRows, AGroupActionWithoutItsOwnPictureShowsItsFirstMembers)
{
    constexpr std::int64_t kHome = 4402;
    auto cache = JVHomeCacheService::sharedInstance();
    const std::string plug = "http://127.0.0.1:9/plug.png", own = "http://127.0.0.1:9/group.png";
    const std::string placeholder = "JVSmartSceneModule.bundle/images/jv_condition_device_icon";
    // One device has a picture and the other has none, so the order of the members in a group
    // decides which picture its row gets.
    cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "plug" }, { "name", "Plug" }, { "iconUrl", plug } })),
                                JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "bare" }, { "name", "Bare" } })) },
        kHome);
    auto group = [&](const char* id, const char* name, const std::string& icon) {
        return JarvoSmartGroupModel::fromJSON(
            Value::dict({ { "id", id }, { "name", name }, { "iconUrl", icon }, { "homeId", kHome } }));
    };
    // Group 913 gets no relation below and therefore has no members. Group 919, used by the last
    // case, is left out on purpose so that it counts as gone.
    cache->updateGroupList({ group("911", "Plugs", ""), group("912", "Own", own), group("913", "Empty", ""),
                               group("914", "Bare ones", "") },
        kHome);
    // The first member is the first in this list. 911 starts with the plug and shows its picture;
    // 914 starts with the bare device and falls to the placeholder, although its second member has
    // a picture. The search does not go on past the first.
    cache->updateDeviceGroupRelationWithDeviceList({ "plug", "bare" }, 911, false);
    cache->updateDeviceGroupRelationWithDeviceList({ "plug" }, 912, false);
    cache->updateDeviceGroupRelationWithDeviceList({ "bare", "plug" }, 914, false);
    // A missing picture and a missing group both end in the placeholder, so the alpha is what
    // tells them apart: it stays 1.0 for a group that exists and drops to 0.4 for one that is
    // gone.
    struct Case {
        const char* what;
        const char* group;
        std::string icon;
        double alpha;
    } cases[] = {
        { "no picture: the first member's", "911", plug, 1.0 },
        { "its own picture first", "912", own, 1.0 },
        { "no members: the placeholder", "913", placeholder, 1.0 },
        { "a first member without a picture: the placeholder", "914", placeholder, 1.0 },
        { "a group that is gone: the placeholder, dimmed", "919", placeholder, 0.4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JarvoSmartSceneModel model;
        auto a = std::make_shared<JarvoSmartSceneActionModel>();
        a->actionExecutor = "deviceGroupDpIssue";
        a->entityId = c.group;
        a->entityName = "Saved name";
        a->executorProperty = Value::dict({ { "1", true } });
        model.actions.push_back(a);
        auto rows = JVSceneEditRows::actionRows(model, 0);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].iconUrl, c.icon);
        EXPECT_DOUBLE_EQ(rows[0].alpha, c.alpha);
    }
    // The cache is shared by the whole process, so the devices and groups made here are removed
    // again.
    cache->reset();
}

// A device or group action that came without display texts names each point
// it sets from the product's schema (the device's own name for a point
// first, then the product's texts), one row per point, never a bare code,
// and deleting one such row keeps the others.
TEST(JVSceneEditRows, AnActionWithoutTextsNamesItsPointsFromTheSchema)
{
    testsupport::ScopedAppTexts texts;
    constexpr std::int64_t kHome = 4403;
    auto cache = JVHomeCacheService::sharedInstance();
    // Turned into JSON text because the schema field holds a string, not a nested dict. Point 2
    // shows both ways of reading a number: with scale 1, 505 reads as 50.5 with its unit, while as
    // a percentage of its range it is (505 - 10) / (1000 - 10) = 50%. Point 3 has no name, so its
    // code work_mode is made readable as "Work mode".
    const std::string schema = Value::array({
        Value::dict({ { "id", 1 }, { "code", "switch_led" }, { "name", "Switch" }, { "mode", "rw" },
            { "property", Value::dict({ { "type", "bool" } }) } }),
        Value::dict({ { "id", 2 }, { "code", "bright_value" }, { "name", "Brightness" }, { "mode", "rw" },
            { "property", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 }, { "scale", 1 }, { "unit", "%" } }) } }),
        Value::dict({ { "id", 3 }, { "code", "work_mode" }, { "name", "" }, { "mode", "rw" },
            { "property", Value::dict({ { "type", "enum" }, { "range", Value::array({ "white", "cold_white" }) } }) } }),
        Value::dict({ { "id", 4 }, { "code", "countdown" }, { "name", "Timer" }, { "mode", "rw" },
            { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 86400 }, { "unit", "s" } }) } }),
    }).toJSON();
    // The lamp renames point 1 through dpName and has no marks for its numbers. The strip has the
    // marks instead, percent for point 2 and countdown for point 4, along with texts keyed by
    // "dp_", the point's code and, for a value, the value after it. The same schema therefore
    // reads differently on each.
    cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "lamp" }, { "name", "Lamp" },
        { "schema", schema }, { "dpName", Value::dict({ { "1", "Main light" } }) } })),
                                JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "strip" }, { "name", "Strip" }, { "schema", schema },
                                    { "schemaExt", Value::array({ Value::dict({ { "id", 2 }, { "inputType", "percent" } }),
                                                       Value::dict({ { "id", 4 }, { "inputType", "countdown" } }) }).toJSON() },
                                    { "displayMsgs", Value::dict({ { "dp_switch_led", "Power" }, { "dp_switch_led_on", "Lit" },
                                                         { "dp_work_mode_white", "Warm white" } }) } })) },
        kHome);
    // Groups take their schema and texts from the product. The lamp product has no texts, so its
    // group falls back to the schema's "Switch", while the strip product carries its own under
    // shortcut. Neither product holds a percent mark.
    cache->updateGroupProductList(Value::array({ Value::dict({ { "id", "p-lamp" },
                                                     { "schemaInfo", Value::dict({ { "schema", schema } }) } }),
        Value::dict({ { "id", "p-strip" }, { "schemaInfo", Value::dict({ { "schema", schema } }) },
            { "shortcut", Value::dict({ { "displayMsgs", Value::dict({ { "dp_switch_led", "Power" }, { "dp_switch_led_off", "Dark" },
                                                                { "dp_work_mode_white", "Warm white" } }) } }) } }) }));
    cache->updateGroupList({ JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", "921" }, { "name", "Lamps" },
                                 { "productId", "p-lamp" }, { "homeId", kHome } })),
                               JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", "922" }, { "name", "Strips" },
                                   { "productId", "p-strip" }, { "homeId", kHome } })) },
        kHome);
    // Needed for the brightness of group 922: the percent mark comes from its first member, since
    // the product has none.
    cache->updateDeviceGroupRelationWithDeviceList({ "strip" }, 922, false);
    // When no display text is passed, actionDisplay stays empty, and that is the condition for
    // naming the points from the schema. The case that passes one gets its saved text back
    // unchanged.
    auto action = [](const char* executor, const char* entity, Value points, std::string display = {}) {
        auto a = std::make_shared<JarvoSmartSceneActionModel>();
        a->actionExecutor = executor;
        a->entityId = entity;
        a->entityName = "Saved";
        a->executorProperty = std::move(points);
        a->actionDisplay = std::move(display);
        return a;
    };
    const std::string on = "On", off = "Off";
    // The countdown 5430 is 3600 + 1800 + 30, so 1h30min30s where the point is marked as a
    // countdown; the lamp has no such mark and shows 90 with the schema's unit. Without a schema
    // the key stands in for the name, and a boolean still reads as On.
    struct Case {
        const char* what;
        std::shared_ptr<JarvoSmartSceneActionModel> action;
        std::vector<std::string> details;
    } cases[] = {
        { "the device's own point name, a scaled value with its unit, an unnamed choice by its code",
            action("dpIssue", "lamp", Value::dict({ { "1", true }, { "2", 505 }, { "3", "cold_white" } })),
            { "Main light:" + on, "Brightness:50.5%", "Work mode:Cold white" } },
        { "the product's texts, a percent point as a percentage, a countdown in hours, minutes and seconds",
            action("dpIssue", "strip", Value::dict({ { "1", true }, { "2", 505 }, { "3", "white" }, { "4", 5430 } })),
            { "Power:Lit", "Brightness:50%", "Work mode:Warm white",
                "Timer:1h30min30s" } },
        { "a countdown without its mark reads as a number", action("dpIssue", "lamp", Value::dict({ { "4", 90 } })), { "Timer:90s" } },
        { "a group reads its product's schema", action("deviceGroupDpIssue", "921", Value::dict({ { "1", false } })),
            { "Switch:" + off } },
        { "a group reads its product's texts and its first member's percent mark",
            action("deviceGroupDpIssue", "922", Value::dict({ { "1", false }, { "2", 505 }, { "3", "white" } })),
            { "Power:Dark", "Brightness:50%", "Work mode:Warm white" } },
        { "a point the schema does not know reads by its key", action("dpIssue", "lamp", Value::dict({ { "9", 7 } })), { "9:7" } },
        { "a device that left the home still says what it sets", action("dpIssue", "gone", Value::dict({ { "1", true } })),
            { "1:" + on } },
        { "a saved one-line text wins", action("dpIssue", "lamp", Value::dict({ { "1", true } }), "Switch:On"), { "Switch:On" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JarvoSmartSceneModel model;
        model.actions.push_back(c.action);
        auto rows = JVSceneEditRows::actionRows(model, 0);
        // The details of all rows are compared as one list, so a missing row, an extra one or a
        // changed order fails as well as a wrong text.
        std::vector<std::string> details;
        for (const auto& r : rows)
            details.push_back(r.detail);
        EXPECT_EQ(details, c.details);
    }

    // Each row stands for its point: deleting one keeps the others.
    auto lamp = action("dpIssue", "lamp", Value::dict({ { "1", true }, { "2", 505 } }));
    lamp->extraProperty = Value::dict({ { "percent", Value::dict({ { "2", "50%" } }) } });
    JarvoSmartSceneModel model;
    model.actions.push_back(lamp);
    auto rows = JVSceneEditRows::actionRows(model, 0);
    ASSERT_EQ(rows.size(), 2u);
    // Rows of one action share a base identifier; the first has it bare and the second adds its
    // position.
    EXPECT_EQ(rows[1].identifier, rows[0].identifier + "_1");
    // The row's own key is passed on, as the editor would do. This action has no display entries
    // at all, so the key has to lead straight to the point in executorProperty.
    auto rest = JVSceneEditRows::withoutPoint(*lamp, rows[1].actionShowKey);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->executorProperty, Value::dict({ { "1", true } }));
    EXPECT_TRUE(rest->extraProperty["percent"].isEmpty());
    EXPECT_FALSE(JVSceneEditRows::withoutPoint(*rest, "1")) << "the last point takes the action with it";
    // Empties the shared cache again, so that later tests don't find these devices, products and
    // groups.
    cache->reset();
}

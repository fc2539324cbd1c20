// The value list of the data-point condition picker: its rows are the
// picker's own cells, a weather list moves its tick and waits for "next",
// a humidity list ends with its note, and a held row shows the time an
// edited condition keeps and opens the held screen without taking the tick.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "features/scene/condition/JVHumidityExplanationCell.h"
#include "features/scene/condition/JVSelectDPTableViewCell.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "features/scene/condition/JVSelectDPTimeWindowViewController.h"
#include "features/scene/condition/JVSelectWhetherViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/scene/condition/ConditionPickersFixture.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/table/JVTableView.h"

using namespace conditiontest;

namespace {

// The cells of a kind the picker's list shows, top to bottom.
template<class Cell> std::vector<std::shared_ptr<Cell>> cellsOf(UIView& root)
{
    // Walks the whole tree below the root, so cells are found at any depth, and leaves out the
    // hidden ones. The order of subviews need not be the order on screen, hence the sort by y; it
    // holds as long as the cells share one parent, since frames are relative to it.
    std::vector<std::shared_ptr<Cell>> cells;
    // A std::function and not a plain auto lambda, because the body calls itself by name.
    std::function<void(UIView&)> walk = [&](UIView& v) {
        for (const auto& sub : v.subviews()) {
            if (auto cell = std::dynamic_pointer_cast<Cell>(sub); cell && !cell->isHidden())
                cells.push_back(cell);
            walk(*sub);
        }
    };
    walk(root);
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a->frame().origin.y < b->frame().origin.y; });
    return cells;
}

// One entry of a value range: the raw value first, then the name the row shows. row(Value(false),
// "Off") gives [false, "Off"].
Value row(Value value, const std::string& name) { return Value::array({ std::move(value), Value(name) }); }

} // namespace

// Comes in by way of the editor and the weather list, so the picker holds the values the cloud
// offers for "condition" and not a hand-made model.
TEST_F(ConditionPickers, AWeatherListMovesItsTickAndWaitsForNext)
{
    signInWithRegion("AY");
    openEditor();
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Weather"));
    auto list = top<JVSelectWhetherViewController>();
    ASSERT_TRUE(list && until([&] { return list->dpArray().size() == 5; }));
    settle();
    ASSERT_TRUE(tap("weather_condition"));
    auto picker = top<JVConditionSelectDPViewController>();
    ASSERT_TRUE(picker);
    // Puts off the question about the home's place, which a weather picker asks first, so that the
    // rows below it can be tapped.
    ASSERT_TRUE(tap("weather_home_place_later"));
    auto cells = cellsOf<JVSelectDPTableViewCell>(*picker->tableView());
    ASSERT_EQ(cells.size(), 4u) << UITestDriver::viewDump();
    const std::vector<std::string> names = { "Sunny", "Cloudy", "Rain", "Snow" };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(cells[i]->titleLabel()->text(), names[i]);
        EXPECT_EQ(jv_accessibilityReadLabel(*cells[i]), names[i]) << "the row reads as one item, by its value";
        // The rows share this identifier, so it cannot tell them apart; the taps below go by the
        // visible text.
        EXPECT_EQ(cells[i]->accessibilityIdentifier(), "autoset_devicedp");
        EXPECT_FALSE(cells[i]->isChecked());
        EXPECT_FALSE(cells[i]->checkImageView()->isHidden());
        EXPECT_TRUE(cells[i]->arrowImageView()->isHidden());
        EXPECT_TRUE(cells[i]->checkImageView()->image()) << "the empty mark";
    }
    // Two taps on different rows tell a tick that moves from ticks that add up: after Cloudy (1)
    // and Rain (2) only index 2 may be set, where adding up would give two.
    ASSERT_TRUE(tapText("Cloudy"));
    ASSERT_TRUE(tapText("Rain"));
    EXPECT_EQ(top<JVConditionSelectDPViewController>(), picker) << "a weather list waits for next";
    // Read again after the taps, so the check does not depend on the list having kept the same
    // cell objects.
    cells = cellsOf<JVSelectDPTableViewCell>(*picker->tableView());
    ASSERT_EQ(cells.size(), 4u);
    std::vector<bool> ticked;
    for (const auto& c : cells)
        ticked.push_back(c->isChecked());
    EXPECT_EQ(ticked, std::vector<bool>({ false, false, true, false }));
    EXPECT_EQ(picker->model().selectedRow, 2);
}

TEST_F(ConditionPickers, AHumidityListEndsWithItsNoteWhichTakesNoTap)
{
    openEditor();
    // A device point and not the weather kind of the same name. The device does not exist, so the
    // rows can only come from the values the model itself carries.
    JarvoSmartSceneDPModel humidity;
    humidity.entityType = 1;
    humidity.entitySubId = "2";
    humidity.dpId = 2;
    humidity.entityName = "Humidity";
    humidity.devId = "no-such-device";
    humidity.dpModel.code = "humidity";
    humidity.dpModel.property.type = "enum";
    humidity.dpModel.property.range = { "dry", "comfort", "wet" };
    // Pairs each raw value of the range above with its shown name; three pairs, so three value
    // rows are expected.
    humidity.valueRangeJson = Value::array({ row(Value("dry"), "Dry"), row(Value("comfort"), "Comfortable"), row(Value("wet"), "Wet") });
    auto picker = std::make_shared<JVConditionSelectDPViewController>();
    picker->setModel(humidity);
    nav->pushViewController(picker, false);
    settle();
    // The note is a cell of its own class and is not counted here: three values, then one note.
    EXPECT_EQ(cellsOf<JVSelectDPTableViewCell>(*picker->tableView()).size(), 3u);
    auto notes = cellsOf<JVHumidityExplanationCell>(*picker->tableView());
    ASSERT_EQ(notes.size(), 1u) << UITestDriver::viewDump();
    const auto& note = notes.front();
    EXPECT_EQ(note->tipLabel()->text(), "Humidity is relative: how much water the air holds against the most it could hold at its temperature.");
    EXPECT_EQ(note->accessibilityIdentifier(), "explanation");
    // Below the last value, as high as its wrapped text and 8 above and below.
    EXPECT_GT(note->frame().origin.y, cellsOf<JVSelectDPTableViewCell>(*picker->tableView()).back()->frame().origin.y);
    // Makes sure that some text was really measured. With a height of zero the equalities below
    // could hold for a note nobody can read.
    EXPECT_GT(JVHumidityExplanationCell::textHeight(), 14.0);
    EXPECT_DOUBLE_EQ(note->frame().size.height, JVHumidityExplanationCell::rowHeight());
    EXPECT_DOUBLE_EQ(note->tipLabel()->frame().origin.y, 8);
    EXPECT_DOUBLE_EQ(note->tipLabel()->frame().size.height, JVHumidityExplanationCell::textHeight());

    ASSERT_TRUE(tap("explanation"));
    EXPECT_EQ(top<JVConditionSelectDPViewController>(), picker);
    // Still -1, nothing chosen: the tap on the note neither ticks a value nor adds a condition to
    // the scene.
    EXPECT_EQ(picker->model().selectedRow, -1);
    EXPECT_TRUE(session()->conditions.empty());
}

// An edited held condition of "Off" kept for 1 h 2 min: the held row of
// Off shows that time beside its arrow; its tap opens the held screen at
// that row and the edited condition's place, and the list's tick stays.
TEST_F(ConditionPickers, AHeldRowShowsTheKeptTimeAndOpensTheHeldScreen)
{
    openEditor();
    JarvoSmartSceneDPModel power;
    power.entityType = 1;
    power.entitySubId = "1";
    power.dpId = 1;
    power.entityName = "Power";
    power.devId = "plug-1";
    power.dpModel.property.type = "bool";
    // With the duration entry below, the two values make four rows: 0 On, 1 Off, then the held
    // rows 2 On and 3 Off.
    power.valueRangeJson = Value::array({ row(Value(true), "On"), row(Value(false), "Off") });
    power.condCalExtraInfo = Value::dict({ { "calType", "duration" }, { "maxSeconds", 7200 } });
    // The held condition has type 13 but names the same device and point as the model. The picker
    // needs that match to know which rows it belongs to.
    auto held = std::make_shared<JarvoSmartSceneConditionModel>();
    held->entityType = 13;
    held->entityId = "plug-1";
    held->entitySubIds = "1";
    // The innermost comparison, $dp1 == false, is what makes this the held condition of Off and so
    // picks row 3 instead of row 2. The calculation around it stands for the holding.
    held->expr = Value::fromJSON(R"([[[["$dp1","==",false],"condCalculate","$calObj"],"==",true]])").value_or(Value());
    // 3720 seconds are 3600 + 120, the 1 hour and 2 minutes that the row must show.
    held->extraInfo = Value::dict({ { "timeWindow", 3720 }, { "calType", "duration" } });
    auto picker = std::make_shared<JVConditionSelectDPViewController>();
    picker->setModel(power);
    picker->setConditionModel(held);
    // The condition's place in the scene's list, not a row of the picker. It comes back below as
    // conditionListIndex().
    picker->setRow(0);
    nav->pushViewController(picker, false);
    settle();
    auto cells = cellsOf<JVSelectDPTableViewCell>(*picker->tableView());
    ASSERT_EQ(cells.size(), 4u) << UITestDriver::viewDump();
    struct Expect {
        bool arrow;
        std::string detail;
    };
    const std::string kept = "1" + jv_localized("scene_time_unit_hour") + "2" + jv_localized("scene_time_unit_minute");
    // The arrow marks the two held rows, and the tick column is its opposite: a row has one or the
    // other. Row 2 is held but keeps no time, so its detail stays empty and hidden.
    const std::vector<Expect> expected = { { false, "" }, { false, "" }, { true, "" }, { true, kept } };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(!cells[i]->arrowImageView()->isHidden(), expected[i].arrow);
        EXPECT_EQ(cells[i]->checkImageView()->isHidden(), expected[i].arrow);
        EXPECT_EQ(cells[i]->detailLabel()->isHidden(), expected[i].detail.empty());
        EXPECT_EQ(cells[i]->detailLabel()->text(), expected[i].detail);
    }
    // The time sits between the title and the arrow.
    EXPECT_LE(cells[3]->titleLabel()->frame().maxX() + 8, cells[3]->detailLabel()->frame().origin.x + 0.5);
    // At least 8 between the neighbours, with half a point allowed for rounding.
    EXPECT_LE(cells[3]->detailLabel()->frame().maxX() + 8, cells[3]->arrowImageView()->frame().origin.x + 0.5);

    // Remembered because the tap on a held row must leave the choice alone, whatever it was
    // before.
    const auto before = picker->model().selectedRow;
    ASSERT_TRUE(UITestDriver::tapView(*cells[3]));
    settle();
    auto screen = top<JVSelectDPTimeWindowViewController>();
    ASSERT_TRUE(screen) << UITestDriver::viewDump();
    // Counts over the whole list, plain rows included, so the held row of Off is 3 and not 1.
    EXPECT_EQ(screen->userSelectIndex(), 3);
    EXPECT_EQ(screen->conditionListIndex(), 0);
    // The limit comes from the point's condCalExtraInfo, while the seconds below come from the
    // edited condition's timeWindow.
    EXPECT_EQ(screen->maxSeconds(), 7200);
    EXPECT_EQ(screen->defaultSeconds(), 3720) << "the same value as kept";
    EXPECT_EQ(picker->model().selectedRow, before);
}

// Reopening a condition whose points cannot be loaded: the device's point
// list (a device condition) or the catalogue (a weather one) fails; the
// loading view goes, the error shows and the screen stays empty. A point
// the device no longer offers leaves it empty without an error.
TEST_F(ConditionPickers, AReopenedConditionWhosePointsCannotBeLoadedStaysEmpty)
{
    openEditor();
    // The left side of the expression follows the type: "$temp" for weather (3), "$dp1" otherwise.
    // The sub id is free, so "99" can name a point that the device does not list.
    auto condition = [](std::int64_t type, const std::string& entityId, const std::string& subIds) {
        auto c = std::make_shared<JarvoSmartSceneConditionModel>();
        c->entityType = type;
        c->entityId = entityId;
        c->entitySubIds = subIds;
        c->extraInfo = Value::dict({ { "tempUnit", "celsius" }, { "windSpeedUnit", "m/s" } });
        c->expr = Value::array({ Value::array({ type == 3 ? "$temp" : "$dp1", "==", true }) });
        return c;
    };
    // The select type goes with the condition's type: 1 for a device condition (1), 2 for a
    // weather one (3).
    struct Case {
        const char* what;
        std::uint64_t selectType;
        std::shared_ptr<JarvoSmartSceneConditionModel> condition;
        const char* failingApi; // nullptr: the cloud answers
        bool errorShown;
    };
    const Case cases[] = {
        { "device points fail", 1, condition(1, kPlug, "1"), "jarvo.m.linkage.condition.source", true },
        { "catalogue fails", 2, condition(3, "1001", "temp"), JVSceneConditionCatalogue::kApi, true },
        { "point no longer offered", 1, condition(1, kPlug, "99"), nullptr, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cloud->clearFaults();
        // A catalogue still in memory could serve the weather case without a request, and its
        // fault would have no effect.
        JVSceneConditionCatalogue::shared()->clear();
        if (c.failingApi)
            cloud->injectFault(CloudFault::serverError(c.failingApi, "SYSTEM_BUSY", "Points are resting"));
        auto picker = std::make_shared<JVConditionSelectDPViewController>();
        picker->setSelectType(c.selectType);
        // Only the condition is handed over, no model, so the picker has to load the points
        // itself. The setters run before the push because the loading is expected to be under way
        // right after it.
        picker->setConditionModel(c.condition);
        picker->setRow(0);
        nav->pushViewController(picker, false);
        EXPECT_TRUE(picker->hasLoadingView()) << "loading first";
        // Waits for the loading view to go and not for loaded(), which stays false in all three
        // cases and would run into the timeout.
        ASSERT_TRUE(until([&] { return !picker->hasLoadingView(); }));
        settle();
        EXPECT_FALSE(picker->loaded());
        EXPECT_EQ(bool(UITestDriver::findViewWithText("Points are resting")), c.errorShown) << UITestDriver::viewDump();
        // Searches the whole view and not the table, so the check also holds for a screen that has
        // built no table.
        EXPECT_TRUE(cellsOf<JVSelectDPTableViewCell>(*picker->view()).empty());
        EXPECT_FALSE(picker->valueView());
        EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("autoset_next")) << "nothing to hand back";
        // The message must be gone before the next round: the last case expects no error and would
        // find this one's text.
        if (auto alert = JXProgressUtils::lastErrorAlert())
            alert->dismissAnimated(false, nullptr);
        back();
    }
    cloud->clearFaults();
}

// The timer screens in a headless window against the local cloud: the
// module service opening the list from a panel's parameters, the list's
// empty state, a timer added through the detail screen and its repeat
// days, a refused switch turning back, deletion, the 30-timer limit, and
// the repeat-day screen's masks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/timer/JVTimerProtocolImpl.h"
#include "features/timer/detail/JVTimerDetailViewController.h"
#include "features/timer/list/JVTimerListViewController.h"
#include "features/timer/list/TimerTableViewCell.h"
#include "features/timer/repeat/TimerRepeatModeView.h"
#include "features/timer/repeat/JXDeviceTimerPeriodViewController.h"
#include "features/timer/repeat/JXRepeatWeekView.h"
#include "features/timer/service/JVCloudTimerService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/timer/TimerWindowFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudTimerCalls.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"

namespace {

// Drives the timer screens as a user would, by taps, wheels and the navigation bar's actions, and
// then compares three places: what the screen shows, what the controller holds and what the local
// cloud has kept or received. Most tests add timers through JVCloudTimerService, open the list
// through JVTimerProtocolImpl and go on to the detail screen from there. Answers arrive later
// through the run loop, so a test waits for a condition before it reads the result. Faults are
// injected into the cloud before the action that should meet them.
Value lampPoints()
{
    return Value::array({ Value::dict({ { "dpName", "Power" }, { "dpId", "1" }, { "selected", 0 },
        { "rangeKeys", Value::array({ true, false }) }, { "rangeValues", Value::array({ "On", "Off" }) } }) });
}

class TimerScreensTest : public TimerWindowFixture {
protected:
    // The lamp's panel under the list, as the timer service pushes it.
    std::shared_ptr<JVTimerListViewController> openList()
    {
        // The service shows the list on the navigation controller it finds on top and returns
        // false when there is none, so the window must have its root, and have settled, before the
        // call.
        auto root = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
        JVTimerProtocolImpl service;
        EXPECT_TRUE(service.goToAlarmListActivity(
            Value::dict({ { "gwId", kLamp }, { "devId", kLamp }, { "config", lampPoints() } })));
        settle();
        auto list = std::dynamic_pointer_cast<JVTimerListViewController>(nav->topViewController());
        // This is an EXPECT because gtest's ASSERT macros cannot be used in a function that
        // returns a value. The null pointer goes back to the caller, which has to check it before
        // use.
        EXPECT_TRUE(list);
        return list;
    }

    void addTimers(int count)
    {
        // Timers go in through the service and not through the screens, so a test can start with a
        // filled cloud. Each add is answered before the next one starts, which keeps the count
        // exact when the helper ends.
        auto service = std::make_shared<JVCloudTimerService>();
        for (int i = 0; i < count; ++i) {
            JVTimer timer;
            // The hour wraps after 23, so the 30 timers of the limit test all have a real hour: i
            // = 29 gives 5.
            timer.h = std::to_string(i % 24);
            timer.m = "00";
            timer.loops = JVTimer::kEveryDay;
            timer.dps = Value::dict({ { "1", true } });
            // The wait helper hands in the success and failure callbacks and returns once one was
            // called; the answer counts the successes and keeps the error for the message below.
            Answer added = wait([&](auto done, auto failed) {
                service->timerAddGwId(kLamp, kLamp, timer, false, std::nullopt, done, failed);
            });
            ASSERT_EQ(added.successes, 1) << (added.error ? added.error->message() : "");
        }
    }

    // Reads the cloud's own store, not the list's copy, so a test can tell a saved change from one
    // that is only shown. Timers are kept by owner and kind; a group's are under "device_group"
    // instead.
    std::vector<Value> keptTimers() { return cloud->timers().linkage().timersOf(kLamp, "device"); }

    void back()
    {
        auto top = nav->topViewController();
        ASSERT_TRUE(top);
        // The back goes through the screen's own navigation bar action and not through a plain
        // pop, because the repeat screens hand their days to the delegate on this way.
        jv_naviBackItemAction(*top, nullptr);
        settle();
    }

    // Set by openList, or by a test that builds its own stack. back() reads it, so it must be set
    // before back() is called.
    std::shared_ptr<UINavigationController> nav;
};

TEST_F(TimerScreensTest, TheServiceTakesOnlyParametersOfTheExpectedForm)
{
    struct Case {
        const char* what;
        Value params;
        std::string groupId;
        std::size_t properties;
    };
    // The group id may come as text or as a number, and both end as the text "42". An empty one
    // counts as unset, which keeps the list on the device's timers. A config that is an object
    // instead of a list yields no properties.
    const Case cases[] = {
        { "a device with its points", Value::dict({ { "gwId", "g" }, { "devId", "d" }, { "config", lampPoints() } }), "", 1 },
        { "an empty point list and an empty group id are left unset",
            Value::dict({ { "devId", "d" }, { "config", Value::array() }, { "groupId", "" } }), "", 0 },
        { "a text group id", Value::dict({ { "groupId", "42" } }), "42", 0 },
        { "the web container's numeric group id", Value::dict({ { "groupId", 42 } }), "42", 0 },
        { "a config of another form is ignored", Value::dict({ { "config", Value::dict({ { "1", true } }) } }), "", 0 },
        { "nothing at all", Value(), "", 0 },
    };
    for (const auto& c : cases) {
        // Builds the screen without showing it, so the parameters are checked with no navigation
        // controller in the window.
        auto list = JVTimerProtocolImpl::timerListWithParams(c.params);
        list->loadViewIfNeeded();
        EXPECT_EQ(list->groupId(), c.groupId) << c.what;
        EXPECT_EQ(list->isGroup(), !c.groupId.empty()) << c.what;
        EXPECT_EQ(list->properties().size(), c.properties) << c.what;
    }
    JVTimerProtocolImpl service;
    // The window has been given no root in this test, so the service has nowhere to push and must
    // say so by returning false.
    EXPECT_FALSE(service.goToAlarmListActivity(Value::dict())) << "no navigation controller on top: nothing shown";
    EXPECT_FALSE(service.gotoDpAlarm(Value::dict({ { "devId", "d" } }))) << "nor the category list";
}

TEST_F(TimerScreensTest, RowTextsTimesAndHeights)
{
    JVTimer timer;
    timer.h = "19";
    timer.m = "05";
    timer.timezoneId = "Asia/Tokyo";
    struct Case {
        const char* what;
        std::string alias, loops, ops, expected;
    };
    // Note, repeat text and operations are joined by line breaks. The break before the operations
    // does not depend on the parts ahead of it: with neither note nor repeat text the row still
    // starts with an empty line. With no operations there is no break either.
    const Case cases[] = {
        { "all three", "Wake", "0111110", "Power:On ", "Wake\n" + jv_localized("clock_timer_weekday") + "\nPower:On " },
        { "no note", "", "1111111", "Power:On ", jv_localized("clock_timer_everyday") + "\nPower:On " },
        { "only operations keep their line break", "", "", "Power:On ", "\nPower:On " },
        { "nothing", "", "", "", "" },
    };
    for (const auto& c : cases) {
        timer.aliasName = c.alias;
        timer.loops = c.loops;
        EXPECT_EQ(TimerTableViewCell::appendixText(timer, c.ops), c.expected) << c.what;
    }
    // Empty text takes no height at all, not the height of one empty line.
    EXPECT_EQ(TimerTableViewCell::heightWithString(""), 0);
    EXPECT_GT(TimerTableViewCell::heightWithString("a\nb"), TimerTableViewCell::heightWithString("a"));

    // The first flag asks for the 24-hour form, the second for the Chinese order. 19:05 becomes
    // 07:05 PM: twelve hours off, still two digits.
    EXPECT_EQ(TimerTableViewCell::timeText(timer, true, false), "19:05") << "24-hour: joined as it is";
    EXPECT_EQ(TimerTableViewCell::timeText(timer, false, false), "07:05 PM");
    EXPECT_EQ(TimerTableViewCell::timeText(timer, false, true).substr(0, 2), "PM") << "the day period first in Chinese";
    // Only the 12-hour form has to read the hour as a number, so that is where an unreadable one
    // shows.
    timer.h = "x";
    EXPECT_EQ(TimerTableViewCell::timeText(timer, false, false), "") << "a time that does not read shows nothing";
}

TEST_F(TimerScreensTest, RepeatDaysHandTheirMaskBackWhateverTheWayBack)
{
    struct Case {
        const char* what;
        std::string opened;
        std::vector<int> taps;
        std::string mask;
        std::string text;
    };
    auto names = JVTimer::weekArray();
    // The screen works on seven places whatever it was opened with. "01" comes back padded as
    // 0100000, and the empty mask with days 1 to 5 tapped comes back as 0111110. Each tap flips
    // one place, so 1000001 with 0 and 6 tapped ends with no day and the text for once.
    const Case cases[] = {
        { "untouched weekend", "1000001", {}, "1000001", jv_localized("clock_timer_weekEND") },
        { "all seven", "0000000", { 0, 1, 2, 3, 4, 5, 6 }, "1111111", jv_localized("clock_timer_everyday") },
        { "none left", "1000001", { 0, 6 }, "0000000", jv_localized("clock_timer_once") },
        { "Monday to Friday", "", { 1, 2, 3, 4, 5 }, "0111110", jv_localized("clock_timer_weekday") },
        { "three days by name", "0000000", { 1, 3, 5 }, "0101010", names[1] + " " + names[3] + " " + names[5] + " " },
        { "a row tapped twice is as it was", "0100000", { 2, 2 }, "0100000", names[1] + " " },
        { "a short mask ticks nothing past its end", "01", {}, "0100000", names[1] + " " },
    };
    // Keeps each call instead of the last one, so that a mask reported twice would be noticed.
    struct Recorder : JXDeviceTimerPeriodViewControllerDelegate {
        std::vector<std::pair<std::string, std::string>> got;
        void setRepeatMode(const std::string& loops, const std::string& week) override { got.emplace_back(loops, week); }
    };
    for (const auto& c : cases) {
        // Each case gets a new stack and a new screen, so no ticks carry over from the case
        // before.
        auto root = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        auto recorder = std::make_shared<Recorder>();
        auto days = JXDeviceTimerPeriodViewController::initWithQuery(Value::dict({ { "loops", c.opened } }));
        days->setDelegate(recorder);
        nav->pushViewController(days, false);
        settle();
        for (int day : c.taps)
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_repeat_day_" + std::to_string(day))) << c.what;
        settle(0.1);
        back();
        // One report per visit, even when nothing was tapped: the taps themselves are not
        // reported, only the way back is.
        ASSERT_EQ(recorder->got.size(), 1u) << c.what;
        EXPECT_EQ(recorder->got[0].first, c.mask) << c.what;
        EXPECT_EQ(recorder->got[0].second, c.text) << c.what;
        EXPECT_EQ(nav->topViewController(), root) << c.what << ": the screen closed";
    }
}

// The weekday editor of one timer: its days ticked at load, taps flip
// them, and the back hands the delegate the loops before the screen closes.
TEST_F(TimerScreensTest, TheRepeatModeScreenHandsItsLoopsBackOnTheWayBack)
{
    struct Case {
        const char* what;
        std::string opened;
        std::vector<int> taps;
        std::string loops;
    } cases[] = {
        { "untouched weekend", "1000001", {}, "1000001" },
        { "every day ticked", "1000001", { 1, 2, 3, 4, 5 }, "1111111" },
        { "none left", "1000001", { 0, 6 }, "0000000" },
        { "no loops at all", "", { 1, 2, 3, 4, 5 }, "0111110" },
    };
    // Besides the loops it notes whether the screen was still on top when the call came. The
    // pointers are weak, so the recorder keeps neither the stack nor the page alive.
    struct Recorder : AddTimerDelegate {
        std::vector<std::string> got;
        bool screenOpenWhenTold { false };
        std::weak_ptr<UINavigationController> nav;
        std::weak_ptr<UIViewController> screen;
        void setRepeatMode(const std::string& loops) override
        {
            got.push_back(loops);
            auto n = nav.lock();
            // This must be read inside the call: by the time back() returns, the screen is gone
            // and the order could no longer be told.
            screenOpenWhenTold = n && n->topViewController() == screen.lock();
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        JVTimer timer;
        timer.loops = c.opened;
        auto page = std::make_shared<TimerRepeatModeViewController>();
        page->setTimer(timer);
        auto recorder = std::make_shared<Recorder>();
        recorder->nav = nav;
        recorder->screen = page;
        page->setDelegate(recorder);
        nav->pushViewController(page, false);
        settle();
        // The ticks are compared before any tap. A mask that is not seven characters long ticks
        // nothing, and testing the length first also keeps the index inside the text for the case
        // opened with "".
        for (int day = 0; day < 7; ++day)
            EXPECT_EQ(page->repeatModeView()->weekView(day)->selectedImageView()->isHidden(), c.opened.size() != 7 || c.opened[std::size_t(day)] != '1');
        for (int day : c.taps)
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_repeat_day_" + std::to_string(day)));
        settle(0.1);
        back();
        // Comparing the whole list checks the value and the number of calls at once: exactly one,
        // with the final loops.
        EXPECT_EQ(recorder->got, std::vector<std::string> { c.loops });
        EXPECT_TRUE(recorder->screenOpenWhenTold) << "told before the screen closes";
        EXPECT_EQ(nav->topViewController(), root);
    }
}

// Flipping a row's switch dims or brightens all its texts before the list
// hears of it, with the timer's id and the new state.
TEST_F(TimerScreensTest, AFlippedRowIsDimmedBeforeTheListIsTold)
{
    // Stands in for the list. It reads the labels' alpha during the call, which is the only moment
    // that shows whether the row was dimmed first or afterwards.
    struct Listener : JVTimerListViewDelagate {
        std::vector<std::pair<std::int64_t, bool>> told;
        std::vector<double> alphaWhenTold;
        void reloadData() override {}
        void timerOnOffAt(TimerTableViewCell& cell, std::int64_t timerId, bool onOff) override
        {
            told.emplace_back(timerId, onOff);
            alphaWhenTold.push_back(cell.appendixLabel()->alpha());
            alphaWhenTold.push_back(cell.onTimeLabel()->alpha());
        }
    };
    JVTimer timer;
    timer.timerId = 77;
    timer.h = "06";
    timer.m = "45";
    timer.loops = JVTimer::kEveryDay;
    timer.status = true;
    auto cell = std::make_shared<TimerTableViewCell>();
    auto listener = std::make_shared<Listener>();
    cell->setDelegate(listener);
    cell->setUp(timer, "Power:On ", true, false, true);
    cell->setFrame(CGRect::make(0, 0, 375, 80));
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    root->view()->addSubview(cell);
    settle();
    // The timer starts on, so the first tap turns it off and the second turns it on again.
    ASSERT_TRUE(UITestDriver::tapView(*cell->timerSwitch()));
    ASSERT_TRUE(UITestDriver::tapView(*cell->timerSwitch()));
    EXPECT_EQ(listener->told, (std::vector<std::pair<std::int64_t, bool>> { { 77, false }, { 77, true } }));
    // Two labels are read per flip, so two flips give four readings: the first pair belongs to
    // off, the second to on. The size is asserted because the next lines index the list.
    ASSERT_EQ(listener->alphaWhenTold.size(), 4u);
    EXPECT_NEAR(listener->alphaWhenTold[0], 0.7, 1e-6);
    EXPECT_NEAR(listener->alphaWhenTold[1], 0.7, 1e-6);
    EXPECT_NEAR(listener->alphaWhenTold[2], 1.0, 1e-6);
    EXPECT_NEAR(listener->alphaWhenTold[3], 1.0, 1e-6);
}

// The second layout of a timer row: the time and the repeat text, no note.
TEST_F(TimerScreensTest, TheShortTimerRowShowsTheTimeAndTheRepeatText)
{
    JVTimer timer;
    timer.timerId = 42;
    timer.h = "07";
    timer.m = "30";
    timer.loops = "0111110";
    timer.aliasName = "Wake up";
    timer.status = false;
    auto cell = std::make_shared<TimerTableViewCell>();
    cell->setUp(timer, "Power:On", true, false, false);
    // Makes sure the long layout has put text into the appendix; otherwise finding it empty after
    // the reuse would prove nothing.
    EXPECT_FALSE(cell->appendixLabel()->text().empty());
    // The same cell reused for the short layout keeps nothing of the long one.
    cell->setUp(timer, true, false, true);
    EXPECT_EQ(cell->repeatModeLabel()->text(), "Weekdays");
    EXPECT_FALSE(cell->repeatModeLabel()->isHidden());
    EXPECT_TRUE(cell->operateLabel()->isHidden());
    EXPECT_EQ(cell->appendixLabel()->text(), "");
    // The switch carries the timer's id and not a row number, so a flip still names the right
    // timer after rows have moved.
    EXPECT_EQ(cell->timerSwitch()->timerIndex, 42);
    EXPECT_FALSE(cell->timerSwitch()->isOn());
    EXPECT_NEAR(cell->repeatModeLabel()->alpha(), 0.7, 1e-6) << "an off timer's texts are dimmed";
    EXPECT_TRUE(cell->repeatModeLabel()->adjustsFontSizeToFitWidth()) << "a long repeat text shrinks into its line";
    EXPECT_TRUE(cell->operateLabel()->adjustsFontSizeToFitWidth());
    EXPECT_FALSE(cell->appendixLabel()->adjustsFontSizeToFitWidth()) << "the appendix wraps instead";
}

TEST_F(TimerScreensTest, ANewTimerIsAddedThroughTheDetailScreenAndListed)
{
    auto list = openList();
    ASSERT_TRUE(list);
    // The empty view appears only after the cloud has answered with no timers, so this wait also
    // marks the end of the first load.
    ASSERT_TRUE(until([&] { return !list->emptyView()->isHidden(); }));
    EXPECT_TRUE(list->addTimerBtn()->isHidden()) << "an empty list offers the empty view's button only";
    EXPECT_TRUE(list->tableHeaderView()->isHidden());

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_empty_add"));
    settle();
    auto detail = std::dynamic_pointer_cast<JVTimerDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    // The detail screen becomes ready some time after it is pushed; the view model is read and
    // changed only after that.
    ASSERT_TRUE(until([&] { return detail->isReady(); }));
    EXPECT_TRUE(UITestDriver::findViewWithText("Add timer"));
    EXPECT_FALSE(detail->viewModel()->time().empty()) << "the wheel's row gave the new timer the time of day";

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_repeat"));
    settle();
    for (int day : { 1, 2, 3, 4, 5 })
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_repeat_day_" + std::to_string(day)));
    back();
    EXPECT_EQ(detail->viewModel()->loops(), "0111110");
    EXPECT_TRUE(UITestDriver::findViewWithText("Weekdays")) << "the Repeat row shows the days";

    // The power row's value list hands its preselected value at once, then the tapped one.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_dp_1"));
    settle();
    // Opening the value list is enough to write the preselected value: selected is 0, whose key is
    // true. The tap on value 1 then replaces it with false at once, before the back.
    EXPECT_EQ(detail->viewModel()->dps()["1"], Value(true));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_value_1"));
    EXPECT_EQ(detail->viewModel()->dps()["1"], Value(false));
    back();

    // The timer started with a time that depends on the clock; a fixed one makes the saved record
    // and the row's text predictable.
    detail->viewModel()->setTime("06:30");
    jv_naviRightItemAction(*detail, nullptr);
    ASSERT_TRUE(until([&] { return nav->topViewController() == list; })) << "a saved timer returns to the list";
    // The list comes to the front first and reloads afterwards, so its timers need a wait of their
    // own.
    ASSERT_TRUE(until([&] { return list->timers().size() == 1; })) << "the list reads the cloud again";
    auto kept = keptTimers();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["time"].stringValue(), "06:30");
    EXPECT_EQ(kept[0]["loops"].stringValue(), "0111110");
    EXPECT_TRUE(list->emptyView()->isHidden());
    EXPECT_FALSE(list->addTimerBtn()->isHidden());
    EXPECT_TRUE(UITestDriver::findViewWithText("06:30") || UITestDriver::findViewWithText("06:30 AM"))
        << "the row's time, by the phone's 12- or 24-hour setting";
    // The timer has no note, so the text starts with the repeat line. Off is the display text of
    // the key false chosen above.
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("clock_timer_weekday") + "\nPower:Off "));
}

// The lamp stands eight hours ahead of the phone: a new timer starts at the
// lamp's time of day and is saved with it untouched.
TEST_F(TimerScreensTest, ANewTimerTakesTheDevicesTimeOfDay)
{
    // The Etc names count the other way round: Etc/GMT-1 is one hour ahead of GMT and Etc/GMT-9
    // nine hours ahead, which gives the eight hours between phone and lamp. Neither has summer
    // time, so the gap is the same all year.
    NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Etc/GMT-1"));
    device(kLamp)->deviceModel()->setTimezoneId("Etc/GMT-9");
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return !list->emptyView()->isHidden(); }));
    NSDateFormatter lampClock;
    lampClock.setDateFormat("HH:mm");
    // The POSIX locale keeps HH a plain 24-hour text, whatever the phone's region or clock
    // setting.
    lampClock.setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    lampClock.setTimeZone(*NSTimeZone::timeZoneWithName("Etc/GMT-9"));
    // The lamp's clock is read before and after the screen opens, since the minute may change in
    // between; the timer may start with either reading.
    std::string before = lampClock.stringFromDate(NSDate::now());
    list->newTimerButtonTap();
    settle();
    auto detail = std::dynamic_pointer_cast<JVTimerDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->isReady(); }));
    std::string after = lampClock.stringFromDate(NSDate::now());
    std::string started = detail->viewModel()->time();
    EXPECT_TRUE(started == before || started == after) << started << " is not the lamp's " << before;
    // This formatter gets no zone and so uses the default one, the phone's. Being eight hours off,
    // it cannot match the lamp's time by chance.
    EXPECT_NE(started, [] {
        NSDateFormatter phone;
        phone.setDateFormat("HH:mm");
        phone.setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
        return phone.stringFromDate(NSDate::now());
    }()) << "not the phone's time of day";

    // Saved without touching the wheel: the time must reach the cloud as it was shown, with no
    // conversion between the two zones on the way.
    jv_naviRightItemAction(*detail, nullptr);
    ASSERT_TRUE(until([&] { return nav->topViewController() == list; }));
    auto kept = keptTimers();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["time"].stringValue(), started);
}

// The wheel, the note dialog and a value too long for its row, as a user
// meets them on a 12-hour phone.
TEST_F(TimerScreensTest, TheWheelTheNoteAndALongValue)
{
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return !list->emptyView()->isHidden(); }));
    list->newTimerButtonTap();
    settle();
    auto detail = std::dynamic_pointer_cast<JVTimerDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->isReady(); }));

    auto picker = std::dynamic_pointer_cast<UIDatePicker>(UITestDriver::findViewWithAccessibilityIdentifier("timer_time_picker"));
    ASSERT_TRUE(picker);
    // The American locale puts the picker on the 12-hour clock, which adds the third wheel for AM
    // and PM; the rows chosen below only make sense with it.
    picker->setLocale(NSLocale("en_US"));
    ASSERT_TRUE(picker->usesTwelveHourClock());
    window->layoutIfNeeded();
    auto wheels = picker->pickerView();
    ASSERT_EQ(wheels->numberOfComponents(), 3);
    // Hour row 7, minute row 5 and period row 1 stand for 7:05 PM, and 7 + 12 gives the 19 in the
    // expected text.
    wheels->selectRow_inComponent_animated(7, 0, false);
    wheels->selectRow_inComponent_animated(5, 1, false);
    wheels->selectRow_inComponent_animated(1, 2, false);
    // In UIKit a row selected from code is not reported as a user's turn, so the picker is told
    // about the change by hand.
    picker->wheelsChanged();
    EXPECT_EQ(detail->viewModel()->time(), "19:05") << "7:05 PM travels as the 24-hour text";

    // Opens the note dialog and returns its field, or null if the row could not be tapped or the
    // field is not there; each caller asserts the result before using it.
    auto note = [&]() -> std::shared_ptr<JVAlertViewTextField> {
        if (!UITestDriver::tapViewWithAccessibilityIdentifier("timer_note"))
            return nullptr;
        settle();
        return std::dynamic_pointer_cast<JVAlertViewTextField>(
            UITestDriver::findViewWithAccessibilityIdentifier("timer_note_field"));
    };
    detail->viewModel()->setAliasName("Wake up");
    auto field = note();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Wake up") << "the dialog opens on the note";
    // Empty text has to be saved as a real change and not taken for no input, or a note could
    // never be removed.
    field->setText("");
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("save")));
    settle();
    EXPECT_EQ(detail->viewModel()->aliasName(), "") << "an empty note is kept as typed";

    // The note is empty at this point, so a cancel that still saved would leave "Evening" behind.
    field = note();
    ASSERT_TRUE(field);
    field->setText("Evening");
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("cancel")));
    settle();
    EXPECT_EQ(detail->viewModel()->aliasName(), "") << "cancel keeps the old note";

    std::string longNote(
        "A note long enough that it cannot stand beside its title on one line of the screen at all");
    detail->viewModel()->setAliasName(longNote);
    // The note was set directly on the view model, so the table has to be reloaded, and the window
    // laid out, before the frames can be measured.
    detail->tableView()->reloadData();
    window->layoutIfNeeded();
    auto row = UITestDriver::findViewWithAccessibilityIdentifier("timer_note");
    ASSERT_TRUE(row);
    auto shown = UITestDriver::findViewWithText(longNote);
    ASSERT_TRUE(shown);
    EXPECT_GT(row->frame().size.height, 44) << "the row grows";
    auto title = UITestDriver::findViewWithText(jv_localized("jv_share_edit_alias"));
    ASSERT_TRUE(title);
    // The one point of slack lets the value touch or just overlap the title's lower edge; side by
    // side, the two would have almost the same y.
    EXPECT_GE(shown->frame().origin.y, title->frame().origin.y + title->frame().size.height - 1)
        << "the value moves below its title";
    EXPECT_EQ(shown->frame().origin.x, 15);
    detail->viewModel()->setAliasName("Short");
    detail->tableView()->reloadData();
    window->layoutIfNeeded();
    // The row is looked up again, because after a reload the cell found earlier need not be the
    // one on screen. The short value then proves that the tall layout is not kept.
    row = UITestDriver::findViewWithAccessibilityIdentifier("timer_note");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->frame().size.height, 44) << "a value that fits keeps one line";
}

TEST_F(TimerScreensTest, ARefusedSwitchTurnsBackAndADeleteEmptiesTheList)
{
    addTimers(1);
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->timers().size() == 1; }));
    auto sw = std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("schedule_open"));
    ASSERT_TRUE(sw);
    ASSERT_TRUE(sw->isOn());

    // The fault is used up by one call: the first flip meets it, and the second flip below gets
    // through to the cloud.
    cloud->injectFault(CloudFault::serverError("s.m.linkage.timer.status", "SERVER_BUSY", "busy"));
    ASSERT_TRUE(UITestDriver::tapView(*sw));
    // The switch has already moved when the refusal arrives, so the error text is the sign that
    // the undo can be checked.
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == jv_localized("timer_close_failure"); }));
    EXPECT_TRUE(sw->isOn()) << "the switch turned back";
    EXPECT_TRUE(list->timers()[0].status) << "and so did the timer";
    EXPECT_EQ(keptTimers()[0]["status"].intValue(), 1);
    // Takes the error message away before the switch is tapped again.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    ASSERT_TRUE(UITestDriver::tapView(*sw));
    ASSERT_TRUE(until([&] { return keptTimers()[0]["status"].intValue() == 0; })) << "a second try reaches the cloud";
    EXPECT_FALSE(list->timers()[0].status);

    auto table = list->timerListView();
    // Calls what the table calls when a swipe ends in Delete, without acting out the swipe.
    list->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete,
        NSIndexPath::indexPathForRow_inSection(0, 0));
    ASSERT_TRUE(until([&] { return keptTimers().empty() && list->timers().empty(); }));
    ASSERT_TRUE(until([&] { return !list->emptyView()->isHidden(); })) << "the last one gone: the empty view";
    EXPECT_EQ(table->numberOfRowsInSection(0), 0) << "no stale rows";
}

// Off, on and off again quickly while the first write is held, then refused:
// the switch follows the last flip, not the first one's undo.
TEST_F(TimerScreensTest, AnEarlierFlipRefusedLateDoesNotUndoTheLatest)
{
    addTimers(1);
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->timers().size() == 1; }));
    auto sw = std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("schedule_open"));
    ASSERT_TRUE(sw && sw->isOn());
    const char* write = "s.m.linkage.timer.status";
    // Opening the list may not be the only traffic on this fixture's cloud, so later writes are
    // counted from here and not from zero.
    std::size_t writes = cloud->receivedCount(write);
    cloud->injectFault(CloudFault::make(write, CloudFault::Kind::Hold));
    ASSERT_TRUE(UITestDriver::tapView(*sw));
    // The first write must be the one held. Waiting until the cloud has it makes sure that the
    // next two flips come after it.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30));
    ASSERT_TRUE(UITestDriver::tapView(*sw));
    // The flips go off, on, off. Undoing the first one would turn the switch on, while the last
    // one wants it off, so a late undo would be seen.
    ASSERT_TRUE(UITestDriver::tapView(*sw));
    EXPECT_FALSE(sw->isOn());
    NSRunLoop::runUntilIdle();
    cloud->injectFault(CloudFault::serverError(write, "SERVER_BUSY", "busy"));
    cloud->releaseHeld();
    // The two later writes may reach the cloud in either order; the switch shows the last flip.
    ASSERT_TRUE(until([&] { return cloud->receivedCount(write) == writes + 3; }));
    settle();
    EXPECT_FALSE(sw->isOn()) << "the last flip, off";
    EXPECT_FALSE(list->timers()[0].status);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
}

// A refused load or delete says so and leaves the list as it was; a delete
// takes out the timer it was asked for, from the middle or an end.
TEST_F(TimerScreensTest, RefusedLoadsAndDeletesSaySoAndDeletesTakeTheRightRow)
{
    addTimers(4);
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->timers().size() == 4; }));
    auto table = list->timerListView();
    // Compares timers by id, in the order the list shows them, so a wrong row taken out is noticed
    // even when the count is right.
    auto ids = [&] {
        std::vector<std::int64_t> out;
        for (const auto& t : list->timers())
            out.push_back(t.timerId);
        return out;
    };
    auto before = ids();
    auto dismiss = [&] {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    };

    cloud->injectFault(CloudFault::serverError("s.m.linkage.timer.get.v2", "SERVER_BUSY", "busy"));
    list->loadData();
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == jv_localized("timer_data_load_failure"); }))
        << JXProgressUtils::shownErrorText();
    // A refused load must not be read as an empty one: the rows stay, and so does the add button
    // that an empty list would hide.
    EXPECT_EQ(ids(), before) << "the timers shown stay";
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_FALSE(list->addTimerBtn()->isHidden());
    dismiss();

    auto remove = [&](long row) {
        list->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete,
            NSIndexPath::indexPathForRow_inSection(row, 0));
    };
    cloud->injectFault(CloudFault::serverError("s.m.linkage.timer.remove", "SERVER_BUSY", "busy"));
    remove(1);
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == jv_localized("timer_delete_failure"); }))
        << JXProgressUtils::shownErrorText();
    EXPECT_EQ(ids(), before) << "the swiped timer comes back";
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    // The count in the cloud shows that the refused delete removed nothing there, so the returned
    // row is a timer that still exists.
    EXPECT_EQ(keptTimers().size(), 4u);
    dismiss();

    struct Case {
        const char* what;
        long row;
    };
    // The rows fit the shrinking list, so the order matters: row 1 of four, then row 2 as the last
    // of three, then row 0 of two. One timer is left, which is why the empty view stays hidden
    // throughout.
    for (const Case& c : { Case { "a middle row", 1 }, Case { "the last row", 2 }, Case { "the first row", 0 } }) {
        SCOPED_TRACE(c.what);
        // The expected ids are taken from the list just before each delete, with the chosen row
        // removed, so one case does not depend on the ids of another.
        auto expected = ids();
        expected.erase(expected.begin() + c.row);
        remove(c.row);
        ASSERT_TRUE(until([&] { return list->timers().size() == expected.size(); }));
        EXPECT_EQ(ids(), expected);
        EXPECT_EQ(table->numberOfRowsInSection(0), long(expected.size()));
        EXPECT_EQ(keptTimers().size(), expected.size());
        EXPECT_TRUE(list->emptyView()->isHidden());
    }
}

// Opened for a group, the list reads the group's timers and the detail
// screen saves to the group.
TEST_F(TimerScreensTest, AGroupsListShowsAndSavesTheGroupsTimers)
{
    CloudHomeStore homes(cloud->store());
    auto made = homes.createGroup(Value::dict({ { "name", "Lights" }, { "productId", "lamp.p" }, { "homeId", homeId },
        { "devIds", Value::array({ kLamp, kPlug }) }, { "type", 0 } }));
    ASSERT_TRUE(made);
    std::string groupId = *made;
    // The lamp, a member of the group, gets a timer of its own. A list that read the device
    // instead of the group would also hold one timer, but at another time.
    addTimers(1);
    auto service = std::make_shared<JVCloudTimerService>();
    JVTimer evening;
    evening.h = "19";
    evening.m = "30";
    evening.loops = JVTimer::kEveryDay;
    evening.dps = Value::dict({ { "1", false } });
    Answer added = wait([&](auto d, auto f) { service->timerAddGroupId(groupId, evening, false, std::nullopt, d, f); });
    ASSERT_EQ(added.successes, 1) << (added.error ? added.error->message() : "");

    auto root = std::make_shared<UIViewController>();
    nav = JVNavigationController::initWithRootViewController(root);
    window->setRootViewController(nav);
    settle();
    JVTimerProtocolImpl timers;
    // Both the device ids and a group id are passed; the group id decides whose timers are read
    // and saved.
    ASSERT_TRUE(timers.goToAlarmListActivity(
        Value::dict({ { "gwId", kLamp }, { "devId", kLamp }, { "groupId", groupId }, { "config", lampPoints() } })));
    settle();
    auto list = std::dynamic_pointer_cast<JVTimerListViewController>(nav->topViewController());
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->timers().size() == 1; }));
    EXPECT_EQ(list->timers()[0].time, "19:30") << "the group's timer, not the lamp's";

    list->tableView_didSelectRowAtIndexPath(*list->timerListView(), NSIndexPath::indexPathForRow_inSection(0, 0));
    settle();
    auto detail = std::dynamic_pointer_cast<JVTimerDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->isReady(); }));
    // Changes the time so that the update can be told from the 19:30 that was stored before.
    detail->viewModel()->setTime("20:15");
    jv_naviRightItemAction(*detail, nullptr);
    ASSERT_TRUE(until([&] { return nav->topViewController() == list; }));
    // The request is checked as well as the stored result: the owner, its kind and the group id
    // inside the instruction must all name the group, not the lamp from which the list was opened.
    Value sent = cloud->receivedCalls("jarvo.m.timer.update").back().params;
    EXPECT_EQ(sent["bizId"], Value(groupId));
    EXPECT_EQ(sent["actionType"], Value("device_group"));
    EXPECT_EQ(sent["instruct"]["groupId"], Value(groupId));
    auto kept = cloud->timers().linkage().timersOf(groupId, "device_group");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["time"].stringValue(), "20:15");
}

// The value whose key is the null marker leaves the point out of the
// timer; the push row's switch is the timer's push notice.
TEST_F(TimerScreensTest, AKeepValueDropsThePointAndThePushSwitchIsSaved)
{
    auto root = std::make_shared<UIViewController>();
    nav = JVNavigationController::initWithRootViewController(root);
    window->setRootViewController(nav);
    settle();
    // Level has the null marker as its first key, but selected is 1, so a new timer starts with
    // 500 and the point is there to be dropped.
    auto points = JVDeviceProperty::propertiesOf(Value::array({ lampPoints()[0],
        Value::dict({ { "dpName", "Level" }, { "dpId", "2" }, { "selected", 1 },
            { "rangeKeys", Value::array({ Value::null(), 500 }) }, { "rangeValues", Value::array({ "Keep", "Half" }) } }) }));
    // The screen is opened directly, without a list. The group id is empty, so the timer belongs
    // to the lamp, and the save goes out as an add.
    auto detail = JVTimerDetailViewController::initWithGroupId("", kLamp, kLamp, points, std::nullopt);
    nav->pushViewController(detail, false);
    settle();
    ASSERT_TRUE(until([&] { return detail->isReady(); }));
    EXPECT_EQ(detail->viewModel()->dps()["2"], Value(500)) << "the preselected value";

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_dp_2"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_value_0"));
    // Choosing Keep removes the entry instead of storing a null in it, so the request below
    // carries point 1 alone.
    EXPECT_FALSE(detail->viewModel()->dps().contains("2")) << "Keep: the timer leaves the point alone";
    EXPECT_TRUE(detail->viewModel()->dps().contains("1"));
    back();

    auto push = std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("timer_push_switch"));
    ASSERT_TRUE(push) << "the lamp's timers can send a push notice";
    EXPECT_FALSE(push->isOn());
    ASSERT_TRUE(UITestDriver::tapView(*push));
    EXPECT_TRUE(detail->viewModel()->isAppPush());
    jv_naviRightItemAction(*detail, nullptr);
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; }));
    Value sent = cloud->receivedCalls("jarvo.m.timer.add").back().params;
    EXPECT_EQ(sent["isAppPush"], Value(true));
    // Point 1 was never touched: its preselected value, true, is sent all the same.
    EXPECT_EQ(sent["instruct"]["dps"], Value::dict({ { "1", true } }));
}

TEST_F(TimerScreensTest, ThirtyTimersRefuseAnotherButStillOpen)
{
    addTimers(30);
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->timers().size() == 30; }));
    // The limit is met at the tap: with 30 timers a message appears instead of the detail screen,
    // before anything is sent.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_add"));
    settle();
    EXPECT_EQ(nav->topViewController(), list) << "no detail screen at 30";
    EXPECT_TRUE(UITestDriver::findViewWithText("A device holds at most 30 timers"));
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // Row 29 is the last of the thirty. Editing adds no timer, so the limit must not stand in its
    // way.
    list->tableView_didSelectRowAtIndexPath(*list->timerListView(), NSIndexPath::indexPathForRow_inSection(29, 0));
    settle();
    auto detail = std::dynamic_pointer_cast<JVTimerDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail) << "an existing timer opens at any count";
    ASSERT_TRUE(until([&] { return detail->isReady(); }));
    EXPECT_TRUE(detail->viewModel()->forEdit());
    EXPECT_TRUE(UITestDriver::findViewWithText("Edit timer"));
}

// Loads overlap when the list appears again while one is on its way: the
// answer of a load a later one replaced is set aside. The held load reads
// the cloud only once released, when it has a third timer.
TEST_F(TimerScreensTest, TheAnswerOfAReplacedLoadIsSetAside)
{
    addTimers(1);
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->timers().size() == 1; }));

    cloud->injectFault(CloudFault::make("s.m.linkage.timer.get.v2", CloudFault::Kind::Hold));
    list->loadData();
    // The hold must catch this load and not the next one, so the second load starts only after the
    // cloud has the first.
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; })) << "the first load is on its way";
    addTimers(1);
    list->loadData();
    ASSERT_TRUE(until([&] { return list->timers().size() == 2; })) << "the latest load shows the second timer";

    // The held load will read three timers when released, while the list shows two. If its answer
    // were used, the count would jump to 3; this is how the two loads are told apart.
    addTimers(1);
    cloud->releaseHeld();
    // Checking the count is only meaningful after the old answer has arrived; otherwise 2 would
    // hold simply because nothing had come yet.
    ASSERT_TRUE(callsAnswered()) << "the replaced load is answered";
    settle();
    EXPECT_EQ(list->timers().size(), 2u) << "its answer is set aside";

    // Setting an old answer aside must not block later loads.
    list->loadData();
    EXPECT_TRUE(until([&] { return list->timers().size() == 3; })) << "a new load shows the third";
}

TEST_F(TimerScreensTest, AFailedSaveKeepsTheScreenAndTheTimer)
{
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return !list->emptyView()->isHidden(); }));
    list->newTimerButtonTap();
    settle();
    auto detail = std::dynamic_pointer_cast<JVTimerDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->isReady(); }));
    detail->viewModel()->setTime("21:45");
    cloud->injectFault(CloudFault::serverError("jarvo.m.timer.add", "TIMER_LIMIT", "too many timers"));
    jv_naviRightItemAction(*detail, nullptr);
    // The message is the server's own text, unlike the list's failures, which show a localized
    // text of the app.
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "too many timers"; }));
    EXPECT_EQ(nav->topViewController(), detail);
    // The typed time is still there, so the user can try again without entering it anew.
    EXPECT_EQ(detail->viewModel()->time(), "21:45");
    EXPECT_TRUE(keptTimers().empty());
}

TEST_F(TimerScreensTest, ReferencePictures)
{
    const char* folder = "tests/features/timer/reference";
    // Lets waiting work finish and lays the window out first, so that a picture does not catch a
    // screen half updated.
    auto snapshot = [&] {
        NSRunLoop::runUntilIdle();
        window->layoutIfNeeded();
        return ViewRenderer::snapshot(*window, 2);
    };
    // The lamp keeps Tokyo time: the detail screen names the phone's offset.
    device(kLamp)->deviceModel()->setTimezoneId("Asia/Tokyo");
    // The helper gives these timers fixed hours, 0 and 1, and the same repeat and operation, so
    // the rows look the same on each run.
    addTimers(2);
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->timers().size() == 2; }));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), folder, "timer_list"));

    list->newTimerButtonTap();
    settle();
    auto detail = std::dynamic_pointer_cast<JVTimerDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->isReady(); }));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), folder, "timer_detail_new"));

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_repeat"));
    settle();
    // Ticks Sunday and Saturday, the two ends of the week, so the picture shows ticked and
    // unticked rows together.
    for (int day : { 0, 6 })
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_repeat_day_" + std::to_string(day)));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), folder, "timer_repeat_days"));
}

} // namespace

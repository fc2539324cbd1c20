// The sound detection and motion alarm pages against camsim over
// mosquitto: a write changes the page once camsim reports the point, a
// value camsim refuses leaves the camera's value on the page, the schedule
// is checked before it is written, written as two points and kept by
// camsim, and a schedule whose second point times out (manual clock) puts
// the first back on the camera.

#include <gtest/gtest.h>

#include "features/camera/classicsettings/JVMoveAlarmViewController.h"
#include "features/camera/classicsettings/JVSetAlarmTimeViewController.h"
#include "features/camera/classicsettings/JVSoundDetectViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDate.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/features/camera/classicsettings/ClassicSettingsWorld.h"
#include "tests/support/ReferenceImage.h"

namespace {

using namespace classicsettingsworld;
using Rows = std::vector<std::vector<std::string>>;

// Plays the user by calling the pages' table methods directly, then compares what the page shows
// with what kept() returns for the same point. Answers come back asynchronously, so a state that
// depends on camsim is awaited through arrives() before it is read. The timeout tests follow a
// fixed order: silence a point with ignore(), install the manual clock, act, wait for
// publishesAnswered(), and then move the clock past that point's timeout. A schedule test starts
// from scheduleWith(), which leaves the motion page below the schedule page on the navigation
// stack.
class ClassicDetectionPages : public ClassicSettingsWorld {
protected:
    // Takes the section first, while the index path takes the row first. The main queue is drained
    // before returning, so work the tap queued has run, but an answer still on its way from camsim
    // needs arrives().
    void tap(JVClassicSettingTablePage& page, long section, long row)
    {
        page.tableView_didSelectRowAtIndexPath(*page.table(), NSIndexPath::indexPathForRow_inSection(row, section));
        NSRunLoop::runUntilIdle();
    }
    // Fills in both times but does not save, so the caller decides when the check and the writes
    // happen. Returns null when the schedule page or a picker fails to open, hence the ASSERT_TRUE
    // in the callers. Both times must be readable by hourMinute(), whose result is used directly.
    std::shared_ptr<JVSetAlarmTimeViewController> scheduleWith(const std::string& start, const std::string& stop)
    {
        auto alarm = open<JVMoveAlarmViewController>(false);
        tap(*alarm, 1, 1);
        auto schedule = top<JVSetAlarmTimeViewController>();
        if (!schedule)
            return nullptr;
        // The start and stop times are single-row sections, so the number called row here is
        // passed to tap() as the section, with row 0 inside it.
        for (auto [row, time] : { std::pair { 0L, start }, std::pair { 1L, stop } }) {
            tap(*schedule, row, 0);
            auto picker = schedule->openPicker();
            if (!picker)
                return nullptr;
            auto hm = JVClassicSettingTexts::hourMinute(time);
            picker->picker()->setDate(JVDatePickerView::todayAt(hm->first, hm->second));
            picker->confirmAction();
        }
        return schedule;
    }
};

} // namespace

TEST_F(ClassicDetectionPages, SoundDetectionSwitchesOnWhenTheCameraSaysSoAndThenOffersItsLevel)
{
    auto page = open<JVSoundDetectViewController>();
    EXPECT_EQ(texts(*page), (Rows { { L("ipc_sound_detect_switch") } }));
    // Read before the main queue runs: the camera's report reaches the page
    // only through it, however fast the camera answers.
    page->tableView_didSelectRowAtIndexPath(*page->table(), NSIndexPath::indexPathForRow_inSection(0, 0));
    EXPECT_EQ(page->sections().size(), 1u) << "not before the camera reports it";
    ASSERT_TRUE(arrives([&] { return page->isEnableSoundDetect(); }));
    EXPECT_EQ(texts(*page), (Rows { { L("ipc_sound_detect_switch") }, { L("ipc_sound_sensitivity_high"), L("ipc_sound_sensitivity_low") } }));
    EXPECT_EQ(page->sectionTitles()[1], L("ipc_sound_sensitivity_select"));
    EXPECT_TRUE(page->sections()[1][1]["isSelect"].boolValue()) << "camsim starts low";
    EXPECT_TRUE(indicatorsGone());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "sound_detection"));
    // High is the first row although its value is "1": the rows are matched by position, not by
    // counting up from low.
    tap(*page, 1, 0);
    ASSERT_TRUE(arrives([&] { return page->soundSensitivity() == "1"; }));
    EXPECT_TRUE(page->sections()[1][0]["isSelect"].boolValue());
    EXPECT_EQ(kept("detection", "140"), Value("1"));
    // Choosing a level must leave the switch itself on at the camera.
    EXPECT_EQ(kept("detection", "139"), Value(true));
}

TEST_F(ClassicDetectionPages, ASoundWriteThatTimesOutShowsTheErrorAndTheCamerasState)
{
    auto page = open<JVSoundDetectViewController>();
    ignore({ "139" });
    auto clock = ManualClock::install();
    tap(*page, 0, 0);
    ASSERT_TRUE(publishesAnswered());
    // One second more than the point's own timeout, so the deadline has passed and is not merely
    // reached.
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("139") + 1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(errorShown(L("ipc_dp_save_fail")));
    EXPECT_FALSE(page->isEnableSoundDetect());
    EXPECT_FALSE(page->sections()[0][0]["switch"].boolValue()) << "the switch springs back";
}

TEST_F(ClassicDetectionPages, TheMotionPageOffersTheSchemasLevelsAndKeepsWhatTheCameraTakes)
{
    auto page = open<JVMoveAlarmViewController>(false);
    // The third and fourth levels carry the same label, so the text cannot tell them apart. By
    // position, row 2 writes "2" and row 3 writes "3".
    EXPECT_EQ(texts(*page),
        (Rows { { L("ipc_motion_switch") }, { L("ipc_motion_mode_allday"), L("ipc_motion_mode_schedule") + "=00:00 - 23:59" },
            { L("ipc_motion_sensitivity_low"), L("ipc_motion_sensitivity_mid"), L("ipc_motion_sensitivity_high"),
                L("ipc_motion_sensitivity_high") },
            { "1" + L("ipc_motion_time_unit_mins"), "3" + L("ipc_motion_time_unit_mins"), "5" + L("ipc_motion_time_unit_mins") } }));
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "motion_alarm"));
    // High ("2") is kept.
    tap(*page, 2, 2);
    ASSERT_TRUE(arrives([&] { return page->movementMonitorMode() == "2"; }));
    EXPECT_EQ(kept("detection", "106"), Value("2"));
    // "3" is offered by the product but refused by the camera: it reports "2" again.
    tap(*page, 2, 3);
    // The mode is already "2" before this tap, so comparing it alone would succeed at once.
    // Waiting for no pending write makes sure the refusal has been dealt with.
    ASSERT_TRUE(arrives([&] { return dp->pendingCount() == 0 && page->movementMonitorMode() == "2"; }));
    // With two rows labelled high, the selection mark is what shows that the page went back to row
    // 2.
    EXPECT_TRUE(page->sections()[2][2]["isSelect"].boolValue());
    EXPECT_FALSE(page->sections()[2][3]["isSelect"].boolValue());
    // The interval.
    tap(*page, 3, 2);
    ASSERT_TRUE(arrives([&] { return page->alarmInterval() == "5"; }));
    EXPECT_EQ(kept("detection", "133"), Value("5"));
    // Off: only the switch stays, once the camera reports it.
    tap(*page, 0, 0);
    ASSERT_TRUE(arrives([&] { return !page->isMovementMonitorEnable(); }));
    EXPECT_EQ(texts(*page), (Rows { { L("ipc_motion_switch") } }));
    EXPECT_EQ(kept("detection", "134"), Value(false));
}

TEST_F(ClassicDetectionPages, TheScheduleIsCheckedThenWrittenAsTwoPointsAndThePageCloses)
{
    // 22:00 to 06:00 runs over midnight, so the start lies after the stop and the page has to
    // refuse it.
    auto schedule = scheduleWith("22:00", "06:00");
    ASSERT_TRUE(schedule);
    EXPECT_EQ(texts(*schedule), (Rows { { L("ipc_motion_mode_schedule_on") + "=22:00" }, { L("ipc_motion_mode_schedule_off") + "=06:00" } }));
    schedule->saveAction();
    EXPECT_TRUE(errorShown(L("ipc_motion_time_order_wrong")));
    // No pending write shows that the order was checked before either point was sent.
    EXPECT_EQ(dp->pendingCount(), 0u);
    // Clears the refusal's alert before the same page is used for the second attempt.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    NSRunLoop::runUntilIdle();
    // A valid one is handed to the motion page, which writes both points.
    tap(*schedule, 0, 0);
    schedule->openPicker()->picker()->setDate(JVDatePickerView::todayAt(8, 30));
    schedule->openPicker()->confirmAction();
    tap(*schedule, 1, 0);
    schedule->openPicker()->picker()->setDate(JVDatePickerView::todayAt(18, 0));
    schedule->openPicker()->confirmAction();
    schedule->saveAction();
    ASSERT_TRUE(arrives([&] { return top<JVMoveAlarmViewController>() != nullptr; }));
    auto alarm = top<JVMoveAlarmViewController>();
    EXPECT_TRUE(alarm->enableMotionTimer());
    EXPECT_EQ(alarm->motionDetectTimer(), "08:30|18:00");
    // Point 114 holds the times joined by a bar and point 135 says whether they apply. The row
    // shows the same times with a dash.
    EXPECT_EQ(kept("detection", "114"), Value("08:30|18:00"));
    EXPECT_EQ(kept("detection", "135"), Value(true));
    EXPECT_EQ(alarm->sections()[1][1]["subTitle"], Value("08:30 - 18:00"));
}

TEST_F(ClassicDetectionPages, ASchedulePointThatTimesOutPutsTheScheduleSwitchBack)
{
    // Point 135 still gets its answer, which leaves the save half done: the schedule is switched
    // on while its times never arrive.
    ignore({ "114" });
    // A stop one minute after the start is enough to pass the order check.
    auto schedule = scheduleWith("08:00", "08:01");
    ASSERT_TRUE(schedule);
    // Index 0 is the root and index 1 the motion page beneath the schedule page. It does the
    // writing, so it is watched from here while it is covered.
    auto alarm = std::dynamic_pointer_cast<JVMoveAlarmViewController>(nav->viewControllers()[1]);
    ASSERT_TRUE(alarm);
    auto clock = ManualClock::install();
    schedule->saveAction();
    // The switch's report comes from camsim: wait for it with the clock held.
    ASSERT_TRUE(arrives([&] { return alarm->enableMotionTimer(); }));
    ASSERT_TRUE(publishesAnswered());
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("114") + 1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(errorShown(L("ipc_dp_save_fail")));
    // Undoing the switch is a write of its own that camsim has to report, so this needs another
    // wait after the timeout.
    ASSERT_TRUE(arrives([&] { return !alarm->enableMotionTimer(); })) << "the switch goes back and the page follows";
    EXPECT_EQ(kept("detection", "135"), Value(false));
    EXPECT_EQ(kept("detection", "114"), Value("00:00|23:59"));
    EXPECT_EQ(top<JVSetAlarmTimeViewController>(), schedule) << "the schedule page stays for another try";
}

TEST_F(ClassicDetectionPages, TheAllDayCheckBoxWritesTheSwitchAndTheScheduleBoxUsesTheKeptSchedule)
{
    // Detection follows the schedule when the page opens: the rows are check boxes.
    bool done = false;
    // Written through the manager, not the page, so the page finds the switch on when it opens.
    // The error handler does nothing: a failed write leaves done false and the next assertion
    // fails.
    dp->setValue_forDP(Value(true), "135", [&](const Value&) { done = true; }, [](const NSError&) { });
    ASSERT_TRUE(arrives([&] { return done; }));
    auto page = open<JVMoveAlarmViewController>(false);
    ASSERT_TRUE(page->enableMotionTimer());
    EXPECT_TRUE(std::dynamic_pointer_cast<PPSSettingCell>(
        page->tableView_cellForRowAtIndexPath(*page->table(), NSIndexPath::indexPathForRow_inSection(1, 1))));
    // The check box is hit through its icon, a different entry point from the row tap used
    // elsewhere. This is row 0 of section 1, all day.
    page->didSelectIconImageView(NSIndexPath::indexPathForRow_inSection(0, 1));
    ASSERT_TRUE(arrives([&] { return !page->enableMotionTimer(); }));
    EXPECT_EQ(kept("detection", "135"), Value(false));
    page->didSelectIconImageView(NSIndexPath::indexPathForRow_inSection(1, 1));
    ASSERT_TRUE(arrives([&] { return page->enableMotionTimer(); })) << "a kept schedule is switched on without the schedule page";
    // The motion page is still on top, so no schedule page was pushed.
    EXPECT_EQ(top<JVMoveAlarmViewController>(), page);
}

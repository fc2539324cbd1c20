// The classic settings list against camsim over mosquitto: the setting
// manager hands it out for a classic camera, its rows show the camera's
// record (owned and shared, with reference pictures), the PIR and tracking
// sheets write a point that counts once camsim reports it, a camera that
// ignores the point times out on the manual clock with the error shown and
// the list unchanged, restart leaves the settings once reported, a second
// tap before the main queue turns is dropped, and a name too long is
// refused before anything is sent.

#include <gtest/gtest.h>

#include "features/camera/classicsettings/JVCameraSettingViewController.h"
#include "features/camera/classicsettings/JVSoundDetectViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraDetailViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDate.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/features/camera/classicsettings/ClassicSettingsWorld.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/core/alert/JVAlertViewTextField.h"

namespace {

using namespace classicsettingsworld;
using Rows = std::vector<std::vector<std::string>>;

// The tests look at a setting from two sides: itemTitled gives the row as the page holds it, kept
// gives the point's value as the camera holds it. A row that changed without the camera, or the
// other way round, shows up as a difference between the two.
class ClassicSettingsList : public ClassicSettingsWorld {
protected:
    std::shared_ptr<JVCameraSettingViewController> openList()
    {
        auto page = open<JVCameraSettingViewController>();
        // The firmware question goes to a cloud this world has not: wait for its answer.
        EXPECT_TRUE(arrives([] { return JarvoApi::callsInFlight() == 0; }));
        // The progress indicators must be gone as well, or they would be in the reference pictures
        // taken right after opening.
        EXPECT_TRUE(indicatorsGone());
        return page;
    }
    // Taps a row by its title, so the tests do not depend on where a row stands. Afterwards the
    // main queue has turned, which also lifts the page's guard against a second tap.
    void tapRow(JVCameraSettingViewController& page, const std::string& title)
    {
        Value item = itemTitled(page, title);
        // A failed ASSERT leaves only this helper, not the test that called it; the title in the
        // message tells which row was missing.
        ASSERT_FALSE(item.isNil()) << title;
        for (std::size_t s = 0; s < page.sections().size(); ++s)
            for (std::size_t r = 0; r < page.sections()[s].size(); ++r)
                if (page.sections()[s][r]["title"] == item["title"]) {
                    page.tableView_didSelectRowAtIndexPath(*page.table(), NSIndexPath::indexPathForRow_inSection(long(r), long(s)));
                    NSRunLoop::runUntilIdle();
                    // Leaving at the first match also keeps the loops from walking on through
                    // sections that the tap may have rebuilt.
                    return;
                }
    }
};

} // namespace

TEST_F(ClassicSettingsList, TheSettingManagerHandsOutTheClassicListAndItsMotionPage)
{
    auto manager = JarvoSmartCameraSettingManager::makeWithCachePath((broker.dir.path() / "panel-config").string());
    // The panel version has to be on record before a page is asked for: with 0 the manager hands
    // out the classic pages. The cache lies in the broker's own directory, apart from that of
    // other tests.
    manager->setConfig_forDeivce(Value::dict({ { "settingPanelVersion", 0 } }), kCamera);
    auto page = manager->settingViewControllerWithDeviceId(kCamera);
    ASSERT_TRUE(page) << page.error().localizedDescription();
    EXPECT_TRUE(std::dynamic_pointer_cast<JVCameraSettingViewController>(*page));
    auto alarm = manager->alarmSettingViewControllerWithDeviceId(kCamera);
    ASSERT_TRUE(alarm) << alarm.error().localizedDescription();
    // Compared by class name, so this test needs no more of the motion page than its base class.
    EXPECT_EQ(std::string((*alarm)->className()), "JVMoveAlarmViewController");
}

TEST_F(ClassicSettingsList, AnOwnedCameraShowsItsRowsFromItsRecord)
{
    auto page = openList();
    // A row with a value reads "title=value", one without is its title alone. The whole nested
    // list is compared, so a missing, extra or moved row fails too.
    EXPECT_EQ(texts(*page),
        (Rows { { L("rename_device") + "=Back door bell", L("menu_title_share"), L("jv_equipment_information") },
            { L("ipc_electric_title"), L("ipc_basic_feature_list"), L("ipc_pir_switch") + "=" + L("ipc_settings_status_low"),
                L("ipc_sound_detect_settings") + "=" + L("ipc_settings_status_off"),
                L("ipc_motion_settings") + "=" + L("ipc_settings_status_mid"),
                L("ipc_motion_tracking_settings") + "=" + L("ipc_settings_status_off"), L("ipc_setting_chime"),
                L("ipc_sdcard_settings"), L("ipc_settings_ring") },
            { L("help_and_feedback"), L("firmware_info") }, { L("cancel_connect"), L("ipc_restart_device") } }));
    // Taken only after openList has waited for the calls and the indicators, so the picture holds
    // the finished rows.
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "list_owned"));
    // The list turns with the phone, but not upside down.
    EXPECT_EQ(page->supportedInterfaceOrientations(),
        unsigned(UIInterfaceOrientationMaskPortrait | UIInterfaceOrientationMaskLandscapeLeft | UIInterfaceOrientationMaskLandscapeRight));
}

TEST_F(ClassicSettingsList, ASharedCameraShowsTheShortListAndGivesTheShareBack)
{
    model()->setIsShare(true);
    auto page = openList();
    EXPECT_EQ(texts(*page), (Rows { { L("ipc_basic_feature_list") }, { L("jv_equipment_information"), L("help_and_feedback") },
                                { L("jv_share_delete") } }));
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "list_shared"));
    // The record is changed under the open page, and initData builds the rows from it again.
    // Offline the basic settings' section goes altogether, leaving two sections and not an empty
    // one in front.
    model()->setIsOnline(false);
    page->initData();
    EXPECT_EQ(texts(*page), (Rows { { L("jv_equipment_information"), L("help_and_feedback") }, { L("jv_share_delete") } }));
}

TEST_F(ClassicSettingsList, ThePIRSheetWritesTheLevelAndTheRowShowsWhatTheCameraKept)
{
    auto page = openList();
    tapRow(*page, L("ipc_pir_switch"));
    // High is the sheet's fourth answer and is written as "3", one less than its place, which is
    // what the camera must hold below.
    ASSERT_TRUE(tapAlertButton(L("ipc_settings_status_high")));
    // The row is waited for because it changes once the camera has reported the point, not when
    // the button is tapped.
    ASSERT_TRUE(arrives([&] { return itemTitled(*page, L("ipc_pir_switch"))["subTitle"] == Value(L("ipc_settings_status_high")); }));
    EXPECT_EQ(kept("classic", "152"), Value("3"));
    // Cancel sends nothing.
    tapRow(*page, L("ipc_pir_switch"));
    ASSERT_TRUE(tapAlertButton(L("cancel")));
    // Read straight after the cancel, without waiting: a write sent by it would still be counted
    // as pending here.
    EXPECT_EQ(dp->pendingCount(), 0u);
}

TEST_F(ClassicSettingsList, MotionTrackingIsWrittenAndTheListReadsItBack)
{
    auto page = openList();
    tapRow(*page, L("ipc_motion_tracking_settings"));
    ASSERT_TRUE(tapAlertButton(L("ipc_settings_status_on")));
    ASSERT_TRUE(arrives([&] {
        return itemTitled(*page, L("ipc_motion_tracking_settings"))["subTitle"] == Value(L("ipc_settings_status_on"));
    }));
    // This point is kept as a boolean, where the PIR level is kept as text.
    EXPECT_EQ(kept("classic", "161"), Value(true));
}

TEST_F(ClassicSettingsList, ACameraThatNeverAnswersTimesOutWithTheErrorAndTheListUnchanged)
{
    auto page = openList();
    // Told to the camera before the tap, so the write goes out as usual and only the report stays
    // away. Ignoring it later could let the report through first.
    ignore({ "152" });
    // Installed only once the list is open. From here time passes only when the test moves the
    // clock, so the time-out needs no real waiting.
    auto clock = ManualClock::install();
    tapRow(*page, L("ipc_pir_switch"));
    // The sheet comes in on the manual clock.
    ASSERT_TRUE(arrives([&] {
        // Each try moves the clock a tenth of a second to let the sheet come in. The last line of
        // the condition is also the tap, so the clock stops moving once the answer is given.
        clock->advance(0.1);
        NSRunLoop::runUntilIdle();
        return bool(UITestDriver::tapViewWithText(L("ipc_settings_status_off")));
    }));
    // Comes before the clock jumps, so that the time-out runs out on a write that has really gone
    // out.
    ASSERT_TRUE(publishesAnswered());
    // One second beyond the time this point is given, asked from the manager so that the test
    // follows if that time changes.
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("152") + 1);
    NSRunLoop::runUntilIdle();
    // The time-out's own work has run by now; one more second lets through whatever that work put
    // on the clock.
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(errorShown(L("ipc_dp_save_fail")));
    // Off was chosen, which would have been "0". The row must still say low and the camera must
    // still hold "1".
    EXPECT_EQ(itemTitled(*page, L("ipc_pir_switch"))["subTitle"], Value(L("ipc_settings_status_low")));
    EXPECT_EQ(kept("classic", "152"), Value("1"));
}

TEST_F(ClassicSettingsList, RestartLeavesTheSettingsOnceTheCameraReportsIt)
{
    auto page = openList();
    tapRow(*page, L("ipc_restart_device"));
    // Cancel first: no restart is sent. The page asks the camera again as
    // it comes back into view, and on a busy machine that may not be
    // answered yet.
    ASSERT_TRUE(tapAlertButton(L("cancel")));
    ASSERT_TRUE(arrives([&] { return dp->pendingCount() == 0; }));
    // Compared with "not true" and not with false, so a point that was never written and holds no
    // value passes as well.
    EXPECT_NE(kept("classic", "162"), Value(true));
    // Past the tap guard.
    NSRunLoop::runUntilIdle();
    tapRow(*page, L("ipc_restart_device"));
    ASSERT_TRUE(tapAlertButton(L("Confirm")));
    // Confirming is not what closes the settings: the page waits for the camera's report, so the
    // stack shrinks some time after the tap. One controller left means the list is gone, too.
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().size() == 1; }));
    EXPECT_EQ(kept("classic", "162"), Value(true));
}

TEST_F(ClassicSettingsList, DeviceInformationOpensThisCamerasDetailPage)
{
    auto page = openList();
    tapRow(*page, L("jv_equipment_information"));
    auto detail = top<JarvoSmartCameraDetailViewController>();
    ASSERT_TRUE(detail) << "the camera's detail page";
    // The right page for the wrong camera would pass the check above, so its id is compared as
    // well.
    EXPECT_EQ(detail->devId(), kCamera);
}

TEST_F(ClassicSettingsList, ASecondTapBeforeTheMainQueueTurnsIsDropped)
{
    auto page = openList();
    // Taps by place and not through tapRow, because tapRow turns the main queue after each tap and
    // would lift the guard this test is about. The next line makes sure that row 3 of section 1 is
    // still the sound row.
    auto sound = NSIndexPath::indexPathForRow_inSection(3, 1);
    ASSERT_EQ(page->sections()[1][3]["action"], Value("gotoSoundDetect"));
    page->tableView_didSelectRowAtIndexPath(*page->table(), sound);
    // The guard belongs to the class and not to one page, so while it is set it holds for every
    // list in the process.
    EXPECT_TRUE(JVCameraSettingViewController::tapGuardSet());
    page->tableView_didSelectRowAtIndexPath(*page->table(), sound);
    // Three are the root, the list and the sound page. A second tap let through would make four.
    EXPECT_EQ(nav->viewControllers().size(), 3u) << "one sound page";
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(JVCameraSettingViewController::tapGuardSet());
    ASSERT_TRUE(top<JVSoundDetectViewController>());
    // Both pages must hold the very same manager object, so a point written on the sound page is
    // known to the list.
    EXPECT_EQ(top<JVSoundDetectViewController>()->dpManager(), page->dpManager()) << "the list's DP manager is shared";
}

TEST_F(ClassicSettingsList, ANameOfFiftyOneCharactersIsRefusedBeforeAnythingIsSent)
{
    auto page = openList();
    tapRow(*page, L("rename_device"));
    std::shared_ptr<JVAlertViewTextField> field;
    // The name also stands in the list's own row, so finding the text is not enough: the cast
    // accepts only the alert's field. The window check makes sure that an alert is up at all.
    for (auto& w : UIWindow::windows())
        if (w->isKindOfClass(JVAlertViewWindow::kClassName) && !w->isHidden())
            if (auto found = std::dynamic_pointer_cast<JVAlertViewTextField>(UITestDriver::findViewWithText("Back door bell")))
                field = found;
    ASSERT_TRUE(field) << "the field holds the name";
    // One unit above the limit of 50, the smallest length that is refused.
    field->setText(std::string(51, 'n'));
    ASSERT_TRUE(tapAlertButton(L("save")));
    EXPECT_TRUE(errorShown(L("jv_modify_device_name_length_limit")));
    EXPECT_EQ(model()->name(), "Back door bell");
    // Read right after the refusal: no rename call may have been started, and the record above
    // must still carry the old name.
    EXPECT_EQ(JarvoApi::callsInFlight(), 0u);
}

// The row-model settings page restarts the same camera: point 162 reaches
// camsim once confirmed, and the user leaves the settings.
TEST_F(ClassicSettingsList, TheRowModelSettingsRestartTheCameraAndLeave)
{
    // A page of another class on the same camera, so the restart point is tested from both
    // settings. restartDevice is called directly, which leaves this page's rows and their taps out
    // of the test.
    auto page = open<JarvoSmartCameraSettingViewController>();
    EXPECT_TRUE(arrives([] { return JarvoApi::callsInFlight() == 0; }));
    page->restartDevice();
    ASSERT_TRUE(tapAlertButton(L("cancel")));
    // Opening the page, or coming back to it, may have left questions to the camera unanswered.
    // They are waited out, so the checks below see a camera with nothing on its way.
    ASSERT_TRUE(arrives([&] { return dp->pendingCount() == 0; }));
    EXPECT_NE(kept("classic", "162"), Value(true)) << "cancelled: nothing was sent";
    EXPECT_EQ(nav->viewControllers().back(), page);
    // Asking again after a cancel must bring up the question afresh; the first answer may not be
    // remembered.
    page->restartDevice();
    ASSERT_TRUE(tapAlertButton(L("Confirm")));
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().size() == 1; })) << "the settings are left";
    EXPECT_EQ(kept("classic", "162"), Value(true));
}

// The live page's cruise tab against camsim and the local cloud, where a
// write can fail: a camera deaf to a point lets its write time out. The
// switches snap back and say so, the mode sheet refuses a memory-point
// cruise without two points, a cruise turned on stays on when it cannot
// be made panoramic, and the time sheet sends the window and the mode
// together and names each that failed.

#include "features/camera/live/cruise/JVCameraCruiseSettingViewController.h"
#include "features/camera/live/cruise/JVCameraCruiseSheets.h"
#include "features/camera/live/cruise/JVCameraCruiseWindow.h"
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/camera/live/CameraLivePageWorld.h"
#include "tests/support/AppResources.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewWindowObserver.h"

namespace {

class CameraCruiseSettingsWorldTest : public CameraLivePageWorld {
protected:
    void TearDown() override
    {
        cruise.reset();
        CameraLivePageWorld::TearDown();
    }
    // The live page on its cruise tab.
    void openCruiseTab()
    {
        ASSERT_NO_FATAL_FAILURE(openLive());
        ASSERT_TRUE(UITestDriver::tapViewWithText("Cruise"));
        settle();
        cruise = page->cruiseSetting();
        ASSERT_TRUE(cruise);
        dp = page->presenter()->dpManager();
    }
    // Writes a point as another phone would, and waits for the camera's report.
    void put(const char* point, const Value& value)
    {
        std::optional<Value> written;
        std::optional<NSError> failed;
        dp->setValue_forDP(value, point, [&](const Value& v) { written = v; }, [&](const NSError& e) { failed = e; });
        ASSERT_TRUE(waitFor([&] { return written.has_value() || failed.has_value(); }));
        ASSERT_FALSE(failed) << point << ": " << failed->localizedDescription();
        settle();
    }
    void deafTo(Value points) { camsim->control(kCamera, Value::dict({ { "deafPoints", std::move(points) } })); }
    void addPoints(std::size_t count)
    {
        while (ptz()["points"].count() < count) {
            std::optional<std::optional<NSError>> added;
            camsim->control(kCamera, Value::dict({ { "pan", 10 * int(ptz()["points"].count()) }, { "tilt", 0 } }));
            page->presenter()->addFocusPointWithName("Spot " + std::to_string(ptz()["points"].count() + 1),
                [&](const std::optional<NSError>& error) { added = error; });
            ASSERT_TRUE(until([&] { return added.has_value(); }));
            ASSERT_FALSE(*added) << (*added)->description();
        }
    }
    template<class Sheet> std::shared_ptr<Sheet> openSheet(UIView& tile)
    {
        std::shared_ptr<Sheet> sheet;
        EXPECT_TRUE(waitFor([&] { return UITestDriver::tapView(tile).has_value(); }));
        EXPECT_TRUE(waitFor([&] {
            sheet = std::dynamic_pointer_cast<Sheet>(cruise->presentedViewController());
            return sheet && sheet->rows().size() == 2;
        }));
        settleScreens();
        return sheet;
    }
    static bool shows(const std::string& text) { return UITestDriver::findViewWithText(text) != nullptr; }

    std::shared_ptr<JVCameraCruiseSettingViewController> cruise;
    std::shared_ptr<JarvoSmartCameraDPManager> dp;
};

} // namespace

// A switch whose write the camera does not confirm: the HUD goes, the
// switch shows the camera's value again and the failure is said.
TEST_F(CameraCruiseSettingsWorldTest, ASwitchWriteThatFailsSnapsBackAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(openCruiseTab());
    ASSERT_NO_FATAL_FAILURE(holdClock());
    const struct {
        const char* name;
        const char* point;
        std::function<std::shared_ptr<JVCameraSettingCell>()> row;
    } cases[] = {
        { "motion tracking", "161", [&] { return cruise->motionTrackingRow(); } },
        { "cruise", "174", [&] { return cruise->cruiseRow(); } },
    };
    std::string said = jv_localized("ipc_dp_save_fail");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = c.row();
        ASSERT_FALSE(row->isHidden());
        ASSERT_FALSE(dp->valueForDP(c.point).boolValue());
        deafTo(Value::array({ c.point }));
        ASSERT_TRUE(UITestDriver::tapView(*row->switchButton()));
        EXPECT_TRUE(row->switchButton()->isOn()) << "the switch moved under the finger";
        EXPECT_TRUE(JVProgressHUD::HUDForView(cruise->view())) << "the write is awaited";
        ASSERT_NO_FATAL_FAILURE(timeOut(c.point));
        ASSERT_TRUE(held([&] { return shows(said); })) << UITestDriver::viewDump();
        EXPECT_TRUE(held([&] { return JVProgressHUD::HUDForView(cruise->view()) == nullptr; })) << "the HUD goes";
        settle();
        EXPECT_FALSE(row->switchButton()->isOn()) << "back to the camera's value";
        EXPECT_FALSE(dp->valueForDP(c.point).boolValue());
        EXPECT_FALSE(cruise->isMotionTrackingOn());
        EXPECT_FALSE(cruise->isPTZCruiseOn());
        EXPECT_TRUE(cruise->modeCell()->isHidden()) << "no cruise, no tiles";
        deafTo(Value::array());
        closeAlerts();
    }
}

// The mode sheet takes the memory-point row only with two points at least;
// with fewer it says why and keeps panoramic chosen.
TEST_F(CameraCruiseSettingsWorldTest, TheModeSheetRefusesMemoryPointsWithoutTwoPoints)
{
    ASSERT_NO_FATAL_FAILURE(openCruiseTab());
    std::string refusal = jv_localized("ipc_errmsg_cruise_memorypint_limit");
    const struct {
        const char* name;
        std::size_t points;
        bool taken;
    } cases[] = { { "one point", 1, false }, { "two points", 2, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Points change only while the cruise rests.
        if (cruise->isPTZCruiseOn()) {
            ASSERT_NO_FATAL_FAILURE(put("174", Value(false)));
        }
        ASSERT_TRUE(until([&] { return page->presenter()->couldOperateFocusPoint(); }));
        ASSERT_NO_FATAL_FAILURE(addPoints(c.points));
        ASSERT_NO_FATAL_FAILURE(put("174", Value(true)));
        auto sheet = openSheet<JVCameraCruiseModeSettingViewController>(*cruise->modeCell()->cruiseMode());
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(until([&] { return sheet->focusCount() == std::int64_t(c.points); })) << "the sheet's own count";
        ASSERT_EQ(sheet->selectRow(), 0);
        auto memory = sheet->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0));
        ASSERT_TRUE(memory);
        ASSERT_TRUE(UITestDriver::tapView(*memory));
        settle();
        EXPECT_EQ(shows(refusal), !c.taken);
        EXPECT_EQ(sheet->selectRow(), c.taken ? 1 : 0);
        ASSERT_EQ(sheet->rows().size(), 2u);
        EXPECT_EQ(sheet->rows()[0].selected, !c.taken);
        EXPECT_EQ(sheet->rows()[1].selected, c.taken);
        EXPECT_EQ(cruise->presentedViewController(), sheet) << "a tap only chooses";
        ASSERT_TRUE(UITestDriver::tapView(*sheet->cancelButton()));
        ASSERT_TRUE(until([&] { return cruise->presentedViewController() == nullptr; }));
        EXPECT_EQ(dp->valueForDP("175").stringValue(), "0") << "cancel writes nothing";
    }
}

// Turned on in memory-point mode without points, the cruise is made
// panoramic; a camera that does not take that keeps cruising, and the
// failure is said over the page.
TEST_F(CameraCruiseSettingsWorldTest, ACruiseThatCannotGoPanoramicStaysOnAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(openCruiseTab());
    ASSERT_NO_FATAL_FAILURE(put("175", Value("1")));
    ASSERT_EQ(cruise->focusCount(), 0);
    ASSERT_FALSE(cruise->isPTZCruiseOn());
    deafTo(Value::array({ "175" }));
    ASSERT_NO_FATAL_FAILURE(holdClock());
    ASSERT_TRUE(UITestDriver::tapView(*cruise->cruiseRow()->switchButton()));
    ASSERT_TRUE(until([&] { return dp->valueForDP("174").boolValue(); })) << "the cruise is written first";
    // Then the mode, which the camera does not hear.
    ASSERT_NO_FATAL_FAILURE(timeOut("175"));
    std::string said = jv_localized("ipc_dp_save_fail");
    auto toast = [&] {
        auto shown = UITestDriver::findViewWithText(said);
        return shown && shown->isDescendantOfView(cruise->view().get());
    };
    ASSERT_TRUE(held(toast)) << "said over the page " << UITestDriver::viewDump();
    EXPECT_TRUE(held([&] { return JVProgressHUD::HUDForView(cruise->view()) == nullptr; })) << "the HUD goes";
    settle();
    EXPECT_TRUE(cruise->isPTZCruiseOn()) << "the cruise stays on";
    EXPECT_TRUE(dp->valueForDP("174").boolValue());
    EXPECT_TRUE(cruise->cruiseRow()->switchButton()->isOn());
    EXPECT_EQ(dp->valueForDP("175").stringValue(), "1");
    EXPECT_FALSE(cruise->modeCell()->isHidden());
    EXPECT_EQ(cruise->modeCell()->cruiseMode()->subTextLabel()->text(), jv_localized("ipc_cruse_mode_memory"));
    deafTo(Value::array());
}

// The time sheet sends the window and the mode without waiting for the
// window's answer: a window the camera does not take still leaves the
// mode written, each failure is named, and the sheet closes once both
// have answered.
TEST_F(CameraCruiseSettingsWorldTest, TheTimeSheetWritesTheModeBesideAFailedWindowAndNamesEachFailure)
{
    ASSERT_NO_FATAL_FAILURE(openCruiseTab());
    ASSERT_NO_FATAL_FAILURE(put("174", Value(true)));
    JVCameraCruiseWindow before { "08:00", "18:30" };
    ASSERT_NO_FATAL_FAILURE(put("177", Value(before.dpText())));
    ASSERT_NO_FATAL_FAILURE(put("176", Value("0")));
    ASSERT_NO_FATAL_FAILURE(holdClock());
    std::string save = jv_localized("ipc_dp_save_fail");
    std::string windowFailed = jv_localized("ipc_cruise_time_window") + ": " + save;
    std::string modeFailed = jv_localized("ipc_cruise_time_mode_settings") + ": " + save;
    const struct {
        const char* name;
        Value deaf;
        std::int64_t mode; // 176 once the sheet has closed
    } cases[] = {
        { "the window fails", Value::array({ "177" }), 1 },
        { "both fail", Value::array({ "177", "176" }), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = openSheet<JVCameraCruiseTimeModeSettingViewController>(*cruise->modeCell()->cruiseTimeMode());
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("ipc_cruise_time_mode_schedule")));
        settle();
        sheet->timePicker()->setBeginTime_endTime("22:00", "06:00");
        deafTo(c.deaf);
        ASSERT_TRUE(UITestDriver::tapView(*sheet->confirmButton()));
        if (c.mode == 1) {
            ASSERT_TRUE(until([&] { return JVCameraCruiseTimeMode::fromDPValue(dp->valueForDP("176")) == 1; }))
                << "the mode goes beside the window";
            EXPECT_EQ(cruise->presentedViewController(), sheet) << "the window has not answered yet";
        }
        ASSERT_NO_FATAL_FAILURE(timeOut("177", c.deaf.count()));
        ASSERT_TRUE(held([&] { return cruise->presentedViewController() == nullptr; })) << "closed once both answered";
        // Each failure is its own notice, the later one on top.
        std::vector<std::string> notices { windowFailed };
        if (c.deaf.count() == 2)
            notices.insert(notices.begin(), modeFailed);
        for (const auto& notice : notices) {
            ASSERT_TRUE(held([&] { return shows(notice); })) << notice << "\n" << UITestDriver::viewDump();
            // The notice takes touches once it has sprung into place.
            ASSERT_TRUE(held([&] { return UITestDriver::tapViewWithAccessibilityIdentifier("alert_0").has_value(); }));
            ASSERT_TRUE(held([&] { return !shows(notice); })) << notice;
        }
        settle();
        EXPECT_FALSE(shows(modeFailed)) << "only what failed is said";
        EXPECT_EQ(JVCameraCruiseTimeMode::fromDPValue(dp->valueForDP("176")), c.mode);
        EXPECT_EQ(JVCameraCruiseWindow::fromDPValue(dp->valueForDP("177")), before) << "the window is as the camera holds it";
        deafTo(Value::array());
        closeAlerts();
        ASSERT_NO_FATAL_FAILURE(put("176", Value("0")));
    }
}

// The basic and power pages through mosquitto with camsim as the camera:
// the basic functions' rows by the points the camera holds, a switch that
// lands when camsim reports it, the anti-flicker option written, the talk
// mode kept as a preference, the battery unlock written at the tap, a
// shared camera offering only the talk mode; the battery
// texts as a table, and the low-battery level picked on the wheel within
// the schema's range and written on confirm; a camera with every basic
// point: the flip mode first, its current choice not written again, and
// the calibration asked first.

#include <gtest/gtest.h>

#include "features/camera/settings/JarvoSmartCameraTableViewCell.h"
#include "features/camera/settings/pages/JarvoSmartCameraAlertPickerView.h"
#include "platform/foundation/Dispatch.h"
#include "features/camera/settings/pages/JarvoSmartCameraBasicSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraElectricitySettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/support/AppResources.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/support/ReferenceImage.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "tests/features/camera/settings/pages/CameraSettingBrokerWorld.h"
#include "tests/features/camera/settings/pages/PickerSlideChecks.h"
#include "tests/features/camera/settings/SettingsToastChecks.h"

namespace {

using namespace camerasettingworld;

// Runs the basic and power pages against a simulated camera whose points come from two overridable
// methods: extraSchema says which points exist, extraPoints gives their starting values. A test
// opens a page, triggers a row and then waits with arrives, because a written point shows its new
// value once the camera's report has come back through dp. Checks made straight after an action,
// with no wait, look at what is still pending. The talk mode is the exception: it lives in the
// shared camera service, so SetUp puts it back. Later fixtures derive from this one and change its
// points.
class CameraBasicPowerPages : public CameraSettingBrokerWorld {
protected:
    // The ids here are numbers, while extraPoints and the reads through dp use the same ids as
    // strings. Enum ranges hold strings, so an enum point is written as "2", not 2.
    Value extraSchema() override
    {
        Value schema = Value::array();
        auto point = [&](int id, const char* code, Value property) { addSchemaPoint(schema, id, code, std::move(property)); };
        // The pairs in the braces must all deduce to one type, here int and const char*, or the
        // loop over the list does not compile.
        for (auto [id, code] : { std::pair { 101, "basic_indicator" }, std::pair { 103, "basic_flip" }, std::pair { 104, "basic_osd" },
                 std::pair { 153, "battery_lock" } })
            point(id, code, Value::dict({ { "type", "bool" } }));
        point(188, "basic_anti_flicker", Value::dict({ { "type", "enum" }, { "range", Value::array({ "0", "1", "2" }) } }));
        point(145, "wireless_electricity", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 100 } }));
        point(146, "wireless_powermode", Value::dict({ { "type", "enum" }, { "range", Value::array({ "0", "1" }) } }));
        // The minimum sets the wheel's offset: row 0 stands for 10, so row n stands for 10 + n.
        point(147, "wireless_lowpower", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 50 } }));
        return schema;
    }
    // Tests count on these values: the switches they turn on start false, the battery's 47 is
    // shown as 50%, and the alarm level 20 puts the wheel on row 10.
    Value extraPoints() override
    {
        return Value::dict({ { "101", true }, { "103", false }, { "104", true }, { "153", false }, { "188", "1" }, { "145", 47 },
            { "146", "0" }, { "147", 20 } });
    }
    void SetUp() override
    {
        // The talk mode belongs to a service shared across tests, and the first test leaves it at
        // 2. Without this reset a later test that expects "One way", which is mode 0, could find
        // "Both ways".
        CameraSettingBrokerWorld::SetUp();
        JarvoSmartCameraService::sharedService().setAudioMode_forCamera(0, kCamera);
    }
    // The camera's value of a point as its last report gave it.
    Value reported(const char* point) { return dp->valueForDP(point); }
};

} // namespace

TEST_F(CameraBasicPowerPages, TheBasicRowsFollowThePointsAndTheirWritesLandOnTheCamera)
{
    // Built by hand instead of through open, because the talk-mode flag has to be set before the
    // push builds the rows.
    auto page = std::make_shared<JarvoSmartCameraBasicSettingViewController>();
    page->setDevId(kCamera);
    page->setDpManager(dp);
    page->setCouldChangeAudioMode(true);
    nav->pushViewController(page, false);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "basic_page"));
    // A row reads as its title, with "=" and the right-hand text when it has one, so switch rows
    // show the title alone.
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Status light", "Flip picture", "Time watermark", "Talk mode=One way",
                                "Anti-flicker=50 Hz", "Unlock the battery" }));

    // The list hands out rows by their base type, and the switch state is only on the switch
    // model. The assertion stops the test before a failed cast is dereferenced.
    auto flip = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row(*page, "Flip picture"));
    ASSERT_TRUE(flip);
    // The point starts false, so a single toggle asks for true. The model's switchOn is then
    // awaited, not read at once, since it follows the report.
    flip->switchValuedChanged(nullptr);
    ASSERT_TRUE(arrives([&] { return flip->switchOn; })) << "on once camsim reports it";
    EXPECT_EQ(reported("103"), Value(true));

    row(*page, "Anti-flicker")->performAction();
    ASSERT_TRUE(arrives([&] { return top<JarvoSmartSelectorViewController>() != nullptr; }));
    auto selector = top<JarvoSmartSelectorViewController>();
    EXPECT_EQ(selector->optionArray(), (std::vector<std::string> { "Off", "50 Hz", "60 Hz" }));
    // The option's position is its place in the schema range: row 2 is "60 Hz" and writes the
    // third range value, "2".
    selector->selectionAction(*selector->datas().front()->rowModels[2]);
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().back() == page; }));
    EXPECT_EQ(row(*page, "Anti-flicker")->rightText(), "60 Hz");
    EXPECT_EQ(reported("188"), Value("2"));

    // The talk mode is the camera's preference, not a point.
    row(*page, "Talk mode")->performAction();
    ASSERT_TRUE(arrives([&] { return top<JarvoSmartTalkModeSelectorViewController>() != nullptr; }));
    NSRunLoop::runUntilIdle();
    // The page says what the modes mean, and each mode's tip stands under it.
    for (const char* shown : { "How you and the camera take turns to speak", "One way", "Press to talk, release to listen",
             "Both ways", "Talk and listen at once" })
        EXPECT_TRUE(UITestDriver::findViewWithText(shown)) << shown;
    auto header = top<JarvoSmartTalkModeSelectorViewController>()->tableView()->tableHeaderView();
    ASSERT_TRUE(header);
    EXPECT_LE(header->frame().size.height, 3 * 17 + 20) << "three lines at most, and 20 points";
    auto talkModes = top<JarvoSmartSelectorViewController>();
    talkModes->selectionAction(*talkModes->datas().front()->rowModels[1]);
    // The preference needs no wait, as no camera report is involved. Its number is not the row's
    // position: row 1, "Both ways", is stored as 2.
    EXPECT_EQ(JarvoSmartCameraService::sharedService().audioModeForCamera(kCamera), 2);
    EXPECT_EQ(row(*page, "Talk mode")->rightText(), "Both ways");
}

TEST_F(CameraBasicPowerPages, UnlockingTheBatteryWritesAtOnceAndSaysSo)
{
    auto page = open<JarvoSmartCameraBasicSettingViewController>();
    // A precondition: if the point already read true, the wait below would pass without any write.
    ASSERT_EQ(reported("153"), Value(false));
    row(*page, "Unlock the battery")->performAction();
    // Read before the run loop turns again, so the write is still unanswered and is counted as
    // pending.
    EXPECT_EQ(dp->pendingCount(), 1u) << "the tap itself writes";
    ASSERT_TRUE(arrives([&] { return jv_bool(dp->valueForDP("153")); }));
    EXPECT_EQ(reported("153"), Value(true));
    EXPECT_FALSE(UITestDriver::findViewWithText("Unlock the battery so it can be taken out?")) << "no question first";
    EXPECT_TRUE(arrives([&] { return UITestDriver::findViewWithText(jv_localized("success")) != nullptr; }));
}

TEST_F(CameraBasicPowerPages, ASwitchTheCameraNeverTakesSaysSoAndShowsItsOldPosition)
{
    auto page = open<JarvoSmartCameraBasicSettingViewController>();
    auto light = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row(*page, "Status light"));
    ASSERT_TRUE(light);
    ASSERT_TRUE(light->switchOn);
    // The cell is looked up anew at each use, since a table reload may put another cell on screen
    // and a kept pointer would then show a stale switch. Row 0 of section 0 is the status light,
    // first in the list.
    auto cell = [&] {
        auto shown = page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0));
        return std::dynamic_pointer_cast<JarvoSmartCameraTableViewCell>(shown);
    };
    ASSERT_TRUE(cell());
    // The finger turns the switch off; the camera hears nothing.
    camsim->control(kCamera, Value::dict({ { "ignorePoints", Value::array({ "101" }) } }));
    auto clock = ManualClock::install();
    // As in UIKit, setOn moves the switch without sending an event, so ValueChanged is sent by
    // hand to stand for the finger.
    cell()->switchButton()->setOn(false, false);
    cell()->switchButton()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_TRUE(publishesAnswered());
    EXPECT_EQ(dp->pendingCount(), 1u);
    // One second past the point's own timeout makes the pending write fail without real waiting.
    // The idle run after it lets the failure's callbacks show the toast and restore the switch.
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("101") + 1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(settingstoast::saidByToast(page->view(), "The camera did not take the setting")) << UITestDriver::viewDump(false);
    EXPECT_TRUE(light->switchOn);
    ASSERT_TRUE(cell());
    EXPECT_TRUE(cell()->switchButton()->isOn()) << "the switch is back where the camera left it";
    clock->advance(3);
}

TEST_F(CameraBasicPowerPages, ASharedCameraOffersOnlyTheTalkMode)
{
    // Set before the page opens, so that the rows are built with the flag on. The camera still
    // holds all its points, yet the six rows of the first test shrink to one.
    JarvoSmartDevice::deviceWithDeviceId(kCamera)->deviceModel()->setIsShare(true);
    auto page = open<JarvoSmartCameraBasicSettingViewController>();
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Talk mode=One way" }));
}

TEST(CameraBatteryText, LevelsRoundToTheNearestTenAndAnEmptyBatteryReadsChargingOnlyOnTheCable)
{
    // This test has no fixture, so it loads the app's texts itself. It must do so before the table
    // below is built, because two of the cases call jv_localized.
    testsupport::ScopedAppTexts texts;
    struct Case {
        std::int64_t level;
        const char* mode;
        std::string text;
    };
    // At 0 or below the power mode decides: "1" reads as charging, anything else as 0%. From 1 to
    // 5 the text is 5%, so a nearly empty battery never shows 0%. Above that the level goes to the
    // nearest ten with the half going down, so 15 gives 10% and 16 gives 20%, and 130 is held at
    // 100%.
    for (const auto& c : std::vector<Case> { { 0, "0", "0%" }, { -3, "0", "0%" }, { 0, "", "0%" },
             { 0, "1", jv_localized("ipc_electric_power_charging") }, { -3, "1", jv_localized("ipc_electric_power_charging") },
             { 1, "0", "5%" }, { 3, "1", "5%" }, { 5, "0", "5%" }, { 6, "0", "10%" }, { 15, "0", "10%" }, { 16, "1", "20%" },
             { 47, "0", "50%" }, { 96, "0", "100%" }, { 100, "1", "100%" }, { 130, "0", "100%" } })
        EXPECT_EQ(JarvoSmartCameraElectricitySettingViewController::electricityText(c.level, c.mode), c.text)
            << c.level << " on " << c.mode;
    // A missing text would come back as its key on both sides of the comparison above, and the
    // charging cases would pass for nothing.
    EXPECT_NE(jv_localized("ipc_electric_power_charging"), "ipc_electric_power_charging");
}

TEST_F(CameraBasicPowerPages, TheLowBatteryLevelIsPickedWithinTheRangeAndWrittenOnConfirm)
{
    auto page = open<JarvoSmartCameraElectricitySettingViewController>();
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Battery=50%", "Power source=Battery", "Low-battery alarm=20%" }));
    auto wheel = page->alertPickerView()->pickerView();
    // Both ends count: 50 - 10 + 1 = 41 rows. The current level of 20 is row 20 - 10 = 10.
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 41) << "10 to 50";
    EXPECT_EQ(wheel->selectedRowInComponent(0), 10) << "20 %";
    page->lowPowerAlarmAction();
    EXPECT_TRUE(page->isPickerShow());
    // The delegate method is called directly, as the wheel would call it after a spin. Row 25
    // stands for 10 + 25 = 35.
    page->pickerView_didSelectRow_inComponent(*wheel, 25, 0);
    page->cancelButtonTap();
    EXPECT_EQ(dp->pendingCount(), 0u) << "cancel writes nothing";
    page->lowPowerAlarmAction();
    // Picked again after the cancel, so that the level confirmed is one chosen in this opening of
    // the wheel.
    page->pickerView_didSelectRow_inComponent(*wheel, 25, 0);
    auto confirmed = UITestDriver::tapViewWithText("OK");
    ASSERT_TRUE(confirmed) << confirmed.error().message();
    ASSERT_TRUE(arrives([&] { return row(*page, "Low-battery alarm")->rightText() == std::optional<std::string>("35%"); }));
    EXPECT_EQ(jv_int(reported("147")), 35);
    EXPECT_FALSE(page->isPickerShow());
}

namespace {

// A battery camera whose schema gives no alarm range and whose power
// source is a value the page has no name for.
class CameraPowerPageWithoutRange : public CameraBasicPowerPages {
protected:
    // Copies the parent's schema point by point and leaves out 147. The camera still reports a
    // value for it, so the page has a level but no minimum or maximum to go with it.
    Value extraSchema() override
    {
        Value schema = Value::array();
        Value all = CameraBasicPowerPages::extraSchema();
        for (const auto& point : all.arrayValue())
            if (point["id"].intValue() != 147)
                schema.append(point);
        return schema;
    }
    Value extraPoints() override
    {
        Value points = CameraBasicPowerPages::extraPoints();
        // The schema's range for this point is "0" and "1", so "2" is a power source outside it,
        // and the row is left without right-hand text.
        points.set("146", "2");
        points.set("147", 35);
        return points;
    }
};

} // namespace

TEST_F(CameraPowerPageWithoutRange, OffersTheOneLevelZeroAndNamesNoUnknownSource)
{
    auto page = open<JarvoSmartCameraElectricitySettingViewController>();
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Battery=50%", "Power source", "Low-battery alarm=0%" }))
        << "35 kept to a range of 0 to 0";
    auto wheel = page->alertPickerView()->pickerView();
    // With both limits at 0 the wheel has 0 - 0 + 1 = 1 row, titled "0".
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 1);
    EXPECT_EQ(page->pickerView_titleForRow_forComponent(*wheel, 0, 0), std::optional<std::string>("0"));
}

namespace {

// A camera holding every basic point: the flip mode by its code as well as
// the picture-flip point, the full-colour light, wide dynamic range and
// the motor's calibration.
class CameraBasicPageEveryRow : public CameraBasicPowerPages {
protected:
    Value extraSchema() override
    {
        Value schema = CameraBasicPowerPages::extraSchema();
        // Adds to the parent's schema, so the plain picture flip, point 103, stays beside the flip
        // mode, point 231, and the page has to show both.
        for (auto [id, code] : { std::pair { 180, "light_full_color" }, std::pair { 107, "basic_wdr" }, std::pair { 132, "motor_calibration" } })
            addSchemaPoint(schema, id, code, Value::dict({ { "type", "bool" } }));
        addSchemaPoint(schema, 231, "ipc_flip",
            Value::dict({ { "type", "enum" }, { "range", Value::array({ "flip_none", "flip_horizontal_mirror", "flip_rotate_180" }) } }));
        return schema;
    }
    Value extraPoints() override
    {
        Value points = CameraBasicPowerPages::extraPoints();
        // Each value is wrapped in Value so that the pairs have one type, though they hold
        // booleans and a string. Point 231 starts at the third entry of its range, which is why
        // the selector opens with index 2 marked.
        for (auto [id, value] : { std::pair { "180", Value(true) }, std::pair { "107", Value(false) }, std::pair { "132", Value(false) },
                 std::pair { "231", Value("flip_rotate_180") } })
            points.set(id, value);
        return points;
    }
};

} // namespace

TEST_F(CameraBasicPageEveryRow, TheFlipModeLeadsTheCurrentChoiceWritesNothingAndCalibrationAsksFirst)
{
    auto page = open<JarvoSmartCameraBasicSettingViewController>();
    auto t = [](const char* key) { return jv_localized(key); };
    const std::string flipTitle = t("ipc_basic_picture_flip");
    // Two rows carry the flip title: the mode, with its current choice, and the plain switch. The
    // mode's row is therefore reached by its position below, as a search by title could not tell
    // them apart.
    EXPECT_EQ(texts(*page), (std::vector<std::string> { flipTitle + "=" + t("ipc_settings_flip_rotate"), t("ipc_basic_status_indicator"),
                                flipTitle, t("ipc_basic_osd_watermark"), t("ipc_basic_shimmer_settings"), t("ipc_basic_wdr"),
                                t("ipc_settings_anti_flicker") + "=" + t("ipc_settings_anti_flicker_50hz"), t("ipc_basic_batterylock"),
                                t("ipc_basic_calibration") }))
        << "no talk mode while the camera has not told its modes";

    // The flip mode: the current option is marked, and picking it again writes nothing.
    page->datas()[0]->rowModels[0]->performAction();
    ASSERT_TRUE(arrives([&] { return top<JarvoSmartSelectorViewController>() != nullptr; }));
    auto selector = top<JarvoSmartSelectorViewController>();
    EXPECT_EQ(selector->jv_naviTitle(), flipTitle);
    EXPECT_EQ(selector->optionArray(), (std::vector<std::string> { t("ipc_settings_status_off"), t("ipc_settings_flip_horizontal"),
                                           t("ipc_settings_flip_rotate") }));
    EXPECT_EQ(selector->selectedIndex(), std::optional<std::size_t>(2));
    selector->selectionAction(*selector->datas().front()->rowModels[2]);
    // A write would count as pending straight away, as the battery unlock shows, so zero here
    // means none was started.
    EXPECT_EQ(dp->pendingCount(), 0u) << "the current mode is not written again";
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(top<JarvoSmartSelectorViewController>(), selector) << "and the option page stays";
    // Choosing the current option leaves the selector open, so the test closes it to get back to
    // the basic page.
    nav->popViewControllerAnimated(false);
    NSRunLoop::runUntilIdle();

    // Calibration asks first: cancel writes nothing, confirm writes the command.
    row(*page, t("ipc_basic_calibration"))->performAction();
    ASSERT_TRUE(arrives([&] { return UITestDriver::findViewWithText(t("ipc_basic_calibration_text")) != nullptr; }));
    // The tap is itself the condition: it is tried until the button can be hit, and the first tap
    // that lands ends the wait.
    ASSERT_TRUE(arrives([&] { return bool(UITestDriver::tapViewWithText(t("jv_cancel"))); }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(dp->pendingCount(), 0u) << "cancel writes nothing";
    row(*page, t("ipc_basic_calibration"))->performAction();
    ASSERT_TRUE(arrives([&] { return bool(UITestDriver::tapViewWithText(t("jv_confirm"))); }));
    // The point started false and the cancelled round wrote nothing, so true can only come from
    // this confirm.
    ASSERT_TRUE(arrives([&] { return jv_bool(dp->valueForDP("132")); })) << "confirm sends the calibration, as the camera reports";
    EXPECT_TRUE(arrives([&] { return dp->pendingCount() == 0; }));
}

TEST_F(CameraBasicPowerPages, TheLowBatteryWheelSlidesUpAndAway)
{
    auto page = open<JarvoSmartCameraElectricitySettingViewController>();
    // Installed once the page is open, so that the slide started by the row runs on the test's
    // clock, which expectPanelSlides is given to step through it.
    auto clock = ManualClock::install();
    expectPanelSlides(*clock, *page->view(), *page->alertPickerView(), [&] { row(*page, "Low-battery alarm")->performAction(); },
        [&] { page->cancelButtonTap(); });
    EXPECT_FALSE(page->isPickerShow());
}

// The detection pages through mosquitto with camsim as the camera: the
// main settings page's row opens the detection page, whose rows follow the
// camera's points and whose writes land when camsim reports them
// (switching motion off takes its rows away; sensitivity through the
// option page); the schedule page writes the mode and the period, refuses
// one over midnight, and camsim then raises a motion alarm only inside the
// period; the motion-area page, dragged by its corner, saves the area
// camsim keeps, and an object moving outside that area raises nothing.
// Which sections a camera's points give is a table of point sets; the
// schedule's Save writes only a new period.

#include <gtest/gtest.h>

#include "tests/features/camera/settings/pages/CameraSettingBrokerWorld.h"

#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/crop/TKCropHandleViews.h"
#include "features/camera/settings/crop/TKImageView.h"
#include "features/camera/settings/detect/JarvoSmartCameraMotionRegion.h"
#include "features/camera/settings/pages/JVCameraMotionAreaSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartAlarmTimeSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraDetectSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraTimePeriodPicker.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/UIViewControllerJVStatusBar.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/app/UIScreenTurner.h"
#include "platform/uikit/controls/UIButton.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/features/camera/settings/SettingsToastChecks.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JXIconToastView.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

using namespace camerasettingworld;

// Drives the detection page, its schedule page and its motion-area page against a simulated
// camera, checking each change from two sides: what the page shows, and what the camera holds,
// read with kept. Where the camera's behaviour matters, motionAt raises a movement at a given time
// and place and tells whether an alarm followed. Writes are asynchronous, so tests wait for the
// report before they read a row. The device model, the camera service and the device's orientation
// are shared state that some tests set before a page opens.
class CameraDetectPagesBroker : public CameraSettingBrokerWorld {
protected:
    std::shared_ptr<JarvoSmartCameraDetectSettingViewController> openDetect()
    {
        return open<JarvoSmartCameraDetectSettingViewController>();
    }
    // The area page, landscape only, over the world's still.
    std::shared_ptr<JVCameraMotionAreaSettingViewController> openArea()
    {
        // The turn comes before the page is made and pushed, so that its first layout already has
        // the landscape size.
        landscape();
        auto page = JVCameraMotionAreaSettingViewController::initWithImage(delegate->still);
        // The device id and the manager are set before the push, because pushing loads the view,
        // which needs them to read the stored area.
        page->setDevId(kCamera);
        page->setDpManager(dp);
        nav->pushViewController(page, false);
        NSRunLoop::runUntilIdle();
        return page;
    }
};

} // namespace

TEST_F(CameraDetectPagesBroker, TheSettingsRowOpensTheDetectionPageWhoseWritesLandWhenTheCameraReportsThem)
{
    // The main page is given just the device id. The detection page is then reached by a tap on
    // its row and not by openDetect, so the link between the two pages is tested as well.
    auto main = std::make_shared<JarvoSmartCameraSettingViewController>();
    main->setDevId(kCamera);
    nav->pushViewController(main, false);
    NSRunLoop::runUntilIdle();
    // This world has no cloud: the page's offline-reminder warning may cover
    // the list for a moment; the row takes the tap once it has gone.
    ASSERT_TRUE(arrives([] { return bool(UITestDriver::tapViewWithText("Detection and alarms")); }));
    NSRunLoop::runUntilIdle();
    auto page = top<JarvoSmartCameraDetectSettingViewController>();
    ASSERT_TRUE(page) << "the row opens the detection page";
    // The order counts as well as the texts: motion and what refines it, then sound, then the
    // schedule, the interval and the siren.
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Motion detection", "Motion sensitivity=Medium", "Watch one area",
                                "People only", "Pet detection", "Outline moving objects", "Sound detection",
                                "Alarm schedule", "Alarm interval=1 min", "Siren on alarm" }));

    // Motion off: camsim keeps it and the rows that refine motion go.
    auto motion = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row(*page, "Motion detection"));
    ASSERT_TRUE(motion);
    motion->switchValuedChanged(nullptr);
    // The sensitivity row's absence is the sign that the report has arrived and the list was
    // rebuilt. Only after that can the camera's value and the other rows be checked.
    ASSERT_TRUE(arrives([&] { return !row(*page, "Motion sensitivity"); }));
    EXPECT_EQ(kept("134"), Value(false));
    EXPECT_TRUE(row(*page, "Outline moving objects")) << "the outline stays while motion is off";
    EXPECT_FALSE(row(*page, "People only"));
    // The box covers the whole picture, so its place cannot be what keeps the alarm from being
    // raised.
    EXPECT_FALSE(motionAt("12:00", box(0, 0, 100, 100))) << "no motion alarm with detection off";

    // Back on, then the sensitivity through the option page.
    std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row(*page, "Motion detection"))->switchValuedChanged(nullptr);
    // The switch was looked up afresh for this second toggle, since the list had been rebuilt. The
    // sensitivity row has to be back before it can be used.
    ASSERT_TRUE(arrives([&] { return row(*page, "Motion sensitivity") != nullptr; }));
    row(*page, "Motion sensitivity")->performAction();
    ASSERT_TRUE(arrives([&] { return top<JarvoSmartSelectorViewController>() != nullptr; }));
    auto selector = top<JarvoSmartSelectorViewController>();
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->optionArray(), (std::vector<std::string> { "Low", "Medium", "High" }));
    // Row 2 is "High", and the camera keeps it as "2", the option's position written as a string.
    selector->selectionAction(*selector->datas().front()->rowModels[2]);
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().back() == page; })) << "the option page closes on the report";
    EXPECT_EQ(row(*page, "Motion sensitivity")->rightText(), "High");
    EXPECT_EQ(kept("106"), Value("2"));
}

TEST_F(CameraDetectPagesBroker, WatchingOneAreaWithNoneStoredOpensTheAreaPageAtOnce)
{
    auto page = openDetect();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "detection_page"));
    auto area = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row(*page, "Watch one area"));
    ASSERT_TRUE(area);
    // The switch starts off, so one toggle asks for true. No tap on an area row follows: the page
    // goes on to the area page by itself.
    area->switchValuedChanged(nullptr);
    ASSERT_TRUE(arrives([&] { return top<JVCameraMotionAreaSettingViewController>() != nullptr; }));
    EXPECT_EQ(kept("168"), Value(true));
    // The row is read on the detection page while the area page lies on top, so the list below was
    // updated too.
    EXPECT_TRUE(row(*page, "Watched area")) << "the area row joins the list";
    EXPECT_EQ(row(*page, "Watched area")->rightText(), "Change");
}

TEST_F(CameraDetectPagesBroker, TheSchedulePageWritesTheModeAndAPeriodAndTheCameraAlarmsOnlyWithinIt)
{
    auto page = openDetect();
    row(*page, "Alarm schedule")->performAction();
    ASSERT_TRUE(arrives([&] { return top<JarvoSmartAlarmTimeSettingViewController>() != nullptr; }));
    auto schedule = top<JarvoSmartAlarmTimeSettingViewController>();
    ASSERT_TRUE(schedule);
    // The selected row mirrors point 135: row 0, all day, while it is false.
    EXPECT_EQ(schedule->tableView()->indexPathForSelectedRow()->row(), 0) << "all day, as the camera says";
    // "Within a period": written at once.
    ASSERT_TRUE(arrives([&] { return UITestDriver::findViewWithText("Within a period") != nullptr; })) << "pushed";
    auto tapped = UITestDriver::tapViewWithText("Within a period");
    ASSERT_TRUE(tapped) << tapped.error().description();
    // Two waits, because the point's new value can be seen before the write is taken off the
    // pending list. Going on after the first could leave the indicator over the page.
    ASSERT_TRUE(arrives([&] { return jv_bool(dp->valueForDP("135")); }));
    // The write's own answer, which takes its indicator away, runs next.
    ASSERT_TRUE(arrives([&] { return dp->pendingCount() == 0; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(kept("135"), Value(true));
    auto picker = schedule->timePickerView();
    // These are the two halves of the camera's stored "00:00|23:59", split at the bar.
    EXPECT_EQ(picker->beginTime(), "00:00");
    EXPECT_EQ(picker->endTime(), "23:59");

    // Wheels moved to 22:00 - 06:00: refused, nothing written.
    NSDateFormatter f;
    f.setDateFormat("HH:mm");
    // A fixed locale keeps the parsing of times such as "22:00" independent of the locale the test
    // runs under.
    f.setLocale(NSLocale("en_GB"));
    // Setting a date from code sends no event, as in UIKit, so the picker's handler is called by
    // hand. Without it beginTime and endTime would keep their old values. The time must fit HH:mm,
    // as the parsed date is dereferenced unchecked.
    auto turn = [&](const std::shared_ptr<UIDatePicker>& wheel, const char* time) {
        wheel->setDate(*f.dateFromString(time));
        picker->datePickerValueChanged(*wheel);
    };
    // As times of one day 22:00 comes after 06:00, and the page does not read the pair as running
    // into the next day.
    turn(picker->leftPicker(), "22:00");
    turn(picker->rightPicker(), "06:00");
    auto save = JVNavigationBarItem::itemWithTitle("Save");
    schedule->jv_naviRightItemAction(*save);
    NSRunLoop::runUntilIdle();
    EXPECT_NE(UITestDriver::viewDump(false).find("The end must be later than the start"), std::string::npos)
        << "the toast says why";
    bool toasted = false;
    // The message may stand in the toast's main label or in its details label, so either one
    // counts.
    for (const auto& toast : JXIconToastView::toastsForView(*window))
        toasted = toasted || toast->label()->text() == "The end must be later than the start"
            || toast->detailsLabel()->text() == "The end must be later than the start";
    EXPECT_TRUE(toasted) << "the settings toast on the key window";
    // A refusal leaves the user on the page, with the camera's period as it was.
    EXPECT_EQ(nav->viewControllers().back(), schedule);
    EXPECT_EQ(kept("114"), Value("00:00|23:59"));

    turn(picker->leftPicker(), "08:30");
    turn(picker->rightPicker(), "18:00");
    schedule->jv_naviRightItemAction(*save);
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().back() == page; })) << "saved, the page closes";
    EXPECT_EQ(kept("114"), Value("08:30|18:00"));
    struct Case {
        const char* at;
        bool alarm;
    };
    // Both ends of the period belong to it: 08:30 and 18:00 raise an alarm, one minute outside
    // either does not. The box stays the same, so only the time decides.
    for (const auto& c : std::vector<Case> { { "08:29", false }, { "08:30", true }, { "12:00", true }, { "18:00", true },
             { "18:01", false }, { "23:00", false } })
        EXPECT_EQ(motionAt(c.at, box(10, 10, 20, 20)), c.alarm) << c.at;
}

TEST_F(CameraDetectPagesBroker, TheAreaDraggedByItsCornerIsSavedAndTheCameraAlarmsOnlyForObjectsCrossingIt)
{
    // Watching one area starts switched off, so it is turned on at the camera first. The alarm
    // checks at the end depend on the camera going by the area.
    ASSERT_TRUE(written("168", Value(true)));
    auto page = openArea();
    auto crop = page->tkImageView();
    ASSERT_TRUE(crop);
    // The picture's own size is taken, not the crop view's, because the drag's target and the
    // expected percentages are measured on the picture.
    CGSize image = crop->imageView()->bounds().size;
    EXPECT_EQ(crop->currentCropFrame(), CGRect::make(0, 0, 100, 100)) << "no area stored: the whole picture";
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "motion_area_whole"));

    // The top-left corner dragged to the picture's middle, by touch.
    auto corner = crop->corner(TKCropGeometry::TopLeft);
    // (22, 22) is the centre of the 44-point handle. Converting to a null view gives window
    // coordinates, in which both ends of the drag must be expressed.
    CGPoint from = corner->convertPoint_toView(CGPoint { 22, 22 }, nullptr);
    CGPoint middle = crop->imageView()->convertPoint_toView(CGPoint { image.width / 2, image.height / 2 }, nullptr);
    ASSERT_TRUE(UITestDriver::drag(from, middle, 10, 0.2));
    NSRunLoop::runUntilIdle();
    // The frame is in percent of the picture, from 0 to 100, not in points.
    CGRect percent = crop->currentCropFrame();
    // The handle's centre follows the finger; the area starts inside the
    // 44-point handle by its line's overhang (half of 44 less 2).
    EXPECT_EQ(percent.origin.x, std::round((image.width / 2 - 20) / image.width * 100));
    EXPECT_EQ(percent.origin.y, std::round((image.height / 2 - 20) / image.height * 100));
    // The origin and the size must change together: a start at 45 needs a width of 55, or the far
    // edge would have moved.
    EXPECT_EQ(percent.origin.x + percent.size.width, 100) << "the bottom-right corner stays";
    EXPECT_EQ(percent.origin.y + percent.size.height, 100);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "motion_area_dragged"));

    auto saved = UITestDriver::tapViewWithText("Save");
    ASSERT_TRUE(saved) << saved.error().description() << UITestDriver::viewDump();
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().back() != page; })) << "saved, the page closes";
    // The percentages are already whole numbers, so the casts to integers cut nothing off.
    JarvoSmartCameraMotionRegion want { std::int64_t(percent.origin.x), std::int64_t(percent.origin.y),
        std::int64_t(percent.size.width), std::int64_t(percent.size.height) };
    EXPECT_EQ(kept("169"), Value(want.text()));
    // This box ends at 30, short of the area, which starts a little before 50. The last box runs
    // from 40 to 55, so it lies partly outside and still counts: touching the area is enough.
    EXPECT_FALSE(motionAt("12:00", box(0, 0, 30, 30))) << "an object in the top-left quarter";
    EXPECT_TRUE(motionAt("12:00", box(60, 60, 10, 10))) << "an object inside the area";
    EXPECT_TRUE(motionAt("12:00", box(40, 40, 15, 15))) << "an object crossing into the area";
}

TEST_F(CameraDetectPagesBroker, AStoredAreaIsPlacedOnTheCropViewAndCancelWritesNothing)
{
    JarvoSmartCameraMotionRegion stored { 25, 25, 50, 50 };
    // Stored at the camera before the page opens, since the page places the crop area from the
    // stored value when it comes up.
    ASSERT_TRUE(written("169", Value(stored.text())));
    auto page = openArea();
    auto crop = page->tkImageView();
    CGSize c = crop->bounds().size;
    CGRect area = crop->cropAreaView()->frame();
    // Percent become points on the crop view: on a view 400 points wide, 25 percent is 100 points.
    EXPECT_DOUBLE_EQ(area.origin.x, 25 * c.width / 100);
    EXPECT_DOUBLE_EQ(area.size.height, 50 * c.height / 100);
    EXPECT_EQ(crop->currentCropFrame(), CGRect::make(25, 25, 50, 50)) << "a 16:9 picture reads back unchanged";
    // Marked in landscape, with neither bar nor status bar.
    EXPECT_EQ(UIDevice::currentDevice()->orientation(), UIDeviceOrientation(UIInterfaceOrientation::LandscapeRight));
    EXPECT_TRUE(jv_topBarHidden(*page));
    EXPECT_TRUE(jv_topBarStatusBarHidden(*page));
    EXPECT_FALSE(crop->btnOK()) << "no buttons of the crop view's own";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    NSRunLoop::runUntilIdle();
    EXPECT_NE(nav->viewControllers().back(), page);
    // Leaving has to undo the turn, or the page underneath would be shown in landscape.
    EXPECT_EQ(UIDevice::currentDevice()->orientation(), UIDeviceOrientation::Portrait) << "turned back before it closes";
    // The stored text is compared whole, so even an unchanged area rewritten in another form would
    // be noticed.
    EXPECT_EQ(kept("169"), Value(stored.text()));
}

// With the screen turning as the app's does: the area page comes on its
// side from the upright detection page, and whichever way it closes, the
// detection page is upright again under it (the page sets the device
// upright itself before it closes, telling no one).
TEST_F(CameraDetectPagesBroker, TheAreaPageComesOnItsSideAndTheDetectionPageIsUprightAgainAfterIt)
{
    const CGRect upright = CGRect::make(0, 0, 375, 667), onItsSide = CGRect::make(0, 0, 667, 375);
    // Installed before any page opens, so that the screen follows each turn a page asks for.
    // Without it the bounds checked below would not change with the page.
    auto turner = UIScreenTurner::install();
    auto page = openDetect();
    for (const char* close : { "Cancel", "Save" }) {
        SCOPED_TRACE(close);
        // Made here and not with openArea, which turns the device itself: in this test the page
        // has to bring the turn about.
        auto area = JVCameraMotionAreaSettingViewController::initWithImage(delegate->still);
        area->setDevId(kCamera);
        area->setDpManager(dp);
        nav->pushViewController(area, false);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(UIScreen::mainScreen()->bounds(), onItsSide) << "the area page is marked on its side";
        EXPECT_EQ(area->view()->frame().size.width, onItsSide.width());
        auto tapped = UITestDriver::tapViewWithText(close);
        ASSERT_TRUE(tapped) << tapped.error().description();
        ASSERT_TRUE(arrives([&] { return nav->viewControllers().back() == page; })) << "the area page closes";
        NSRunLoop::runUntilIdle();
        // The frames are only right after a layout pass, so one is forced before the window and
        // the page are measured.
        window->layoutIfNeeded();
        EXPECT_EQ(UIScreen::mainScreen()->bounds(), upright) << "the detection page stands upright again";
        EXPECT_EQ(window->frame(), upright);
        EXPECT_EQ(page->view()->frame().size.width, upright.width());
    }
    // The turner goes first, then the device's orientation is put back, as the current device is
    // shared with the tests that follow.
    turner.reset();
    UIDevice::currentDevice()->reset();
}

TEST_F(CameraDetectPagesBroker, TheOutlinePreferenceKeepsANewStateOnlyWhenTheCameraTakesIt)
{
    // The preference is set off before the page opens, so the row starts off and one toggle asks
    // for on.
    JarvoSmartCameraService::sharedService().setStateOutLineOfMode_forCamera(false, kCamera);
    auto page = openDetect();
    auto outline = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row(*page, "Outline moving objects"));
    ASSERT_TRUE(outline);
    // The camera takes it: the preference follows.
    outline->switchValuedChanged(nullptr);
    ASSERT_TRUE(arrives([&] { return outline->switchOn; }));
    EXPECT_TRUE(JarvoSmartCameraService::sharedService().stateOutLineOfMode(kCamera));
    EXPECT_EQ(kept("198"), Value(true));
    // A camera that never answers: the old state stays, with the reason.
    camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array({ "198" }) } }));
    // The first write ran before this clock was in place. The second one times out on the test's
    // clock, so the wait costs no real time.
    auto clock = ManualClock::install();
    outline->switchValuedChanged(nullptr);
    ASSERT_TRUE(publishesAnswered());
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("198") + 1);
    NSRunLoop::runUntilIdle();
    // The row and the service must agree: if the preference were saved at the tap, it would say
    // off while the camera still outlines.
    EXPECT_TRUE(outline->switchOn);
    EXPECT_TRUE(JarvoSmartCameraService::sharedService().stateOutLineOfMode(kCamera)) << "the preference is not changed";
    EXPECT_TRUE(settingstoast::saidByToast(page->view(), "The camera did not take the setting")) << UITestDriver::viewDump(false);
    clock->advance(3);
}

TEST_F(CameraDetectPagesBroker, WithoutAScheduleSwitchTheTimerModuleGetsTheSwitchesToTime)
{
    // A camera without "135": the schedule goes to the timer module's alarm page.
    auto model = JarvoSmartDevice::deviceWithDeviceId(kCamera)->deviceModel();
    // The points are taken out, one is removed, and the set is put back before the page opens,
    // which then finds no schedule switch to write.
    Value dps = model->dps();
    dps.remove("135");
    model->setDps(dps);
    delegate->answersAlarm = true;
    auto page = openDetect();
    row(*page, "Alarm schedule")->performAction();
    // Checked right after the action, with no wait, because the request goes to the delegate
    // directly and not through the camera.
    ASSERT_EQ(delegate->alarms.size(), 1u);
    const Value& alarm = delegate->alarms[0];
    EXPECT_EQ(alarm["category"], Value("movement"));
    EXPECT_EQ(alarm["repeat"], Value(0));
    ASSERT_EQ(alarm["data"].arrayValue().size(), 2u) << "motion and sound, motion first";
    // Each entry names a point and carries its present state as "selected": motion, 134, is on and
    // sound, 139, is off.
    EXPECT_EQ(alarm["data"][0]["dpId"], Value("134"));
    EXPECT_EQ(alarm["data"][0]["dpName"], Value("Motion detection"));
    EXPECT_EQ(alarm["data"][0]["selected"], Value(true));
    EXPECT_EQ(alarm["data"][0]["rangeValues"], Value::array({ "On", "Off" }));
    EXPECT_EQ(alarm["data"][1]["dpId"], Value("139"));
    EXPECT_EQ(alarm["data"][1]["selected"], Value(false));
    EXPECT_EQ(nav->viewControllers().back(), page) << "no schedule page of its own";
}

// Which sections and rows a camera's points give, by section header: a
// switch point that is absent counts as on, one that is off hides what
// refines it, and the schedule and siren rows never stand alone.
TEST_F(CameraDetectPagesBroker, TheSectionsFollowWhichPointsTheCameraHoldsAndWhichAreOn)
{
    auto model = JarvoSmartDevice::deviceWithDeviceId(kCamera)->deviceModel();
    ASSERT_TRUE(model);
    // Holds the model's points for the end of the test. Inside this test the name hides the
    // fixture's kept function, so the camera's side cannot be read here by that name.
    const Value kept = model->dps();
    auto t = [](const char* key) { return jv_localized(key); };
    const std::string motion = t("ipc_alarm_type_motion_detected_txt"), sound = t("ipc_sound_detected_switch_settings");
    const std::string timer = t("ipc_alarm_timer_settings_txt"), automatic = t("ipc_settings_auto");
    // Each expected string is the section header, a colon, the row's title and, if it has one, "="
    // and its value. The schedule row needs a motion or sound switch to time: it shows with 134 or
    // 139 present, even when off. The interval row also shows beside the pet switch alone, but
    // nothing shows when no detection point is there.
    struct Case {
        const char* name;
        Value dps;
        std::vector<std::string> shown;
    } cases[] = {
        { "only schedule, interval and siren points", Value::dict({ { "133", "1" }, { "135", true }, { "120", true } }), {} },
        { "motion off keeps its switch, tracking and outline",
            Value::dict({ { "134", false }, { "106", "1" }, { "168", true }, { "170", true }, { "161", true }, { "187", true },
                { "198", true }, { "120", false } }),
            { motion + ":" + t("ipc_motion_switch"), motion + ":" + t("ipc_motion_tracking_settings"),
                motion + ":" + t("ipc_settings_object_outline"), timer + ":" + t("ipc_alarm_timer_settings"),
                automatic + ":" + t("ipc_settings_trigger_siren") } },
        { "no motion switch reads as motion on",
            Value::dict({ { "106", "0" }, { "168", true }, { "170", false } }),
            { motion + ":" + t("ipc_motion_sensitivity_settings") + "=" + t("ipc_motion_sensitivity_low"),
                motion + ":" + t("ipc_monitor_designated_screen_switch"),
                motion + ":" + t("ipc_monitor_designated_screen_settings") + "=" + t("ipc_monitor_designated_screen_update_txt"),
                motion + ":" + t("ipc_humanoid_filter_settings") } },
        { "sound off keeps only its switch",
            Value::dict({ { "139", false }, { "140", "1" }, { "167", true }, { "133", "3" } }),
            { sound + ":" + t("ipc_sound_detected_switch_settings"), timer + ":" + t("ipc_alarm_timer_settings"),
                timer + ":" + t("ipc_settings_alarm_interval") + "=3" + t("ipc_motion_time_unit_mins") } },
        { "sound on shows what refines it",
            Value::dict({ { "139", true }, { "140", "0" }, { "167", false } }),
            { sound + ":" + t("ipc_sound_detected_switch_settings"),
                sound + ":" + t("ipc_sound_sensitivity_settings") + "=" + t("ipc_sound_sensitivity_low"),
                sound + ":" + t("ipc_cry_sound_detected_switch_settings"), timer + ":" + t("ipc_alarm_timer_settings") } },
        { "pets alone, no switch to time", Value::dict({ { "187", true }, { "133", "5" } }),
            { motion + ":" + t("ipc_settings_pet_detection"),
                timer + ":" + t("ipc_settings_alarm_interval") + "=5" + t("ipc_motion_time_unit_mins") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The points are swapped before the page opens, because the page builds its sections from
        // them when it comes up.
        model->setDps(c.dps);
        auto page = openDetect();
        std::vector<std::string> shown;
        // Sections are flattened in the order shown, so a row in the wrong section or place fails
        // the comparison. A section without a header would appear as "-".
        for (const auto& s : page->datas())
            for (const auto& r : s->rowModels)
                shown.push_back(s->headerTitle().value_or("-") + ":" + r->leftText().value_or("")
                    + (r->rightText() && !r->rightText()->empty() ? "=" + *r->rightText() : ""));
        EXPECT_EQ(shown, c.shown);
        // Popped so that the next case opens on the same stack and no earlier page stays alive
        // under it.
        nav->popViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
    }
    model->setDps(kept);
}

// Save leaves without a write when there is nothing to write: all day is
// chosen (its row wrote it already) or the period is the camera's; and a
// tap on "within a period" puts wheels moved but not saved back to the
// camera's period.
TEST_F(CameraDetectPagesBroker, TheSchedulesSaveWritesOnlyANewPeriodAndUnsavedWheelsGoBack)
{
    auto page = openDetect();
    // A lambda that returns a value cannot use ASSERT_TRUE, which returns nothing from the
    // function it stands in. It uses EXPECT_TRUE instead, and each caller asserts the page it gets
    // before using it.
    auto openSchedule = [&] {
        row(*page, "Alarm schedule")->performAction();
        EXPECT_TRUE(arrives([&] { return top<JarvoSmartAlarmTimeSettingViewController>() != nullptr; }));
        NSRunLoop::runUntilIdle();
        return top<JarvoSmartAlarmTimeSettingViewController>();
    };
    auto save = JVNavigationBarItem::itemWithTitle("Save");
    auto schedule = openSchedule();
    ASSERT_TRUE(schedule);
    // What went out before (the pages' own writes) has its answer first.
    ASSERT_TRUE(arrives([&] { return dp->pendingCount() == 0; }));
    schedule->jv_naviRightItemAction(*save);
    // Counted before the run loop turns, when a write just sent could not have been answered yet.
    EXPECT_EQ(dp->pendingCount(), 0u) << "all day: nothing to write";
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().back() == page; }));

    // Opening the schedule again gives a new page, so the pointer is replaced; the first page has
    // been popped.
    schedule = openSchedule();
    ASSERT_TRUE(schedule);
    ASSERT_TRUE(arrives([&] { return bool(UITestDriver::tapViewWithText("Within a period")); }));
    // Both parts are needed: the mode must be reported, and nothing may be left pending that would
    // spoil the zero counts below.
    ASSERT_TRUE(arrives([&] { return jv_bool(dp->valueForDP("135")) && dp->pendingCount() == 0; }));
    NSRunLoop::runUntilIdle();
    auto picker = schedule->timePickerView();
    NSDateFormatter f;
    f.setDateFormat("HH:mm");
    f.setLocale(NSLocale("en_GB"));
    picker->leftPicker()->setDate(*f.dateFromString("07:15"));
    // Only the start wheel is moved, to 07:15, and nothing is saved, so the picker and the camera
    // now disagree.
    picker->datePickerValueChanged(*picker->leftPicker());
    EXPECT_EQ(picker->beginTime(), "07:15");
    ASSERT_TRUE(UITestDriver::tapViewWithText("Within a period"));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(dp->pendingCount(), 0u) << "the mode it already has is not written again";
    // 07:15 is dropped in favour of the stored start. This also means the Save below compares the
    // camera's period with itself and has nothing to write.
    EXPECT_EQ(picker->beginTime(), "00:00") << "the wheels show the camera's period again";
    EXPECT_EQ(picker->endTime(), "23:59");
    schedule->jv_naviRightItemAction(*save);
    EXPECT_EQ(dp->pendingCount(), 0u) << "the camera's own period is not written";
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().back() == page; }));
    EXPECT_EQ(kept("114"), Value("00:00|23:59"));
}

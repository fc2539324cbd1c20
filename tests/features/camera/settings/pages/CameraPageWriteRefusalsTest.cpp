// Writes a camera never takes, on the chime, adjustment and power pages,
// through mosquitto with camsim as the camera: camsim hears the point and
// stays silent, the write times out on the held clock, the page says so
// with the settings toast (the text alone, no warning mark on the page),
// and the control stays where each page leaves it: a slider where the
// finger let it go (an adjustment slider in the whole steps its number
// follows while dragged), with its number; the chime's options stay open
// and its row keeps the camera's type; a wheel's row (ringing time,
// low-battery level) on what the camera holds, the wheel put away; a
// chime whose removal failed keeps its rows and its button.

#include <gtest/gtest.h>

#include "features/camera/settings/pages/JarvoSmartAdjustViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraAlertPickerView.h"
#include "features/camera/settings/pages/JarvoSmartCameraBellSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraElectricitySettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "features/camera/settings/pages/JarvoSmartVolumeTableViewCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISlider.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "tests/features/camera/settings/SettingsToastChecks.h"
#include "tests/features/camera/settings/pages/CameraSettingBrokerWorld.h"

namespace {

using namespace camerasettingworld;

// A doorbell camera with a siren and a battery: the chime, the display
// and siren sliders and the low-battery level on one camera.
class CameraPageWriteRefusals : public CameraSettingBrokerWorld {
protected:
    // Each point's range has to hold both its starting value in extraPoints and the value a case
    // tries to write. The siren time, for example, starts at 300 within 10 to 600, and its case
    // asks for 450.
    Value extraSchema() override
    {
        Value schema = Value::array();
        // Holds the schema by reference, so each call below appends to the one array that is
        // returned.
        auto point = [&](int id, const char* code, Value property) { addSchemaPoint(schema, id, code, std::move(property)); };
        auto value = [](int low, int high) { return Value::dict({ { "type", "value" }, { "min", low }, { "max", high } }); };
        point(165, "chime_type", Value::dict({ { "type", "enum" }, { "range", Value::array({ "1", "2", "3" }) } }));
        point(155, "ring_exist", Value::dict({ { "type", "string" }, { "maxlen", 2 } }));
        point(166, "chime_time", value(1, 60));
        point(157, "ring_volume", value(1, 100));
        point(193, "basic_bright", value(0, 255));
        point(200, "ipc_sharp", value(0, 10));
        point(195, "siren_volume", value(1, 10));
        point(194, "siren_duration", value(10, 600));
        point(145, "wireless_electricity", value(0, 100));
        point(146, "wireless_powermode", Value::dict({ { "type", "enum" }, { "range", Value::array({ "0", "1" }) } }));
        point(147, "wireless_lowpower", value(10, 50));
        return schema;
    }
    Value extraPoints() override
    {
        // The cases in the test repeat these values as `held`, so a value changed here must change
        // there too. Enum and string points start as strings ("2", "1"), numeric ones as integers.
        return Value::dict({ { "165", "2" }, { "155", "1" }, { "166", 45 }, { "157", 20 }, { "193", 128 }, { "200", 5 }, { "195", 5 }, { "194", 300 },
            { "145", 47 }, { "146", "0" }, { "147", 20 } });
    }
    void TearDown() override
    {
        // The loop leaves the last case's point on camsim's ignore list. An empty array clears it,
        // and this goes ahead of the base teardown because the call still needs camsim.
        camsim->control(kCamera, Value::dict({ { "ignorePoints", Value::array() } }));
        CameraSettingBrokerWorld::TearDown();
    }
    // Opens an adjustment page for one group of sliders: the cases find Sharpness and Brightness
    // under kDisplay and Siren time under kSiren. Id, manager and type are all set before the
    // push, so the page has them when its view loads.
    template<class Page> std::shared_ptr<Page> openAdjust(unsigned type)
    {
        auto page = std::make_shared<Page>();
        page->setDevId(kCamera);
        page->setDpManager(dp);
        page->setType(type);
        nav->pushViewController(page, false);
        // Lets work queued by the push finish, so that the rows are there when a case looks for
        // its slider.
        NSRunLoop::runUntilIdle();
        return page;
    }
    // The slider cell on screen with that title.
    static std::shared_ptr<JarvoSmartVolumeTableViewCell> sliderCell(const JarvoSmartCameraBaseSettingViewController& page,
        const std::string& title)
    {
        // visibleCells only knows cells that have been laid out, so a table that was just loaded
        // or reloaded is laid out first.
        page.tableView()->layoutIfNeeded();
        for (const auto& cell : page.tableView()->visibleCells())
            if (auto shown = std::dynamic_pointer_cast<JarvoSmartVolumeTableViewCell>(cell); shown && shown->titleLabel()->text() == title)
                return shown;
        // A slider scrolled out of view also ends up here, so callers check for null before they
        // touch the cell.
        return nullptr;
    }
    // A finger moves the slider to `at` and lets go.
    static void letGo(JarvoSmartVolumeTableViewCell& cell, float at)
    {
        // Setting the value in code sends no control events, so the two a finger would cause are
        // sent by hand, in the order of a real drag: the change first, then the release.
        cell.slider()->setValue(at);
        cell.slider()->sendActionsForControlEvents(UIControlEventValueChanged);
        cell.slider()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
};

} // namespace

// Every case runs in two steps around the timeout: `write` opens a page, makes the change and
// returns a closure, and the loop calls that closure once the time is up to look at the control.
// The cases share one camera but not a page, and since no write is taken, each starts from the
// same camera values.
TEST_F(CameraPageWriteRefusals, AWriteTheCameraNeverTakesIsSaidByTheToastAndTheControlStaysWhereThePageSays)
{
    using BellPage = JarvoSmartCameraBellSettingViewController;
    using AdjustPage = JarvoSmartAdjustViewController;
    using PowerPage = JarvoSmartCameraElectricitySettingViewController;
    struct Case {
        const char* what;
        const char* point;
        // Must equal the point's starting value in extraPoints, and differ from what the case
        // writes, or an accepted write would go unnoticed.
        Value held; // what the camera keeps throughout
        // Opens the page and makes the write; gives the check of the control afterwards.
        std::function<std::function<void()>()> write;
    };
    std::vector<Case> cases {
        { "chime volume", "157", Value(20),
            [&]() -> std::function<void()> {
                auto page = open<BellPage>();
                auto cell = sliderCell(*page, "Volume");
                // EXPECT with an early return stands here because gtest's ASSERT macros only work
                // in functions returning void, and this lambda returns the check. The empty
                // closure keeps the loop's later call valid. The inner closure returns void, so it
                // can use ASSERT.
                EXPECT_TRUE(cell) << testing::PrintToString(texts(*page));
                if (!cell)
                    return [] { };
                letGo(*cell, 37.8f);
                // Capturing the page by value keeps it alive until the check runs. The cell is not
                // kept but looked up again, since the table may have replaced it in the meantime.
                return [this, page] {
                    auto shown = sliderCell(*page, "Volume");
                    ASSERT_TRUE(shown);
                    // This page leaves the fraction alone: 37.8 stays 37.8, neither cut to 37 nor
                    // put back to the camera's 20.
                    EXPECT_FLOAT_EQ(shown->slider()->value(), 37.8f) << "where it was let go";
                };
            } },
        { "chime type, picked on its own page", "165", Value("2"),
            [&]() -> std::function<void()> {
                auto page = open<BellPage>();
                row(*page, "Chime")->performAction();
                NSRunLoop::runUntilIdle();
                auto picker = top<JarvoSmartSelectorViewController>();
                EXPECT_TRUE(picker) << "the chime's options";
                if (!picker)
                    return [] { };
                // The row picked must be another type than the held "2", which the page shows as
                // "Digital chime"; otherwise the row check below would prove nothing.
                picker->selectionAction(*picker->datas().front()->rowModels[0]);
                return [this, page, picker] {
                    // As the options page is still on top, it is also the view on which the loop
                    // looks for the toast in this case.
                    EXPECT_EQ(nav->viewControllers().back(), picker) << "the options stay open";
                    EXPECT_EQ(row(*page, "Chime")->rightText(), std::optional<std::string>("Digital chime"));
                };
            } },
        { "ringing time", "166", Value(45),
            [&]() -> std::function<void()> {
                auto page = open<BellPage>();
                page->bellTimeAction(*row(*page, "Ring duration"));
                // The delegate method is called directly, as a wheel turned by a finger would do.
                // Row 7 stands for 12 s, the text the check expects not to find.
                page->pickerView_didSelectRow_inComponent(*page->alertPickerView()->pickerView(), 7, 0);
                page->confirmButtonTap();
                return [this, page] {
                    EXPECT_FALSE(page->isPickerShow());
                    // The schema allows up to 60 and the camera holds 45, but the page shows at
                    // most 30, so the row reads "30 s" both before and after the failed write.
                    EXPECT_TRUE(UITestDriver::findViewWithText("30 s")) << "the time the camera holds, kept to 30";
                    EXPECT_FALSE(UITestDriver::findViewWithText("12 s"));
                };
            } },
        { "removing the chime", "155", Value("1"),
            [&]() -> std::function<void()> {
                auto page = open<BellPage>();
                auto removed = UITestDriver::tapViewWithText("Remove the chime");
                EXPECT_TRUE(removed) << removed.error().description();
                return [this, page] {
                    // Rows are listed as title=value. The volume row has a slider and no text on
                    // its right, hence the bare "Volume".
                    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Chime=Digital chime", "Ring duration=30 s", "Volume" }))
                        << "the chime's rows stay";
                    EXPECT_TRUE(page->tableView()->tableFooterView()) << "and so does the button";
                };
            } },
        { "sharpness, written by its code", "200", Value(5),
            [&]() -> std::function<void()> {
                auto page = openAdjust<AdjustPage>(AdjustPage::kDisplay);
                auto cell = sliderCell(*page, "Sharpness");
                EXPECT_TRUE(cell) << testing::PrintToString(texts(*page));
                if (!cell)
                    return [] { };
                letGo(*cell, 8.7f);
                return [this, page] {
                    auto shown = sliderCell(*page, "Sharpness");
                    ASSERT_TRUE(shown);
                    // The fraction is dropped, not rounded: 8.7 becomes 8, where rounding would
                    // give 9. The label shows the same whole number.
                    EXPECT_FLOAT_EQ(shown->slider()->value(), 8.f) << "where it was let go";
                    EXPECT_EQ(shown->rightTitleLabel()->text(), "8%") << "with its number";
                };
            } },
        { "display slider", "193", Value(128),
            [&]() -> std::function<void()> {
                auto page = openAdjust<AdjustPage>(AdjustPage::kDisplay);
                auto cell = sliderCell(*page, "Brightness");
                EXPECT_TRUE(cell) << testing::PrintToString(texts(*page));
                if (!cell)
                    return [] { };
                letGo(*cell, 200.4f);
                return [this, page] {
                    auto shown = sliderCell(*page, "Brightness");
                    ASSERT_TRUE(shown);
                    // The number followed the finger in whole steps, and the slider with it.
                    EXPECT_FLOAT_EQ(shown->slider()->value(), 200.f) << "where it was let go";
                    // The percent sign goes on the point's own value, not on its share of the
                    // range: 200 out of 0 to 255 reads "200%".
                    EXPECT_EQ(shown->rightTitleLabel()->text(), "200%") << "with its number";
                };
            } },
        { "siren time", "194", Value(300),
            [&]() -> std::function<void()> {
                auto page = openAdjust<AdjustPage>(AdjustPage::kSiren);
                auto cell = sliderCell(*page, "Siren time");
                EXPECT_TRUE(cell) << testing::PrintToString(texts(*page));
                if (!cell)
                    return [] { };
                letGo(*cell, 45.6f);
                return [this, page] {
                    auto shown = sliderCell(*page, "Siren time");
                    ASSERT_TRUE(shown);
                    EXPECT_FLOAT_EQ(shown->slider()->value(), 45.f) << "where it was let go";
                    // The slider counts in tens of seconds: 45.6 is cut to 45, and the label shows
                    // 45 × 10 = 450 followed by the localized unit.
                    EXPECT_EQ(shown->rightTitleLabel()->text(), "450" + jv_localized("jv_countdown_second")) << "with its number";
                };
            } },
        { "low-battery level", "147", Value(20),
            [&]() -> std::function<void()> {
                auto page = open<PowerPage>();
                page->lowPowerAlarmAction();
                page->pickerView_didSelectRow_inComponent(*page->alertPickerView()->pickerView(), 25, 0);
                // Confirmed through the button on screen, unlike the ringing time, whose case
                // calls the page's confirm method itself.
                auto confirmed = UITestDriver::tapViewWithText("OK");
                EXPECT_TRUE(confirmed) << confirmed.error().message();
                return [this, page] {
                    EXPECT_FALSE(page->isPickerShow()) << "the wheel went down at the confirm";
                    auto alarm = row(*page, "Low-battery alarm");
                    ASSERT_TRUE(alarm);
                    // The row goes by the camera's value and not by the wheel, so it still reads
                    // 20% after another row was chosen and confirmed.
                    EXPECT_EQ(alarm->rightText(), std::optional<std::string>("20%"))
                        << "the level the camera holds";
                };
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the write, so that the camera is already deaf to the point when it arrives.
        // The list replaces the previous case's, which leaves one ignored point at a time.
        camsim->control(kCamera, Value::dict({ { "ignorePoints", Value::array({ c.point }) } }));
        // Installed before the write so that its timeout is counted on the held clock. Each case
        // gets a clock of its own, which lasts until the end of the loop body.
        auto clock = ManualClock::install();
        auto check = c.write();
        // The publish is settled before the clock moves, so what remains pending is the camera's
        // report. A failure here ends the whole test, and the cases after it do not run.
        ASSERT_TRUE(publishesAnswered());
        EXPECT_EQ(dp->pendingCount(), 1u) << "the write waits for the camera";
        EXPECT_FALSE(settingstoast::plainToastSays(jv_localized("ipc_dp_save_fail"))) << "nothing said before the time is up";
        // The timeout depends on the point, so it is asked for by id; the extra second carries the
        // clock past the limit instead of just onto it.
        clock->advance(JarvoSmartCameraDPManager::timeOutFor(c.point) + 1);
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(settingstoast::saidByToast(nav->viewControllers().back()->view(), jv_localized("ipc_dp_save_fail")))
            << UITestDriver::viewDump(false);
        // Both sides go through jv_int because some points hold strings and others numbers.
        EXPECT_EQ(jv_int(dp->valueForDP(c.point)), jv_int(c.held)) << "the camera reported nothing new";
        // Has to run before the pop below, since several checks look at the navigation stack or at
        // text on screen.
        check();
        // The toast leaves by itself.
        clock->advance(3);
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(settingstoast::plainToastSays(jv_localized("ipc_dp_save_fail")));
        // Clears away the page, and for the chime type the options above it, so that the next
        // case's searches by text cannot match rows left from this one.
        nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
    }
}

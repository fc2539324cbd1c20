// The basic, talk mode, battery, SD card, chime and ring pages against
// camsim over mosquitto: rows by the points the camera holds, writes that
// land once camsim reports them, values camsim refuses leaving the
// camera's value on the page, the talk mode kept across a relaunch, the
// battery threshold bounded by the schema, the card's capacity and an
// abnormal card formatting once confirmed, the chime saved on the way
// back (an offline camera lets the page go unwritten, a failed save is
// said before the page goes), a
// camera that does not report its card told so at once, a threshold or a
// volume the camera does not take shown again as the camera's, and the
// ring unit unbound at once.

#include <gtest/gtest.h>

#include "features/camera/classicsettings/JVCameraBasicSettingViewController.h"
#include "features/camera/classicsettings/JVCameraRingViewController.h"
#include "features/camera/classicsettings/JVElectricityManageViewController.h"
#include "features/camera/classicsettings/JVSDCardSettingViewController.h"
#include "features/camera/classicsettings/JVSelectBellTypeViewController.h"
#include "features/camera/classicsettings/JVTalkModeViewController.h"
#include "platform/foundation/NSDate.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISlider.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "tests/features/camera/classicsettings/ClassicSettingsWorld.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "features/camera/classicsettings/JVCameraAlertPickrView.h"
#include "platform/uikit/layer/CALayer.h"

namespace {

using namespace classicsettingsworld;
using Rows = std::vector<std::vector<std::string>>;

// Opens one device page per scenario, acts on it through its table, picker, slider or back button,
// and checks both the page and the camera's points as kept() returns them. Three kinds of state
// outlive a single page and shape the tests: the manager's pending writes, the model's points and
// flags, and the talk mode held by the camera service. Writes are awaited with arrives(), and
// failures are forced by ignoring a point and moving a manual clock past its timeout. Some tests
// swap the model's points before opening a page and put them back afterwards.
class ClassicDevicePages : public ClassicSettingsWorld {
protected:
    // The talk mode belongs to the service and survives a reload, so a choice made in an earlier
    // test would otherwise show up here. Mode 0 means none chosen: the talk mode page then ticks
    // neither row.
    void SetUp() override
    {
        ClassicSettingsWorld::SetUp();
        JarvoSmartCameraService::sharedService().setAudioMode_forCamera(0, kCamera);
    }
    // Clears the talk mode again while the world is still up, so that later tests do not inherit
    // it.
    void TearDown() override
    {
        JarvoSmartCameraService::sharedService().setAudioMode_forCamera(0, kCamera);
        ClassicSettingsWorld::TearDown();
    }
    // Takes section, then row, and drains the main queue. The camera's answer may still be
    // outstanding afterwards.
    void tap(JVClassicSettingTablePage& page, long section, long row)
    {
        page.tableView_didSelectRowAtIndexPath(*page.table(), NSIndexPath::indexPathForRow_inSection(row, section));
        NSRunLoop::runUntilIdle();
    }
    // The ring page keeps its table in a separate setting view, so the tap has to go to that view
    // and its own table.
    void tap(JVCameraRingViewController& page, long section, long row)
    {
        auto view = page.ringSettingView();
        view->tableView_didSelectRowAtIndexPath(*view->tableView(), NSIndexPath::indexPathForRow_inSection(row, section));
        NSRunLoop::runUntilIdle();
    }
};

} // namespace

TEST_F(ClassicDevicePages, TheBasicRowsFollowThePointsAndASwitchLandsOnTheCamera)
{
    // Built by hand instead of through open(), because the talk mode row depends on
    // setCouldChangeAudioMode() and the page has to know this before it is pushed.
    auto page = std::make_shared<JVCameraBasicSettingViewController>();
    page->setDevId(kCamera);
    page->setDpManager(dp);
    page->setCouldChangeAudioMode(true);
    nav->pushViewController(page, false);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(texts(*page), (Rows { { L("ipc_basic_batterylock"), L("ipc_basic_hibernate"), L("ipc_basic_status_indicator"),
                                L("ipc_basic_picture_flip"), L("ipc_basic_osd_watermark"), L("ipc_basic_wdr"),
                                L("ipc_basic_night_vision") + "=" + L("ipc_basic_night_vision_auto"), L("ipc_basic_calibration"),
                                L("ipc_basic_talkmode") + "=" + L("ipc_basic_talkmode_one") } }));
    // Flip is off at camsim: the row (tapped, not only the switch) turns it on once reported.
    tap(*page, 0, 3);
    // The page's flag changes with the camera's report, so once it is true the kept value can be
    // read without another wait.
    ASSERT_TRUE(arrives([&] { return page->flag("103"); }));
    EXPECT_EQ(kept("classic", "103"), Value(true));
    // Night vision: off.
    tap(*page, 0, 6);
    ASSERT_TRUE(tapAlertButton(L("ipc_basic_night_vision_off")));
    // Off is the text "1" for this point, not false or "0".
    ASSERT_TRUE(arrives([&] { return page->nightMode() == "1"; }));
    EXPECT_EQ(kept("classic", "108"), Value("1"));
    EXPECT_EQ(page->sections()[0][6]["subTitle"], Value(L("ipc_basic_night_vision_off")));
}

TEST_F(ClassicDevicePages, TheBatteryLockGoesAtOnceBothWays)
{
    auto page = open<JVCameraBasicSettingViewController>();
    ASSERT_TRUE(page->flag("153")) << "camsim's battery starts unlocked";
    // Point 153 is true while the battery is unlocked, the reverse of what the row's name
    // suggests. It starts true, so the first tap must give false and the second true; the order of
    // the two values matters.
    for (bool unlocked : { false, true }) {
        SCOPED_TRACE(unlocked);
        tap(*page, 0, 0);
        ASSERT_TRUE(arrives([&] { return page->flag("153") == unlocked; }));
        EXPECT_EQ(kept("classic", "153"), Value(unlocked));
        EXPECT_EQ(page->sections()[0][0]["switch"].boolValue(), unlocked);
        EXPECT_FALSE(UITestDriver::findViewWithText(L("ipc_basic_batterylock_confirm"))) << "no question first";
    }
}

TEST_F(ClassicDevicePages, ASwitchTheCameraIgnoresTimesOutAndSpringsBack)
{
    auto page = open<JVCameraBasicSettingViewController>();
    ignore({ "101" });
    auto clock = ManualClock::install();
    tap(*page, 0, 2);
    ASSERT_TRUE(publishesAnswered());
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("101") + 1);
    NSRunLoop::runUntilIdle();
    // A further second and another drain let follow-up work scheduled after the timeout run before
    // the error is looked for.
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(errorShown(L("ipc_dp_save_fail")));
    // The indicator was on before the tap, so the rejected change was to off and both the flag and
    // the row must read on again.
    EXPECT_TRUE(page->flag("101"));
    EXPECT_TRUE(page->sections()[0][2]["switch"].boolValue());
}

TEST_F(ClassicDevicePages, ASharedCameraOffersOnlyTheTalkModeWhichSurvivesARelaunch)
{
    model()->setIsShare(true);
    // No manager is set on this page: the talk mode goes through the camera service and needs no
    // camera point.
    auto page = std::make_shared<JVCameraBasicSettingViewController>();
    page->setDevId(kCamera);
    page->setCouldChangeAudioMode(true);
    nav->pushViewController(page, false);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(texts(*page), (Rows { { L("ipc_basic_talkmode") + "=" + L("ipc_basic_talkmode_one") } }));
    tap(*page, 0, 0);
    auto talk = top<JVTalkModeViewController>();
    ASSERT_TRUE(talk);
    // With nothing remembered the basic page still names the one-way mode as its value, but here
    // neither row is ticked. Mode 0 is therefore distinct from a chosen mode 1.
    EXPECT_FALSE(talk->sections()[0][0]["isSelect"].boolValue()) << "no mode remembered yet";
    EXPECT_FALSE(talk->sections()[0][1]["isSelect"].boolValue());
    EXPECT_FALSE(talk->table()->bounces());
    EXPECT_EQ(talk->table()->separatorInset().value_or(UIEdgeInsets {}).left, 15);
    tap(*talk, 0, 1);
    // Choosing a mode closes the talk page by itself, and the basic page underneath has to show
    // the new value.
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().back() == page; }));
    EXPECT_EQ(texts(*page), (Rows { { L("ipc_basic_talkmode") + "=" + L("ipc_basic_talkmode_two") } }));
    // The reload plays the part of a relaunch: the mode has to come from what the service stored.
    // Row 1 is kept as mode 2.
    JarvoSmartCameraService::sharedService().reload();
    EXPECT_EQ(JarvoSmartCameraService::sharedService().audioModeForCamera(kCamera), 2);
}

TEST_F(ClassicDevicePages, TheBatteryThresholdIsPickedWithinTheSchemaAndCancelShowsTheCamerasValue)
{
    auto page = open<JVElectricityManageViewController>();
    EXPECT_EQ(texts(*page), (Rows { { L("ipc_electric_percentage") + "=50%",
                                L("ipc_electric_power_source") + "=" + L("ipc_electric_power_source_batt"),
                                L("ipc_electric_lowpower_level") + "=20%" } }));
    // The panel waits below the page, 265 high, its square buttons side by side at its foot.
    auto panel = page->alertPickerView();
    ASSERT_TRUE(panel);
    // A top edge equal to the page's height puts the panel just out of sight under the lower edge.
    EXPECT_EQ(panel->frame(), CGRect::make(0, page->view()->bounds().size.height, page->view()->bounds().size.width, 265));
    EXPECT_EQ(panel->titleLabel()->text(), L("ipc_electric_lowpower_tip"));
    double w = panel->frame().size.width;
    EXPECT_EQ(panel->cancelButton()->frame(), CGRect::make(0, 265 - 48, w / 2, 48));
    EXPECT_EQ(panel->confirmButton()->frame(), CGRect::make(w / 2, 265 - 48, w / 2, 48));
    for (const auto& button : { panel->cancelButton(), panel->confirmButton() })
        EXPECT_EQ(button->layer()->cornerRadius(), 0);
    EXPECT_EQ(panel->cancelButton()->titleForState(UIControlStateNormal).value_or(""), L("action_cancel"));
    EXPECT_EQ(panel->confirmButton()->titleForState(UIControlStateNormal).value_or(""), L("jv_alert_confirm"));
    auto picker = panel->pickerView();
    // Both ends count, so 50 - 10 + 1 gives 41 rows. Row r stands for 10 + r percent, which makes
    // the current 20% row 10.
    EXPECT_EQ(page->pickerView_numberOfRowsInComponent(*picker, 0), 41) << "10 to 50";
    EXPECT_EQ(page->pickerView_titleForRow_forComponent(*picker, 0, 0), "10");
    EXPECT_EQ(picker->selectedRowInComponent(0), 10) << "20 is row 10";
    tap(*page, 0, 2);
    EXPECT_TRUE(page->isPickerShow());
    // Row 25 is 10 + 25 = 35 percent, sent as a number without the percent sign the row shows.
    page->pickerView_didSelectRow_inComponent(*picker, 25, 0);
    page->confirmButtonTap();
    ASSERT_TRUE(arrives([&] { return kept("classic", "147") == Value(35); }));
    // The write is done once the camera confirmed it, not when the row shows it.
    ASSERT_TRUE(arrives([&] { return page->sections()[0][2]["subTitle"] == Value("35%") && dp->pendingCount() == 0; }));
    // Cancel: the camera's value again.
    tap(*page, 0, 2);
    // Row 0 would be 10%. Cancelling drops that pick, and the empty pending list shows it was
    // never sent.
    page->pickerView_didSelectRow_inComponent(*picker, 0, 0);
    page->cancelButtonTap();
    EXPECT_EQ(page->lowPower(), "35%");
    EXPECT_EQ(dp->pendingCount(), 0u);
}

TEST_F(ClassicDevicePages, TheSDCardShowsItsCapacityAndSwitchesRecording)
{
    auto page = open<JVSDCardSettingViewController>(false);
    // The card's figures come in after the page is pushed, and until then there are no sections to
    // compare.
    ASSERT_TRUE(arrives([&] { return !page->sections().empty(); }));
    EXPECT_EQ(texts(*page),
        (Rows { { L("ipc_sdcard_capacity_total") + "=29.67G", L("ipc_sdcard_capacity_used") + "=1.00G",
                    L("ipc_sdcard_capacity_residue") + "=28.67G" },
            { L("ipc_sdcard_record_switch") }, { L("ipc_sdcard_record_mode_event"), L("ipc_sdcard_record_mode_ctns") },
            { L("ipc_sdcard_remove"), L("ipc_sdcard_format") } }));
    // Sections: a 42-point titled header with its label or a bare 20-point
    // gap; under each an empty footer text, a 1-point gap without a view.
    auto looksRight = [&](const std::vector<std::string>& titles) {
        // Takes one title for each section, with an empty string for a plain gap. The layout is
        // brought up to date first, because the heights and header views below are read from the
        // table as it is laid out.
        auto table = page->table();
        table->layoutIfNeeded();
        ASSERT_EQ(page->footerTitles(), std::vector<std::string>(titles.size(), ""));
        ASSERT_EQ(table->numberOfSections(), long(titles.size()));
        for (long section = 0; section < long(titles.size()); ++section) {
            SCOPED_TRACE(section);
            const std::string& title = titles[std::size_t(section)];
            EXPECT_EQ(table->rectForHeaderInSection(section).size.height, title.empty() ? 20 : 42);
            EXPECT_EQ(table->rectForFooterInSection(section).size.height, 1);
            EXPECT_FALSE(table->footerViewForSection(section));
            auto header = table->headerViewForSection(section);
            // A header view exists exactly where there is a title. The 20-point gap is height
            // alone.
            EXPECT_EQ(bool(header), !title.empty());
            if (header && !title.empty()) {
                ASSERT_EQ(header->subviews().size(), 1u);
                auto label = std::dynamic_pointer_cast<UILabel>(header->subviews()[0]);
                ASSERT_TRUE(label);
                EXPECT_EQ(label->text(), title);
            }
        }
    };
    // An ASSERT inside the lambda leaves just the lambda. This wrapper carries the failure out and
    // stops the test.
    ASSERT_NO_FATAL_FAILURE(looksRight({ L("ipc_sdcard_capacity"), "", L("ipc_sdcard_record_mode_txt"), "" }));
    tap(*page, 2, 1);
    // Row 1 of the mode section is continuous recording, kept as the text "2".
    ASSERT_TRUE(arrives([&] { return page->sdCardRecordMode() == "2"; }));
    EXPECT_EQ(kept("sd", "151"), Value("2"));
    // Off: the mode goes, the card's rows move up.
    tap(*page, 1, 0);
    ASSERT_TRUE(arrives([&] { return !page->isEnableRecord(); }));
    // The mode section is removed outright, taking its title along, so four sections become three
    // and the remove and format rows move from section 3 to 2.
    EXPECT_EQ(page->sections().size(), 3u);
    EXPECT_EQ(kept("sd", "150"), Value(false));
    ASSERT_NO_FATAL_FAILURE(looksRight({ L("ipc_sdcard_capacity"), "", "" }));
}

TEST_F(ClassicDevicePages, AnAbnormalCardFormatsOnceConfirmed)
{
    // The card fails half-way, so the format ends quickly.
    camsim->control(kCamera, Value::dict({ { "sdStatus", 2 }, { "sdFormatFails", true } }));
    // The page opens onto the abnormal card's alert, and confirming it starts the format directly.
    auto page = open<JVSDCardSettingViewController>(false);
    ASSERT_TRUE(tapAlertButton(L("jv_alert_confirm")));
    // No second question: the abnormal card's alert was the offer.
    ASSERT_TRUE(page->formatProgressView());
    EXPECT_FALSE(UITestDriver::findViewWithText(L("pps_formate_sd")));
    // The format may be over quickly, so either sign counts: the command kept at point 111 or the
    // card's state at point 110 reading 4.
    ASSERT_TRUE(arrives([&] { return kept("sd", "111") == Value(true) || kept("sd", "110") == Value(4); })) << "camsim formats";
    // State 255: the ring goes and the failure is said; the list stays as it was.
    ASSERT_TRUE(arrives([&] { return !page->formatProgressView(); }));
    EXPECT_TRUE(errorShown(L("fail")));
    EXPECT_TRUE(page->sections().empty());
}

TEST_F(ClassicDevicePages, TheChimeIsSavedOnTheWayBackAndAnOfflineCameraLetsThePageGo)
{
    // Offline: the page goes at once and writes nothing.
    auto offline = open<JVSelectBellTypeViewController>(false);
    tap(*offline, 0, 2);
    // currentRow() is the tapped row plus one, since 0 is reserved for no choice: row 2 gives 3.
    EXPECT_EQ(offline->currentRow(), 3);
    // Settles everything still pending while the camera is online, so that the zero checked after
    // going back concerns the back button alone.
    ASSERT_TRUE(arrives([&] { return dp->pendingCount() == 0u; }));
    model()->setIsOnline(false);
    offline->backItemClicked();
    // A stack of one means that the root page alone is left.
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().size() == 1; }));
    EXPECT_FALSE(UITestDriver::findViewWithText(L("title_device_offline")));
    EXPECT_EQ(dp->pendingCount(), 0u);
    // The number 0 is the value camsim began with. A saved chime is text, as with "2" further
    // down, so the two cannot be confused.
    EXPECT_EQ(kept("classic", "165"), Value(0));

    model()->setIsOnline(true);
    auto page = open<JVSelectBellTypeViewController>(false);
    ASSERT_TRUE(arrives([&] { return page->table() != nullptr; }));
    EXPECT_EQ(page->currentRow(), 0) << "no chime chosen yet";
    tap(*page, 0, 1);
    EXPECT_TRUE(page->isExpand());
    page->timeView()->plusAction();
    page->timeView()->plusAction();
    // Two steps up from the initial 5 give 7.
    EXPECT_EQ(page->second(), 7);
    page->backItemClicked();
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().size() == 1; }));
    // Row 1 is chime 2, saved as text, while its seconds go to point 166 as a number. Both are
    // written on the way back, not when tapped.
    EXPECT_EQ(kept("classic", "165"), Value("2"));
    EXPECT_EQ(kept("classic", "166"), Value(7));
}

TEST_F(ClassicDevicePages, TheRingUnitsTuneAndVolumeLandAndUnbindingGoesAtOnce)
{
    auto page = open<JVCameraRingViewController>();
    EXPECT_TRUE(page->isPair());
    EXPECT_TRUE(page->ringEmptyView()->isHidden());
    EXPECT_EQ(page->slider()->value(), 40);
    tap(*page, 0, 2);
    // Tunes count from 1 and are text, so row 2 becomes "3".
    ASSERT_TRUE(arrives([&] { return page->tune() == "3"; }));
    EXPECT_TRUE(JVProgressHUD::allHUDForView(page->view()).empty()) << "the wait goes with the answer";
    EXPECT_EQ(kept("classic", "156"), Value("3"));
    // Released on the volume row's own slider: the whole value, once.
    ASSERT_TRUE(page->slider());
    // 73.8 tells cutting off from rounding: the camera must get 73, not 74.
    page->slider()->setValue(73.8f);
    // Setting a slider's value from code sends no action, so the release has to be sent by hand
    // for the page to write the volume.
    page->slider()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(arrives([&] { return page->volume() == 73; }));
    // The slider itself also moves to the whole number the camera reported.
    EXPECT_EQ(page->slider()->value(), 73);
    EXPECT_EQ(kept("classic", "157"), Value(73));
    // Unbinding goes without a question.
    tap(*page, 2, 0);
    EXPECT_FALSE(UITestDriver::findViewWithText(L("ipc_setting_ring_remove") + "?"));
    EXPECT_FALSE(UITestDriver::findViewWithText(L("Confirm")));
    ASSERT_TRUE(arrives([&] { return !page->isPair(); }));
    EXPECT_TRUE(JVProgressHUD::allHUDForView(page->view()).empty());
    EXPECT_FALSE(page->ringEmptyView()->isHidden());
    // Unbinding writes the text "0" to point 155, and the page shows its empty view once that is
    // reported.
    EXPECT_EQ(kept("classic", "155"), Value("0"));
}

TEST_F(ClassicDevicePages, TheChimePagesRowsCarryTheirMarkAndTheChosenOneIsChecked)
{
    // Held for the whole test because the cells' marks come from the app's resources.
    testsupport::ScopedAppResources resources;
    auto page = open<JVSelectBellTypeViewController>(false);
    // Asks the table afresh on each call, so the same helper gives a row's height both before and
    // after it opens.
    auto rowHeight = [&](long row) { return page->table()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0)).size.height; };
    for (long row = 0; row < 3; ++row) {
        auto cell = page->cellAt(row);
        ASSERT_TRUE(cell) << row;
        auto mark = cell->selectButton();
        // The chosen mark is the button's highlighted image, so a row without it could not show
        // that it is selected.
        EXPECT_TRUE(mark->imageForState(UIControlStateNormal) && mark->imageForState(UIControlStateHighlighted)) << "both marks are drawn";
        EXPECT_FALSE(mark->isHighlighted()) << "no chime chosen yet";
        EXPECT_DOUBLE_EQ(cell->titleLabel()->textColor()->alpha(), 0.5);
        EXPECT_EQ(cell->lineView()->isHidden(), row == 2) << "no line under the last row";
        EXPECT_EQ(rowHeight(row), 50);
    }
    // Digital opens its row with the stepper; another choice closes it again.
    struct Step {
        // Row tapped in this step.
        long tapped;
        // Height expected of the digital row, row 1, after the tap: 100 with the stepper open, 50
        // when closed.
        double digitalHeight;
    };
    // Both steps act on the same page, so their order matters: the second checks that choosing row
    // 2 closes what the first one opened.
    for (Step step : { Step { 1, 100 }, Step { 2, 50 } }) {
        SCOPED_TRACE(step.tapped);
        tap(*page, 0, step.tapped);
        for (long row = 0; row < 3; ++row) {
            auto cell = page->cellAt(row);
            EXPECT_EQ(cell->selectButton()->isHighlighted(), row == step.tapped) << row;
            EXPECT_DOUBLE_EQ(cell->titleLabel()->textColor()->alpha(), row == step.tapped ? 1.0 : 0.5) << row;
        }
        EXPECT_EQ(rowHeight(1), step.digitalHeight);
        auto digital = page->cellAt(1);
        // A height of 50 means closed, and the stepper and the subtitle have to disappear with it.
        EXPECT_EQ(digital->timeView()->isHidden(), step.digitalHeight == 50);
        EXPECT_EQ(digital->subTitleLabel()->isHidden(), step.digitalHeight == 50);
        EXPECT_EQ(digital->lineView()->frame().maxY(), step.digitalHeight) << "the line follows the row's foot";
    }
}

// How the chime page with its digital row open, and the ring page empty
// and bound, look.
TEST_F(ClassicDevicePages, TheChimeAndRingPagesLookAsDrawn)
{
    testsupport::ScopedAppResources resources;
    auto chime = open<JVSelectBellTypeViewController>(false);
    tap(*chime, 0, 1);
    ASSERT_TRUE(chime->isExpand());
    // One step up, so the picture shows a changed number of seconds and not the initial one.
    chime->timeView()->plusAction();
    window->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "chime_digital_open"));
    // Popped directly, without backItemClicked(), so the chime is not saved on the way to the ring
    // page.
    nav->popViewControllerAnimated(false);
    NSRunLoop::runUntilIdle();
    auto ring = open<JVCameraRingViewController>();
    ASSERT_TRUE(ring->isPair());
    window->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "ring_bound"));
    tap(*ring, 2, 0);
    ASSERT_TRUE(arrives([&] { return !ring->isPair(); }));
    // The progress indicator must be gone before the picture is taken, or it would be drawn over
    // the empty page.
    EXPECT_TRUE(arrives([&] { return JVProgressHUD::allHUDForView(ring->view()).empty(); }));
    window->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "ring_empty"));
}

TEST_F(ClassicDevicePages, TheEmptyRingPagesAddButtonShowsItsWholeTitle)
{
    testsupport::ScopedAppResources resources;
    auto page = open<JVCameraRingViewController>();
    // The ring is still bound here, so the button is measured inside the hidden empty view.
    auto button = page->pairButton();
    ASSERT_TRUE(button);
    const std::string title = button->titleLabel()->text();
    EXPECT_EQ(title, L("ipc_setting_ring_add"));
    // 1000 points is far wider than the title, so this is the width the text needs uncut.
    double needed = button->titleLabel()->sizeThatFits(CGSize { 1000, 32 }).width;
    // The title must leave 16 points of the button's width free, and the next check sets a minimum
    // width of 80 for short titles.
    EXPECT_LE(needed, button->frame().size.width - 16) << title << " is cut";
    EXPECT_GE(button->frame().size.width, 80);
    // Half a point of tolerance allows for a frame placed on whole points.
    EXPECT_NEAR(button->frame().midX(), page->ringEmptyView()->bounds().size.width / 2, 0.5) << "centred";
}

TEST_F(ClassicDevicePages, ATuneWriteTheCameraIgnoresTimesOutAndThePageStays)
{
    auto page = open<JVCameraRingViewController>();
    // Remembered from the page before the tap, so the test does not depend on which tune camsim
    // starts with.
    std::string before = page->tune();
    ignore({ "156" });
    auto clock = ManualClock::install();
    tap(*page, 0, 3);
    ASSERT_TRUE(publishesAnswered());
    // Proves the wait indicator was there, which gives meaning to its absence after the timeout.
    EXPECT_FALSE(JVProgressHUD::allHUDForView(page->view()).empty());
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("156") + 1);
    NSRunLoop::runUntilIdle();
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(errorShown(L("ipc_dp_save_fail")));
    EXPECT_TRUE(JVProgressHUD::allHUDForView(page->view()).empty()) << "the wait goes";
    EXPECT_EQ(page->tune(), before);
    EXPECT_TRUE(page->isPair());
}

TEST_F(ClassicDevicePages, AFailedVolumeWriteIsShownAndTheSliderReturns)
{
    auto page = open<JVCameraRingViewController>();
    ignore({ "157" });
    auto clock = ManualClock::install();
    // Setting the value moves the thumb, and the next call reports 90 as the user's choice. Both
    // are needed: without the first, the slider would already stand at 40 and its return would
    // prove nothing.
    page->slider()->setValue(90);
    page->didChangeCameraRingVolume(90);
    ASSERT_TRUE(publishesAnswered());
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("157") + 1);
    NSRunLoop::runUntilIdle();
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(errorShown(L("ipc_dp_save_fail")));
    EXPECT_EQ(page->slider()->value(), 40);
    EXPECT_EQ(kept("classic", "157"), Value(40));
}

// An empty battery charges only on the cable; on its own it reads 0%.
TEST_F(ClassicDevicePages, AnEmptyBatteryReadsChargingOnlyOnTheCable)
{
    // Kept to build each case from and to put back at the end.
    const Value all = model()->dps();
    struct Case {
        const char* source;
        std::string shown;
    };
    // Both cases have a charge of 0. Source "1" is the cable and reads as charging, while "0" is
    // the battery and shows the plain percentage.
    for (const Case& c : { Case { "1", L("ipc_electric_power_charging") }, Case { "0", "0%" } }) {
        Value dps = all;
        dps.set("145", std::int64_t(0));
        dps.set("146", c.source);
        // Set before the page is opened, so its first rows are already built from the changed
        // points.
        model()->setDps(dps);
        auto page = open<JVElectricityManageViewController>(false);
        EXPECT_EQ(texts(*page)[0][0], L("ipc_electric_percentage") + "=" + c.shown) << c.source;
        // Back to the root, so the next case opens a new page on the same stack.
        nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
    }
    model()->setDps(all);
}

TEST_F(ClassicDevicePages, ACameraThatDoesNotReportItsCardIsToldSoWithoutALastingIndicator)
{
    const Value all = model()->dps();
    // Points 110 and 109 are removed one at a time: either one missing is enough for the message.
    for (const char* missing : { "110", "109" }) {
        Value dps = all;
        dps.remove(missing);
        model()->setDps(dps);
        auto page = open<JVSDCardSettingViewController>(false);
        // Checked without arrives(): the message has to be up by the time open() returns, not
        // after a timeout.
        EXPECT_TRUE(errorShown(L("ipc_sdcard_not_reported"))) << missing;
        EXPECT_TRUE(indicatorsGone()) << missing;
        EXPECT_TRUE(JVProgressHUD::allHUDForView(page->view()).empty()) << missing;
        EXPECT_TRUE(page->sections().empty()) << missing;
        // The alert is closed and the page popped between rounds, so the second missing point
        // cannot pass on the first one's message.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
        model()->setDps(all);
    }
}

TEST_F(ClassicDevicePages, AThresholdTheCameraDoesNotTakeShowsTheErrorAndTheCamerasValue)
{
    auto page = open<JVElectricityManageViewController>();
    ignore({ "147" });
    auto clock = ManualClock::install();
    auto picker = page->alertPickerView()->pickerView();
    page->pickerView_didSelectRow_inComponent(*picker, 30, 0);
    // Row 30 is 40%. The page shows the pick before it is confirmed, which is why a failed write
    // has to restore the old value.
    EXPECT_EQ(page->lowPower(), "40%");
    page->confirmButtonTap();
    ASSERT_TRUE(publishesAnswered());
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("147") + 1);
    NSRunLoop::runUntilIdle();
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(errorShown(L("ipc_dp_save_fail")));
    EXPECT_EQ(page->lowPower(), "20%");
    EXPECT_EQ(page->sections()[0][2]["subTitle"], Value("20%"));
    // The wheel is turned back along with the text: row 10 is 20% again.
    EXPECT_EQ(picker->selectedRowInComponent(0), 10);
}

TEST_F(ClassicDevicePages, AChimeSaveTheCameraDoesNotTakeSaysSoAndThenLetsThePageGo)
{
    auto page = open<JVSelectBellTypeViewController>(false);
    tap(*page, 0, 0);
    EXPECT_EQ(page->currentRow(), 1);
    ignore({ "165" });
    auto clock = ManualClock::install();
    page->backItemClicked();
    // The save goes out when the user leaves, so the publish is awaited here and not after the
    // tap.
    ASSERT_TRUE(publishesAnswered());
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("165") + 1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(UITestDriver::findViewWithText(L("fail"))) << "the warning says it failed";
    EXPECT_EQ(top<JVSelectBellTypeViewController>(), page) << "the page waits for the warning";
    EXPECT_EQ(kept("classic", "165"), Value(0));
    // Three seconds are enough for the warning to close, and the page leaves after it. The pop
    // itself is still awaited.
    clock->advance(3);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(arrives([&] { return nav->viewControllers().size() == 1; })) << "gone once the warning has closed";
}

// Calibration turns the motor through its whole range: it goes only after
// the user confirms, and lands on camsim as point 132.
TEST_F(ClassicDevicePages, CalibrationAsksFirstThenReachesTheCamera)
{
    auto page = open<JVCameraBasicSettingViewController>();
    ASSERT_EQ(kept("classic", "132"), Value(false));
    // The row is looked up by its title, because its position depends on which rows the camera
    // offers. Should the title be missing, row stays -1 and the assertion stops the test before a
    // tap.
    long row = -1;
    for (std::size_t i = 0; i < page->sections()[0].size(); ++i)
        if (page->sections()[0][i]["title"].stringValue() == L("ipc_basic_calibration"))
            row = long(i);
    ASSERT_GE(row, 0);
    // Cancelling comes first, while point 132 is still false; once it has been confirmed, an
    // unwanted write could no longer be noticed.
    tap(*page, 0, row);
    ASSERT_TRUE(tapAlertButton(L("jv_cancel")));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(kept("classic", "132"), Value(false)) << "cancelled: nothing was sent";
    tap(*page, 0, row);
    ASSERT_TRUE(tapAlertButton(L("jv_confirm")));
    ASSERT_TRUE(arrives([&] { return kept("classic", "132") == Value(true); }));
    EXPECT_TRUE(arrives([&] { return bool(UITestDriver::findViewWithText(L("success"))); })) << "the user hears it went";
}

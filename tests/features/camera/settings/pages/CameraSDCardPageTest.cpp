// The SD-card page through mosquitto with camsim as the camera: the
// capacity texts as a table (what is left read off the figures shown), the page
// reading the card's state and capacity, a format whose progress camsim
// reports step by step on the manual clock's 2 s polls ending in success
// (the new capacity read) or in a failure that says so, a page closed
// mid-format that asks the camera nothing more, the tips of a full, busy or
// missing card, the card taken out, the recording mode picked on the
// option page (a refusal keeping it open), and the schedule row handing
// the record switch to the host's timers.

#include <gtest/gtest.h>

#include "features/camera/settings/JarvoSmartCameraLocalizable.h"
#include "features/camera/settings/pages/JarvoSmartCameraSDCardSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ScreenWaits.h"
#include "sdk/camera/kit/storage/JarvoSmartCameraStorage.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "uikit/core/JVProgressHUD.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/features/camera/settings/pages/CameraSettingBrokerWorld.h"
#include "tests/features/camera/settings/SettingsToastChecks.h"

namespace {

using namespace camerasettingworld;
using SDPage = JarvoSmartCameraSDCardSettingViewController;

// Shared ground for the card tests: the camera's schema is widened by the card's points, and their
// starting values are taken from camsim itself, so the page and the simulated card begin in
// agreement. The two fixtures below that leave out a point build on the same list.
class CameraSDCardPage : public CameraSettingBrokerWorld {
protected:
    // Point ids and codes go in pairs, and both are used later: card() looks a value up by id,
    // such as "110", while the fixtures with an unread point filter by code. sd_format_state needs
    // its wide range because it carries progress as well as results: the tests meet 25 for a
    // quarter done and 255 for a failed format.
    Value extraSchema() override
    {
        Value schema = Value::array();
        auto point = [&](int id, const char* code, Value property) { addSchemaPoint(schema, id, code, std::move(property)); };
        auto boolean = [] { return Value::dict({ { "type", "bool" } }); };
        point(110, "sd_status", Value::dict({ { "type", "value" }, { "min", 1 }, { "max", 5 } }));
        point(109, "sd_storge", Value::dict({ { "type", "string" }, { "maxlen", 255 } }));
        point(111, "sd_format", boolean());
        point(117, "sd_format_state", Value::dict({ { "type", "value" }, { "min", -20000 }, { "max", 20000 } }));
        point(112, "sd_umount", boolean());
        point(150, "record_switch", boolean());
        point(199, "record_loop", boolean());
        point(197, "record_mute", boolean());
        point(151, "record_mode", Value::dict({ { "type", "enum" }, { "range", Value::array({ "1", "2" }) } }));
        return schema;
    }
    // What camsim's card starts with, as the cloud would record it.
    Value extraPoints() override { return camsim->control(kCamera, Value::dict())["sd"]; }
    // Opens the page and waits until its capacity is held as a dictionary, so a test starts from a
    // loaded page. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value. Tests where a tip or a missing point holds the capacity back call open()
    // directly, since this wait would fail there.
    std::shared_ptr<SDPage> openCard()
    {
        auto page = open<SDPage>();
        EXPECT_TRUE(arrives([&] { return page->sdCardInfo().isDictionary(); })) << "the capacity is read";
        return page;
    }
    // Asks camsim afresh on each call, so a check against it sees what the camera holds and not
    // the page's copy. The key is the point's id as a string.
    Value card(const char* point) { return camsim->control(kCamera, Value::dict())["sd"][point]; }
    // One 2 s poll on the manual clock, then camsim's answer.
    void poll(ManualClock& clock, const std::function<bool()>& answered)
    {
        // The clock moves first and the wait follows: the advance makes the poll due, but its
        // answer still has to come back from camsim. Advancing again before it lands would blur
        // which poll brought which step.
        clock.advance(JarvoSmartCameraStorage::kPollInterval);
        EXPECT_TRUE(arrives(answered));
    }
};

} // namespace

namespace {

// A camera that does not answer one of the card's reads: the page stops
// its spinner, says so and shows its recording rows.
class CameraSDCardPageUnread : public CameraSDCardPage {
protected:
    // Builds the full list and copies over what does not carry the unread code. The member is read
    // at the time of the call, so a derived constructor has to set it before the schema is asked
    // for.
    Value extraSchema() override
    {
        Value schema = Value::array();
        // Held in a local so that the array outlives the loop; ranging over a member of a
        // temporary could leave the loop with a dangling reference.
        const Value all = CameraSDCardPage::extraSchema();
        for (const auto& point : all.arrayValue())
            if (point["code"].stringValue() != unread)
                schema.append(point);
        return schema;
    }
    // Code, not id, of the point the camera is to lack. Set by the constructors of the derived
    // fixtures.
    std::string unread;
};

class CameraSDCardPageNoStatus : public CameraSDCardPageUnread {
protected:
    CameraSDCardPageNoStatus() { unread = "sd_status"; }
};

class CameraSDCardPageNoCapacity : public CameraSDCardPageUnread {
protected:
    CameraSDCardPageNoCapacity() { unread = "sd_storge"; }
};

// Looks at the type of each HUD on the view, because a toast may be a HUD too and must not be
// taken for a running spinner.
bool spinnerShows(const std::shared_ptr<UIView>& view)
{
    for (const auto& hud : JVProgressHUD::allHUDForView(view))
        if (hud->type() == JVProgressHUDTypeLoadingDefault)
            return true;
    return false;
}

} // namespace

// A figure is divided by 1048576 to give gigabytes with two decimals: 31115346 / 1048576 = 29.674,
// shown as 29.67G. Free is then 29.67 - 1.00 = 28.67G, so that the three texts add up on screen.
// Text that is no number, has too few fields or holds a negative total gives zeros in all three.
TEST(CameraSDCardTexts, TheFiguresAreGigabytesAndWhatIsLeftIsTheShownDifference)
{
    // The text holds total, used and free in that order, parted by bars; the other three members
    // are the strings expected on the page.
    struct Case {
        const char* text;
        const char* total;
        const char* used;
        const char* free;
    };
    // The camera's free figure is not what shows: 27.66G and 28.67G of it read alike.
    for (const auto& c : std::vector<Case> { { "31115346|1048576|29000000", "29.67G", "1.00G", "28.67G" },
             { "31115346|1048576|30066770", "29.67G", "1.00G", "28.67G" }, { "0|0|0", "0.00G", "0.00G", "0.00G" },
             { "31115346|31115346|0", "29.67G", "29.67G", "0.00G" }, { "2097152|1572864|524288", "2.00G", "1.50G", "0.50G" },
             { "1|2", "0.00G", "0.00G", "0.00G" }, { "junk", "0.00G", "0.00G", "0.00G" },
             { "-1048576|0|0", "0.00G", "0.00G", "0.00G" } }) {
        auto t = SDPage::capacityTexts(JarvoSmartCameraStorage::capacityOf(Value(c.text)));
        EXPECT_EQ(t.total, c.total) << c.text;
        EXPECT_EQ(t.used, c.used) << c.text;
        EXPECT_EQ(t.free, c.free) << c.text;
    }
}

// Covers the page as loaded and then its switches. The order matters: the loop and sound rows are
// tried while recording is on, because turning the record switch off takes dependent rows away.
TEST_F(CameraSDCardPage, TheCardsCapacityAndRecordingRowsComeFromTheCamera)
{
    auto page = openCard();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "sdcard_page"));
    // A row is written as its title, followed by an equals sign and its right-hand text where it
    // has one. Order counts too, so a row that moves fails here.
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Total=29.67G", "Used=1.00G", "Free=28.67G", "Record to the card",
                                "Loop recording", "Record without sound", "Recording mode=On events", "Recording schedule",
                                "Remove the card" }));
    EXPECT_TRUE(page->tableView()->tableFooterView()) << "the format button";
    // Loop and silent recording: each switch writes its own point, and the
    // card keeps the opposite of what the row showed.
    for (auto [text, point] : { std::pair { "Loop recording", "199" }, std::pair { "Record without sound", "197" } }) {
        SCOPED_TRACE(text);
        auto toggle = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row(*page, text));
        ASSERT_TRUE(toggle);
        bool before = toggle->switchOn;
        // The row and the camera must agree before the change; otherwise the later check for the
        // opposite value could pass without the switch having written anything.
        ASSERT_EQ(card(point), Value(before));
        toggle->switchValuedChanged(nullptr);
        ASSERT_TRUE(arrives([&] { return toggle->switchOn != before; })) << "once the card reports it";
        EXPECT_EQ(card(point), Value(!before));
        // Three capacity rows and six others: neither of these switches may add or drop a row.
        EXPECT_EQ(texts(*page).size(), 9u) << "the list stays";
    }
    // The record switch off: the rows that depend on it go.
    std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row(*page, "Record to the card"))->switchValuedChanged(nullptr);
    ASSERT_TRUE(arrives([&] { return !row(*page, "Loop recording"); }));
    EXPECT_EQ(card("150"), Value(false));
    // Nine rows less three. The wait above watches just the loop row, so the count is what shows
    // that others went with it.
    EXPECT_EQ(texts(*page).size(), 6u);
}

// Follows one format to its end. The first look is taken without moving the clock and gives 0.25;
// three polls then bring 0.5, 0.75 and the end, which makes 6 s of manual time and no real waiting
// between looks.
TEST_F(CameraSDCardPage, AFormatReportsItsProgressOnEachPollAndReadsTheEmptyCard)
{
    auto page = openCard();
    // Installed before the format starts, so that its polls wait for this clock, and after the
    // page has loaded.
    auto clock = ManualClock::install();
    page->formatSDCard();
    ASSERT_TRUE(page->firmwareLoadingView());
    ASSERT_TRUE(arrives([&] { return page->firmwareLoadingView()->ringProgress() == 0.25; })) << "the first look";
    EXPECT_EQ(card("110"), Value(4)) << "the camera formats";
    poll(*clock, [&] { return page->firmwareLoadingView()->ringProgress() == 0.5; });
    poll(*clock, [&] { return page->firmwareLoadingView()->ringProgress() == 0.75; });
    poll(*clock, [&] { return page->firmwareLoadingView() == nullptr; });
    // The row is tested for null before its text is read, because the list may be without it while
    // the wait is running. Used falls from 1.00G to 0.00G, which shows that the capacity was read
    // again after the format.
    ASSERT_TRUE(arrives([&] { return row(*page, "Used") && row(*page, "Used")->rightText() == std::optional<std::string>("0.00G"); }))
        << "the new capacity is read";
    // The status has gone from 4, formatting, back to the 1 of a usable card.
    EXPECT_EQ(card("110"), Value(1));
    clock->advance(1); // the box fades out
}

// The same start as a good format, with the first look at 0.25, but the next poll meets state 255.
// The box must go, a toast must say that it failed, and the capacity held from before must stay as
// it was.
TEST_F(CameraSDCardPage, AFailedFormatSaysSoAndReadsNothingMore)
{
    auto page = openCard();
    // Set before the format is started, so that the failure is already arranged when the camera
    // begins to report.
    camsim->control(kCamera, Value::dict({ { "sdFormatFails", true } }));
    auto clock = ManualClock::install();
    page->formatSDCard();
    ASSERT_TRUE(arrives([&] { return page->firmwareLoadingView() && page->firmwareLoadingView()->ringProgress() == 0.25; }));
    poll(*clock, [&] { return page->firmwareLoadingView() == nullptr; });
    EXPECT_TRUE(settingstoast::saidByToast(page->view(), jv_localized("fail"))) << UITestDriver::viewDump(false);
    // The raw state is looked for in the whole view dump, not just in the toast, so it may not
    // turn up elsewhere on the screen either.
    EXPECT_EQ(UITestDriver::viewDump(false).find("format state 255"), std::string::npos) << "the reason is not the user's";
    EXPECT_EQ(card("117"), Value(255));
    // This is the raw figure from the camera, the one shown as 1.00G, not the text of the row.
    EXPECT_EQ(page->sdCardInfo()["usedSpace"], Value(1048576)) << "no capacity read after a failure";
    clock->advance(3); // the box and the toast go
}

// Closes the page after the first look and proves two things: that the page is freed, and that the
// format state stays where that look left it. A poll that lived on would show in either check.
TEST_F(CameraSDCardPage, ClosingThePageMidFormatStopsItsPolls)
{
    auto page = openCard();
    auto clock = ManualClock::install();
    page->formatSDCard();
    ASSERT_TRUE(arrives([&] { return page->firmwareLoadingView()->ringProgress() == 0.25; }));
    nav->popViewControllerAnimated(false);
    NSRunLoop::runUntilIdle();
    // The weak pointer is taken while the test still owns the page. Once the navigation stack and
    // the test have both let go, a timer or a waiting answer that still held the page would keep
    // this from expiring.
    std::weak_ptr<SDPage> gone = page;
    page.reset();
    ASSERT_TRUE(gone.expired()) << "nothing keeps the closed page";
    // The camera may not have answered the look before the page closed;
    // its answer still lands. Looks after it would be the page's polls.
    ASSERT_TRUE(arrives([&] { return dp->pendingCount() == 0; })) << "the camera answers the last look";
    // Three intervals are as long as a whole successful format takes, so a surviving poll would
    // have had time to move the state from 25 on to 50 and beyond.
    for (int i = 0; i < 3; ++i)
        clock->advance(JarvoSmartCameraStorage::kPollInterval);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(dp->pendingCount(), 0u) << "no look is waiting";
    EXPECT_EQ(card("117"), Value(25)) << "the camera was asked nothing more";
    clock->advance(1); // the box of the closed page fades out
}

// Status 2 brings a tip that is itself the question. Cancel leaves the status at 2 and closes the
// page; OK starts the format at once, with no further question, and the page stays to show the
// progress.
TEST_F(CameraSDCardPage, AnUnreadableCardIsFormattedOnceTheUserAgreesToItsTip)
{
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        bool formats;
        bool stays;
    };
    for (const auto& c : std::vector<Case> { { "cancelled", "Cancel", nullptr, false, false },
             { "agreed", "OK", nullptr, true, true } }) {
        camsim->control(kCamera, Value::dict({ { "sdStatus", 2 } }));
        auto page = open<SDPage>();
        ASSERT_TRUE(arrives([] { return UITestDriver::findViewWithText("The SD card cannot be read. Format it?") != nullptr; }))
            << c.name;
        // An alert takes touches once it has come in.
        ASSERT_TRUE(arrives([&] { return bool(UITestDriver::tapViewWithText(c.first)); })) << c.name;
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(UITestDriver::findViewWithText("Formatting erases every recording on the card. Go on?"))
            << c.name << ": the tip was the question";
        if (c.second) {
            ASSERT_TRUE(arrives([] {
                return UITestDriver::findViewWithText("Formatting erases every recording on the card. Go on?") != nullptr;
            })) << c.name;
            EXPECT_EQ(card("110"), Value(2)) << c.name << ": nothing is formatted on the first answer";
            ASSERT_TRUE(arrives([&] { return bool(UITestDriver::tapViewWithText(c.second)); })) << c.name;
            NSRunLoop::runUntilIdle();
        }
        // Either sign will do, because the format may already have moved on by the time camsim is
        // asked: the status reads 4 while it runs, and the state rises above 0 with the first
        // progress.
        if (c.formats)
            EXPECT_TRUE(arrives([&] { return card("110") == Value(4) || card("117").intValue() > 0; })) << c.name;
        else
            EXPECT_EQ(card("110"), Value(2)) << c.name;
        EXPECT_EQ(nav->viewControllers().back() == page, c.stays) << c.name;
        // Weak, so that the test does not itself keep the box alive while it waits for it to go.
        // In the cancelled case it is never set and counts as expired straight away, so the wait
        // at the end passes at once.
        std::weak_ptr<UIView> box;
        if (c.formats) {
            EXPECT_TRUE(page->firmwareLoadingView()) << c.name << ": the progress box shows";
            box = page->firmwareLoadingView();
        }
        // Alerts go first, then the page, then the test's own reference, so that no alert or page
        // of this case is left for the text searches of the next one.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
        page.reset();
        // The closed page's progress box fades out before the next case.
        EXPECT_TRUE(arrives([&] { return box.expired(); })) << c.name;
        // Both cases share one camsim, so the card is put back to its normal status once the case
        // is over.
        camsim->control(kCamera, Value::dict({ { "sdStatus", 1 } }));
    }
}

// Without sd_status the first read fails. The page must not go on to offer recording, removal or
// formatting, since it does not know what card it would be acting on.
TEST_F(CameraSDCardPageNoStatus, AFailedStateReadStopsTheSpinnerAndLeavesThePageEmpty)
{
    auto page = open<SDPage>();
    ASSERT_TRUE(arrives([&] { return UITestDriver::viewDump(false).find("The camera does not have this setting") != std::string::npos; }))
        << UITestDriver::viewDump(false);
    EXPECT_FALSE(spinnerShows(page->view()));
    EXPECT_FALSE(settingstoast::warningMarkOnPage(page->view())) << "said by the settings toast";
    // Rows that arrive late would slip past the checks below, so pending work is run before their
    // absence is tested.
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(row(*page, "Record to the card")) << "nothing to change without the card's state";
    EXPECT_FALSE(row(*page, "Remove the card"));
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_sdcard_format")));
}

// The counterpart of the missing state: here the state is known and just the figures are not, so
// the recording rows still come while the capacity rows stay away.
TEST_F(CameraSDCardPageNoCapacity, AFailedCapacityReadStopsTheSpinner)
{
    auto page = open<SDPage>();
    ASSERT_TRUE(arrives([&] { return row(*page, "Record to the card") != nullptr; })) << UITestDriver::viewDump(false);
    EXPECT_FALSE(spinnerShows(page->view()));
    EXPECT_FALSE(settingstoast::warningMarkOnPage(page->view())) << "said by the settings toast";
    EXPECT_FALSE(row(*page, "Total")) << "no capacity without its read";
}

// Status 3 is a usable card, so OK leads on to the capacity and the page stays. Status 4 and 5
// leave nothing to set, so OK closes the page. Opening goes without openCard(), because no
// capacity arrives until the tip has been answered.
TEST_F(CameraSDCardPage, ACardNearlyFullIsReadAfterItsTipAndAMissingOrBusyCardClosesThePage)
{
    struct Case {
        int status;
        const char* tip;
        bool stays;
    };
    for (const auto& c : std::vector<Case> { { 3, "The card is nearly full", true },
             { 4, "The SD card is being formatted", false }, { 5, "No SD card in the camera", false } }) {
        SCOPED_TRACE(c.status);
        camsim->control(kCamera, Value::dict({ { "sdStatus", c.status } }));
        auto page = open<SDPage>();
        ASSERT_TRUE(arrives([&] { return UITestDriver::findViewWithText(c.tip) != nullptr; }));
        EXPECT_FALSE(UITestDriver::findViewWithText("Cancel")) << "a tip has only its OK";
        EXPECT_FALSE(page->sdCardInfo().isDictionary()) << "nothing is read before the tip is answered";
        ASSERT_TRUE(arrives([&] { return bool(UITestDriver::tapViewWithText("OK")); }));
        NSRunLoop::runUntilIdle();
        if (c.stays) {
            ASSERT_TRUE(arrives([&] { return page->sdCardInfo().isDictionary(); })) << "then the capacity as for any card";
            EXPECT_TRUE(row(*page, "Total"));
        }
        // One comparison serves both outcomes. A page that stays satisfies it at once; for one
        // that closes, the wait lasts until it has left the top of the stack.
        EXPECT_TRUE(arrives([&] { return (nav->viewControllers().back() == page) == c.stays; }));
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
        page.reset();
        camsim->control(kCamera, Value::dict({ { "sdStatus", 1 } }));
    }
}

// Removal is judged at the camera first, where the status turns to 5, the same value that stands
// for no card in the tip table, and then on the screen.
TEST_F(CameraSDCardPage, RemovingTheCardSaysSoAndClosesThePage)
{
    auto page = openCard();
    auto remove = row(*page, "Remove the card");
    ASSERT_TRUE(remove);
    remove->performAction();
    ASSERT_TRUE(arrives([&] { return card("110") == Value(5); })) << "camsim took the card out";
    // Waits for the view to leave its window as well as for the pop. The row on the page bears the
    // same words as the toast, so the text search that follows would otherwise find the row and
    // prove nothing.
    EXPECT_TRUE(arrives([&] { return nav->viewControllers().back() != page && !page->view()->window(); }));
    EXPECT_TRUE(UITestDriver::findViewWithText("Remove the card")) << "the toast names what was done";
}

// First a pick the camera accepts, then one it leaves unanswered. The second starts from the
// result of the first, so the mode that must survive the refusal is "2" and not the starting "1".
TEST_F(CameraSDCardPage, TheRecordingModeIsPickedOnTheOptionPageAndARefusalKeepsItOpen)
{
    auto page = openCard();
    const std::string events = JarvoSmartCameraLocalizable::textForRecordMode("1");
    const std::string always = JarvoSmartCameraLocalizable::textForRecordMode("2");
    ASSERT_NE(events, always);
    ASSERT_EQ(jv_string(card("151")), std::optional<std::string>("1"));
    // The row is looked up anew on each call, so no row model from before a change is reused. The
    // result is null if the option page did not come to the top, which the callers check.
    auto pick = [&] {
        row(*page, jv_localized("ipc_sdcard_record_mode_settings"))->performAction();
        NSRunLoop::runUntilIdle();
        return top<JarvoSmartSelectorViewController>();
    };
    auto modes = pick();
    ASSERT_TRUE(modes) << "the option page";
    EXPECT_EQ(modes->jv_naviTitle(), jv_localized("ipc_sdcard_record_mode_settings"));
    EXPECT_EQ(modes->optionArray(), (std::vector<std::string> { events, always }));
    EXPECT_EQ(modes->selectedIndex(), std::optional<std::size_t>(0)) << "the card's mode marked";
    // Options stand in the order of the point's range, so index 1 is the mode "2" and index 0 the
    // mode "1".
    modes->selectionAction(*modes->datas().front()->rowModels[1]);
    ASSERT_TRUE(arrives([&] { return top<SDPage>() == page; })) << "closed once the card reports it";
    EXPECT_EQ(jv_string(card("151")), std::optional<std::string>("2"));
    EXPECT_EQ(row(*page, jv_localized("ipc_sdcard_record_mode_settings"))->rightText(), always);
    ASSERT_TRUE(testsupport::settleScreen()) << "the option page has gone";

    // A camera that never answers: the option page stays, saying why.
    modes = pick();
    ASSERT_TRUE(modes);
    EXPECT_EQ(modes->selectedIndex(), std::optional<std::size_t>(1));
    // Set once the option page is open for the second time, so that the earlier pick could still
    // be reported by the camera.
    camsim->control(kCamera, Value::dict({ { "ignorePoints", Value::array({ "151" }) } }));
    auto clock = ManualClock::install();
    modes->selectionAction(*modes->datas().front()->rowModels[0]);
    ASSERT_TRUE(publishesAnswered());
    // One second past the point's own time limit, which makes the write fail without real waiting.
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("151") + 1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(top<JarvoSmartSelectorViewController>(), modes);
    EXPECT_TRUE(settingstoast::saidByToast(modes->view(), "The camera did not take the setting")) << UITestDriver::viewDump(false);
    // The row still shows the mode the camera has, so the refused pick was not written into the
    // page.
    EXPECT_EQ(row(*page, jv_localized("ipc_sdcard_record_mode_settings"))->rightText(), always);
    clock->advance(3);
}

// The page opens no timer screen itself: it passes the host a description of the record switch.
// The test reads that description with the switch on and with it off, since the current state is
// part of it.
TEST_F(CameraSDCardPage, TheScheduleRowHandsTheRecordSwitchToTheTimersOfTheHost)
{
    auto page = openCard();
    auto schedule = row(*page, jv_localized("ipc_sdcard_timer_settings"));
    ASSERT_TRUE(schedule);
    schedule->performAction();
    EXPECT_TRUE(delegate->alarms.empty()) << "a host without timers: nothing opens";

    delegate->answersAlarm = true;
    for (bool recording : { true, false }) {
        SCOPED_TRACE(recording);
        // Emptied on each pass, so that the count of one and index 0 below speak of this pass's
        // call.
        delegate->alarms.clear();
        // Written just when the switch differs from the state wanted, so the pass that already
        // matches does not wait for a change.
        if (jv_bool(dp->valueForDPCode("record_switch")) != recording) {
            ASSERT_TRUE(written("150", Value(recording)));
        }
        // Fetched again and not taken from the schedule variable above, because a change of the
        // record switch alters the list of rows.
        row(*page, jv_localized("ipc_sdcard_timer_settings"))->performAction();
        ASSERT_EQ(delegate->alarms.size(), 1u);
        const Value& alarm = delegate->alarms[0];
        EXPECT_EQ(alarm["category"], Value("sdCard"));
        EXPECT_EQ(jv_int(alarm["repeat"]), 0);
        ASSERT_EQ(alarm["data"].arrayValue().size(), 1u);
        const Value& entry = alarm["data"][0];
        EXPECT_EQ(entry["dpId"], Value("150"));
        EXPECT_EQ(entry["dpName"], Value(jv_localized("ipc_sdcard_record_switch")));
        // Keys and labels are matched by position: true goes with the open text and false with the
        // close text, so the two arrays must keep the same order.
        EXPECT_EQ(entry["rangeKeys"], Value::array({ Value(true), Value(false) }));
        EXPECT_EQ(entry["rangeValues"], Value::array({ jv_localized("open"), jv_localized("close") }));
        EXPECT_EQ(entry["selected"], Value(recording)) << "the switch as the card has it";
    }
}

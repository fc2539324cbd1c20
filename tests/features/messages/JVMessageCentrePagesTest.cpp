// The centre's pager and its pages against the local cloud: the tab
// notices a page lives by, the edit bar's two forms, and the do-not-disturb
// time row's words on 24- and 12-hour clocks as its wheels turn.
#include "features/messages/center/JVMessageCenterBottomView.h"
#include "features/messages/center/JVMessageCenterViewController.h"
#include "features/messages/center/JVMessageSettingSwitchCell.h"
#include "features/messages/dnd/JVMessageDNDAddTimerViewController.h"
#include "features/messages/dnd/JVMessageDNDListViewController.h"
#include "features/messages/dnd/JVDNDService.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/table/JVTableView.h"
#include "features/messages/dnd/JVMessageDNDTimerCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "tests/features/messages/MessageScreensFixture.h"

namespace {

// Fixture for the pager, the edit bar and the do-not-disturb screens. Its tests change state that
// outlives a screen, namely notification observers and the current locale, and `TearDown` puts
// both back. `keptNightPeriod` gives a test one stored period to start from, and `observer` is the
// one token under which the tests register their blocks.
class MessageCentrePages : public MessageCenterScreens {
protected:
    void TearDown() override
    {
        // The registered blocks capture locals of the test body by reference, and those are gone
        // by now. They must be off before the base class's teardown runs, where a late notice
        // would call into them.
        NSNotificationCenter::defaultCenter().removeObserver(observer.get());
        // Drops the locale a test has set, so that the next test does not inherit its clock style.
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
        MessageCenterScreens::TearDown();
    }

    // The door's night period (23:00 to 07:00, every day), kept in the
    // cloud, as the editor gets it to change; nullopt when the cloud did
    // not keep it.
    std::optional<JVDNDTimerModel> keptNightPeriod()
    {
        // `run` gives a true value when the call failed, so a failure and a wrong count both end
        // in nullopt. The count must be exactly 1, which means the cloud may hold no other period
        // when this is called.
        if (run([&](auto done, auto failed) {
                JVDNDService::addDNDWithStartTime("23:00", "07:00", { "dev-door" }, "1111111", done, failed);
            }) || cloud->dnd().periodsOf(kUid).size() != 1)
            return std::nullopt;
        JVDNDTimerModel period;
        // The id is given by the cloud and has to be read back; the other fields repeat what was
        // just sent.
        period.timerId = cloud->dnd().periodsOf(kUid)[0].id;
        period.startTime = "23:00";
        period.endTime = "07:00";
        period.devIds = { "dev-door" };
        period.loops = "1111111";
        return period;
    }

    std::shared_ptr<NSObject> observer = std::make_shared<NSObject>();
};

std::string labelText(const char* identifier)
{
    auto label = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier(identifier));
    return label ? label->text() : "<none>";
}

} // namespace

TEST_F(MessageCentrePages, EachTabChangeIsAnnouncedOnceAndOnlyTheNamedPageLoads)
{
    // Keeps the indices in order, so that a repeated notice shows up as an extra entry.
    std::vector<int> announced;
    NSNotificationCenter::defaultCenter().addObserver(observer, kNotificationMessageViewDidChange,
        [&](const NSNotification& n) { announced.push_back(int(n.userInfo["index"].intValue())); });
    auto centre = show(std::make_shared<JVMessageCenterViewController>(1));
    ASSERT_TRUE(until([&] { return shows("Ann joined Flat"); }));
    // Opening on tab 1 is itself announced, so the list starts with that entry before a tab is
    // tapped.
    EXPECT_EQ(announced, (std::vector<int> { 1 }));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.msg.list"), 1u) << "the other tabs wait until shown";
    ASSERT_TRUE(tapTab(1));
    EXPECT_EQ(announced, (std::vector<int> { 1 })) << "the shown tab again is no change";
    ASSERT_TRUE(tapTab(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    EXPECT_EQ(announced, (std::vector<int> { 1, 0 }));
    EXPECT_EQ(centre->page(0)->state().messages().size(), 3u);
    // The page object already exists before its tab is shown; what is missing is its first load.
    // The total of two reads below therefore belongs to tabs 1 and 0.
    EXPECT_FALSE(centre->page(2)->state().firstLoadDone());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.msg.list"), 2u);
}

TEST_F(MessageCentrePages, ASourcesPageGoingRedrawsTheAlarmsWithItsReadMarks)
{
    int reloads = 0;
    NSNotificationCenter::defaultCenter().addObserver(observer, kNotificationMessageReloadData,
        [&](const NSNotification&) { ++reloads; });
    auto centre = show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Door opened"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageCenterContentViewController>(JV_TopViewController()) != nullptr; }));
    // Lets the push finish before the page is popped again.
    settle();
    centre->navigationController()->popViewControllerAnimated(false);
    settle();
    // Drains the queue before counting, so that a second reload notice would not slip past the
    // check.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(reloads, 1) << "the source's page, once";
    // The opened row reads read on the alarm list, the other unread one still not.
    const auto& alarms = centre->page(0)->state().messages();
    // Copies the row with the given id. The id has to be in the list, as the search result is used
    // directly.
    auto row = [&](const std::string& id) { return *std::find_if(alarms.begin(), alarms.end(), [&](const auto& m) { return m.msgId == id; }); };
    // Opening one source marks that source alone as read: "a1" loses its mark, and "a3" from
    // elsewhere keeps its own.
    EXPECT_FALSE(row("a1").hasNotRead);
    EXPECT_TRUE(row("a3").hasNotRead);
}

TEST_F(MessageCentrePages, WhileAListEditsTheBarNamesTheSelectionAndDoneEndsIt)
{
    auto centre = show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
    settle();
    // With nothing selected the title is the plain word; it turns into the count once rows are
    // selected, and back when the selection is cleared.
    EXPECT_TRUE(shows("Edit"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_delete_all"));
    settle();
    EXPECT_TRUE(shows("3 selected"));
    // The bar belongs to the page and not to the centre. Its delete button follows the selection:
    // enabled with three rows, disabled with none.
    auto bar = centre->page(0)->bottomView();
    EXPECT_TRUE(bar->isDeleteEnable());
    EXPECT_EQ(bar->readTitle(), "Mark read");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_delete_all"));
    settle();
    EXPECT_TRUE(shows("Edit")) << "select all again clears the selection";
    EXPECT_FALSE(bar->isDeleteEnable());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Done"));
    settle();
    EXPECT_FALSE(centre->isEditing());
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("message_tabs")) << "the icons are back";
    // The same stroke that is ignored during editing must turn the page now, which shows that
    // ending the edit gave paging back.
    ASSERT_TRUE(UITestDriver::drag(CGPoint { 300, 400 }, CGPoint { 60, 400 }, 6, 0.2));
    settle();
    EXPECT_EQ(centre->selectedTab(), 1) << "the pages turn again";
}

TEST(MessageCenterBottomView, ItsTwoFormsAndTheirButtons)
{
    // The width of 300 makes the split easy to follow: two buttons of 150 each, the second
    // starting at 150.
    auto bar = std::make_shared<JVMessageCenterBottomView>(CGRect { 0, 0, 300, JVMessageCenterBottomView::height() });
    // The frames are set during layout, so layout is forced before they are read, here and after
    // each change of form.
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->deleteBtn()->frame().size.width, 150);
    EXPECT_EQ(bar->readBtn()->frame().origin.x, 150);
    bar->setItemType(1);
    bar->layoutIfNeeded();
    // In this form the read button leaves the view tree instead of being hidden, and the delete
    // button takes the full 300.
    EXPECT_EQ(bar->readBtn()->superview(), nullptr);
    EXPECT_EQ(bar->deleteBtn()->frame().size.width, 300);
    bar->setItemType(0);
    bar->layoutIfNeeded();
    // Going back to form 0 must put the read button into this same bar again.
    EXPECT_EQ(bar->readBtn()->superview().get(), bar.get());
    // Without blocks a tap does nothing; with them each button calls its own.
    bar->setDeleteEnable(true);
    // Sent before a block is set. It must neither fail nor be remembered: the count further down
    // is 1, not 2.
    bar->deleteBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    int deletes = 0, reads = 0;
    bar->setDeleteActionBlock([&] { ++deletes; });
    bar->setReadActionBlock([&] { ++reads; });
    bar->deleteBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bar->readBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(reads, 1);
    EXPECT_NE(bar->deleteBtn()->tintColor(), nullptr);
    bar->setDeleteEnable(false);
    EXPECT_FALSE(bar->deleteBtn()->isEnabled());
}

TEST_F(MessageCentrePages, TheTimeRowSaysWhenTheEndFallsOnTheNextDay)
{
    struct Case {
        const char *start, *end;
        bool twentyFour;
        JVMessageDNDTimerCell::Texts texts;
    };
    // Fixes the locale, as the expected AM, PM and day words are English.
    NSLocale::setCurrentLocaleIdentifier("en_US");
    const std::string next = "next day";
    // The end falls on the next day when it is earlier than the start: 08:30 to 08:29 does, 08:00
    // to 08:00 does not. On a 12-hour clock 00:15 becomes 12:15 AM and 12:45 stays 12:45 PM. The
    // half-day word moves into a text of its own, and the day word goes in front of it, as in
    // "next day AM".
    for (const auto& c : {
             Case { "23:00", "07:00", true, { "23:00", "", "07:00", next } },
             Case { "08:00", "09:00", true, { "08:00", "", "09:00", "" } },
             Case { "08:00", "08:00", true, { "08:00", "", "08:00", "" } },
             Case { "08:30", "08:29", true, { "08:30", "", "08:29", next } },
             Case { "23:00", "07:00", false, { "11:00", "PM", "7:00", next + " AM" } },
             Case { "00:15", "12:45", false, { "12:15", "AM", "12:45", "PM" } },
         }) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end + (c.twentyFour ? " 24h" : " 12h"));
        EXPECT_EQ(JVMessageDNDTimerCell::textsFor(c.start, c.end, c.twentyFour), c.texts);
    }
    // The colon alone is bold and lifted; a text without exactly one colon is plain.
    auto styled = JVMessageDNDTimerCell::styledTime("23:00");
    // Index 2 of "23:00" is the colon, raised by 3; index 1 is the digit before it and has no
    // offset.
    EXPECT_EQ(styled.attributesAtIndex(2).baselineOffset, std::optional<double>(3));
    EXPECT_FALSE(styled.attributesAtIndex(1).baselineOffset);
    // Index 1 is a colon here as well, but the text has two of them, so it is left unstyled.
    EXPECT_FALSE(JVMessageDNDTimerCell::styledTime("1:2:3").attributesAtIndex(1).baselineOffset);
}

TEST_F(MessageCentrePages, TurningTheEndWheelChangesTheDayWordAtOnceOnEitherClock)
{
    // Each round shows a new editor under its own locale, as the clock form is read when the row
    // is built.
    for (const char* locale : { "en_GB", "en_US" }) {
        SCOPED_TRACE(locale);
        NSLocale::setCurrentLocaleIdentifier(std::string(locale));
        auto editor = show(std::make_shared<JVMessageDNDAddTimerViewController>());
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("info_choose_time_end") != nullptr; }));
        const bool twelve = std::string(locale) == "en_US";
        // A new period starts as 23:00 to 07:00. The end is earlier than the start, so the day
        // word is there from the beginning on both clocks.
        EXPECT_EQ(labelText("dnd_start_time"), twelve ? "11:00" : "23:00");
        EXPECT_EQ(labelText("dnd_end_day"), twelve ? "next day AM" : "next day");
        // The big time keeps its minutes whatever face draws it.
        auto start = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier("dnd_start_time"));
        ASSERT_TRUE(start);
        // Asks the label how wide its text would be with practically unlimited width; a narrower
        // frame would cut off the minutes.
        EXPECT_GE(start->frame().size.width, start->sizeThatFits({ 1e4, 32 }).width);
        // 23:30 is later than the start at 23:00, so the period now ends on the same day. The day
        // word goes, and on the 12-hour clock "PM" is what remains.
        ASSERT_TRUE(turnWheel("info_choose_time_end", "23:30"));
        settle();
        EXPECT_EQ(labelText("dnd_end_day"), twelve ? "PM" : "");
        // The model follows the wheel at once, without a save, and the start stays as it was.
        EXPECT_EQ(editor->model().endTime, "23:30");
        EXPECT_EQ(editor->model().startTime, "23:00");
    }
}

TEST_F(MessageCentrePages, ASwipedPeriodIsDeletedInTheCloudAndARefusedDeletionKeepsIt)
{
    // Two periods that differ in their start, so that the one left after a deletion can be told by
    // it.
    for (const char* start : { "22:00", "23:00" })
        ASSERT_FALSE(run([&](auto done, auto failed) {
            JVDNDService::addDNDWithStartTime(start, "07:00", { "dev-door" }, "1111111", done, failed);
        }));
    auto list = show(std::make_shared<JVMessageDNDListViewController>());
    // Both reads have to be in: the periods and the switch arrive separately.
    ASSERT_TRUE(until([&] { return list->periods() && list->periods()->size() == 2 && list->dndOpen(); }));
    EXPECT_TRUE(shows("Add a period"));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("dnd_master_switch")) << "the master switch heads the periods";
    // Deletes through the table's delegate and data source, the calls a swipe would end in.
    // Section 1 holds the first period, as each period has a section of its own between the switch
    // in section 0 and the add row at the end.
    auto swipeDelete = [&](long row) {
        auto table = list->tableView();
        auto source = table->dataSource();
        ASSERT_TRUE(source);
        auto ip = NSIndexPath::indexPathForRow_inSection(row, 1);
        EXPECT_EQ(table->tableDelegate()->tableView_editingStyleForRowAtIndexPath(*table, ip),
            std::optional(UITableViewCellEditingStyle::Delete)) << "a period offers its deletion without edit mode";
        source->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete, ip);
    };
    // One injected fault answers one call: the first deletion is refused, and the same deletion
    // further down goes through.
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.alarm.nodisturb.remove", "SYSTEM_ERROR", "busy"));
    swipeDelete(0);
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "busy"; }));
    // The row may leave neither the list nor the cloud when the deletion is refused.
    EXPECT_EQ(list->periods()->size(), 2u);
    EXPECT_EQ(cloud->dnd().periodsOf(kUid).size(), 2u);
    // Clears the error from the screen before the next deletion.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    // One of several goes with its own section only; the rows around it stay.
    auto manager = list->tableView()->manager();
    // The section objects themselves are held for comparison. Finding the same ones at indices 1
    // and 2 afterwards shows that they moved up and were not rebuilt.
    const auto kept = manager->sectionAtIndex(2);
    const auto added = manager->sectionAtIndex(3);
    ASSERT_TRUE(kept && added);
    swipeDelete(0);
    ASSERT_TRUE(until([&] { return list->periods()->size() == 1; }));
    ASSERT_EQ(cloud->dnd().periodsOf(kUid).size(), 1u);
    // Compares the survivor on both sides, which catches a row removed from the list while another
    // period was deleted in the cloud.
    EXPECT_EQ(cloud->dnd().periodsOf(kUid)[0].startTime, list->periods()->front().startTime);
    EXPECT_TRUE(shows("Add a period"));
    // Four sections became three: the switch, the remaining period and the add row.
    EXPECT_EQ(list->tableView()->numberOfSections(), 3);
    EXPECT_EQ(manager->sectionAtIndex(1), kept);
    EXPECT_EQ(manager->sectionAtIndex(2), added);

    // The last one takes the switch and its header with it.
    swipeDelete(0);
    ASSERT_TRUE(until([&] { return list->periods()->empty(); }));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("dnd_master_switch"));
    // Section 0 itself stays but has no row left, so the switch is gone without shifting the other
    // sections.
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(shows("Add a period"));
}

TEST_F(MessageCentrePages, ATapWhileTheIconsStillMoveIsIgnoredAndOneAfterIsTaken)
{
    auto centre = show(std::make_shared<JVMessageCenterViewController>());
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("message_tab_1"));
    // Moves the clock a little way, so that the second tap falls while the icons are still on
    // their way to tab 1.
    testsupport::advanceAfterLoads(*clock, 0.1);
    // The tap itself must find its view; ignoring it is up to the centre.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("message_tab_2"));
    settle(1);
    EXPECT_EQ(centre->selectedTab(), 1);
    // An ignored tap must not be queued either: tab 2 would have loaded by now if it had been
    // taken late.
    EXPECT_FALSE(centre->page(2)->state().firstLoadDone());
    ASSERT_TRUE(tapTab(2));
    ASSERT_TRUE(until([&] { return shows("Version 2.0"); }));
    EXPECT_EQ(centre->selectedTab(), 2);
    // The icons and the pager have to agree, so tab 2 means an offset of two page widths.
    EXPECT_DOUBLE_EQ(centre->pagingView()->scrollView()->contentOffset().x, 2 * centre->pagingView()->scrollView()->bounds().width());
}

TEST_F(MessageCentrePages, TheListsMasterSwitchIsWrittenAndARefusedFlipTurnsBack)
{
    // The switch is shown above periods, so one period has to exist first.
    ASSERT_FALSE(run([&](auto done, auto failed) {
        JVDNDService::addDNDWithStartTime("23:00", "07:00", { "dev-door" }, "1111111", done, failed);
    }));
    // Stored as off, so that the flip below is a real change. This is also the first of the two
    // setting calls counted further down.
    ASSERT_FALSE(run([&](auto done, auto failed) { JVDNDService::setDeviceDNDSetting(false, done, failed); }));
    auto list = show(std::make_shared<JVMessageDNDListViewController>());
    ASSERT_TRUE(until([&] { return list->dndOpen() == std::optional<bool>(false) && list->periods(); }));
    list->setDNDOpen(true);
    EXPECT_EQ(list->dndOpen(), std::optional<bool>(true)) << "shown at once";
    // One call from the preparation and one from the flip make two.
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.device.alarm.nodisturb.setting") >= 2; }));
    settle();
    std::optional<bool> read;
    ASSERT_FALSE(run([&](auto done, auto failed) {
        // The answer comes after the outer lambda has returned, so `done` is captured by value.
        // The result is stored before `done` ends the wait.
        JVDNDService::getDeviceDNDSettingSuccess([&, done](bool open) { read = open; done(); }, failed);
    }));
    EXPECT_EQ(read, std::optional<bool>(true));
    // From here the state is on in both places, so the refused flip to off has to come back to on.
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.alarm.nodisturb.setting", "SYSTEM_ERROR", "busy"));
    list->setDNDOpen(false);
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "busy"; }));
    EXPECT_EQ(list->dndOpen(), std::optional<bool>(true)) << "the refused flip turned back";
}

// The list reads its switch and its periods together under one spinner,
// gone when the second answer is in; a screen without a notch keeps the
// list clear of the bottom strip.
TEST_F(MessageCentrePages, TheListLoadsUnderOneSpinnerGoneWhenBothAnswersAreIn)
{
    // The periods' answer waits until the switch's is in.
    cloud->injectFault(CloudFault::make("jarvo.m.device.alarm.nodisturb.list", CloudFault::Kind::Hold));
    auto list = std::make_shared<JVMessageDNDListViewController>();
    window->setRootViewController(JVNavigationController::initWithRootViewController(list));
    // A spinner counts when it is visible and still attached; one that was dismissed may be listed
    // without being on screen.
    auto spinning = [&] {
        for (const auto& hud : JVProgressHUD::allHUDForView(window))
            if (!hud->isHidden() && hud->superview())
                return true;
        return false;
    };
    // One held call means that the periods' request has arrived and waits, and a value in
    // `dndOpen` means that the switch's answer is in. This is the moment between the two answers.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1 && list->dndOpen(); }, 30));
    EXPECT_TRUE(spinning()) << "while the periods are read";
    // No value yet, which is different from an empty list of periods.
    EXPECT_FALSE(list->periods());
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return list->periods() && list->dndOpen(); }));
    settle();
    EXPECT_FALSE(spinning()) << UITestDriver::viewDump();
    // The expected inset depends on the simulated screen: none with a notch, 32 without.
    EXPECT_EQ(list->tableView()->contentInset().bottom, JV_IsNotchScreen() ? 0 : 32);
}

// A read of the periods that fails keeps what the list showed, the switch
// over the periods included; a list that never read any offers to try again.
TEST_F(MessageCentrePages, AFailedReadKeepsThePeriodsShownAndOnlyAnUnreadListAsksAgain)
{
    ASSERT_FALSE(run([&](auto done, auto failed) {
        JVDNDService::addDNDWithStartTime("23:00", "07:00", { "dev-door" }, "1111111", done, failed);
    }));
    // Makes a fresh fault for each use, as the test needs one for the open list and another for
    // the new one.
    auto busy = [] { return CloudFault::serverError("jarvo.m.device.alarm.nodisturb.list", "SYSTEM_ERROR", "busy"); };

    auto list = show(std::make_shared<JVMessageDNDListViewController>());
    ASSERT_TRUE(until([&] { return list->periods() && list->dndOpen(); }));
    settle();
    cloud->injectFault(busy());
    // Called directly on the open list, so this is a second read after a first one that succeeded.
    list->loadPeriods();
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "busy"; }));
    settle();
    // The optional must still hold its value before its size is read; a failed read may not reset
    // it.
    ASSERT_TRUE(list->periods());
    EXPECT_EQ(list->periods()->size(), 1u);
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("dnd_master_switch")) << "the switch stays usable";
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("dialog_switch_list_item"));
    // The offer to try again belongs to a list without data, so it must be absent here.
    EXPECT_FALSE(shows(jv_localized("message_load_again").c_str()));

    // Takes the first list away, so that the views looked up below can belong to the second one
    // alone.
    window->setRootViewController(nullptr);
    NSRunLoop::runUntilIdle();
    // The old error has to go before the next failure, which has the same text.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    cloud->injectFault(busy());
    auto unread = show(std::make_shared<JVMessageDNDListViewController>());
    ASSERT_TRUE(until([&] { return shows(jv_localized("message_load_again").c_str()); }));
    // No value at all, as opposed to an empty list, is what tells the screen that it has not been
    // able to read.
    EXPECT_FALSE(unread->periods());
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("dnd_master_switch"));
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    // The fault was used up by the first read, so this one reaches the stored period.
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("message_load_again").c_str()));
    ASSERT_TRUE(until([&] { return unread->periods() && unread->periods()->size() == 1; }));
}

// A save the cloud refuses leaves the editor up with what the user set, for
// a new period and for a change alike; the list hears of nothing.
TEST_F(MessageCentrePages, ARefusedSaveKeepsTheEditorAndItsInput)
{
    // Leaves exactly one period in the cloud, the one both rounds compare against after the
    // refusal.
    auto kept = keptNightPeriod();
    ASSERT_TRUE(kept);
    const JVDNDTimerModel period = *kept;
    struct Road {
        const char* api;
        JVDNDEditorModel model;
    };
    // The model decides which call a save makes: a new period goes to the add call and an edited
    // one to the update call. The fault has to be placed on the matching one.
    for (const auto& road : { Road { "jarvo.m.device.alarm.nodisturb.add", JVDNDEditorModel::newPeriod() },
             Road { "jarvo.m.device.alarm.nodisturb.update", JVDNDEditorModel::editing(period) } }) {
        SCOPED_TRACE(road.api);
        auto editor = show(std::make_shared<JVMessageDNDAddTimerViewController>(road.model));
        // Counts reports of a change; a refused save must leave it at 0.
        int changes = 0;
        editor->setDidChange([&] { ++changes; });
        // These times and the device differ from the stored 23:00 to 07:00 on "dev-door", so
        // finding them afterwards proves that the user's input was kept and not reloaded.
        editor->setTimes("08:15", "09:45");
        editor->devicesChanged({ "dev-window" });
        cloud->injectFault(CloudFault::serverError(road.api, "SYSTEM_ERROR", "busy"));
        editor->save();
        ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "busy"; }));
        settle();
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(JV_TopViewController(), editor) << "the editor stays";
        EXPECT_EQ(editor->model().startTime, "08:15");
        EXPECT_EQ(editor->model().endTime, "09:45");
        EXPECT_EQ(editor->model().devIds, (std::vector<std::string> { "dev-window" }));
        // The check covers both rounds: a refused add leaves one period and not two, and a refused
        // update leaves its start at 23:00.
        ASSERT_EQ(cloud->dnd().periodsOf(kUid).size(), 1u);
        EXPECT_EQ(cloud->dnd().periodsOf(kUid)[0].startTime, "23:00") << "nothing was kept";
        // A spinner may still be listed after it was dismissed, so being hidden or detached is
        // enough.
        for (const auto& hud : JVProgressHUD::allHUDForView(window))
            EXPECT_TRUE(hud->isHidden() || !hud->superview()) << "the spinner went with the answer";
        // Without this the second round's wait for "busy" could be met by the text left from the
        // first.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
    }
}

namespace {

// An opener of the editor, as the list is one.
struct EditorOpener : JVMessageDNDAddTimerDelegate {
    // Both callbacks append to one list, so a wrong call, a repeated call and the order of calls
    // would all be visible in it.
    void addTimerSuccess() override { heard.push_back("add"); }
    void modifyTimerSuccess() override { heard.push_back("modify"); }
    std::vector<std::string> heard;
};

} // namespace

// A save the cloud took tells the opener whether a period was added or
// changed, once; the editor's time row reports its wheels to the editor.
TEST_F(MessageCentrePages, TheEditorTellsItsOpenerWhetherItAddedOrChangedAPeriod)
{
    // The period the second round edits; it also counts towards the two expected at the end.
    auto kept = keptNightPeriod();
    ASSERT_TRUE(kept);
    const JVDNDTimerModel period = *kept;
    struct Road {
        const char* api;
        JVDNDEditorModel model;
        const char* heard;
    };
    // Each row ties together the call a save makes, the model that leads to it and the word the
    // opener must hear.
    for (const auto& road : { Road { "jarvo.m.device.alarm.nodisturb.add", JVDNDEditorModel::newPeriod(), "add" },
             Road { "jarvo.m.device.alarm.nodisturb.update", JVDNDEditorModel::editing(period), "modify" } }) {
        SCOPED_TRACE(road.api);
        auto opener = std::make_shared<EditorOpener>();
        auto editor = std::make_shared<JVMessageDNDAddTimerViewController>(road.model);
        // The opener is set before the editor is shown and before it saves, so no report can be
        // missed.
        editor->setDelegate(opener);
        show(editor);
        // The wheels have to be on screen before one can be turned.
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("info_choose_time_start") != nullptr; }));
        auto times = std::dynamic_pointer_cast<JVMessageDNDTimerCell>(
            UITestDriver::findViewWithAccessibilityIdentifier("dnd_times"));
        ASSERT_TRUE(times);
        // The editor pointer is cast to the delegate type so that the two pointers can be
        // compared; they must be the same object.
        EXPECT_EQ(times->delegate(), std::static_pointer_cast<JVMessageDNDTimerCellDelegate>(editor));
        // Turns the wheel on screen instead of calling the model, so the new start has to travel
        // from the row through its delegate to the editor.
        ASSERT_TRUE(turnWheel("info_choose_time_start", "06:15"));
        EXPECT_EQ(editor->model().startTime, "06:15");
        editor->devicesChanged({ "dev-window" });
        // Preparation and earlier rounds have written to the cloud too, so the save is measured as
        // a difference of one.
        const std::size_t writes = cloud->receivedCount(road.api);
        editor->save();
        ASSERT_TRUE(until([&] { return !opener->heard.empty(); }));
        settle();
        EXPECT_EQ(cloud->receivedCount(road.api), writes + 1);
        // The whole list is compared, so a second report or one of the other kind would fail here.
        EXPECT_EQ(opener->heard, std::vector<std::string> { road.heard });
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
    }
    // The night period and the added one make two; the update changed a period and did not add a
    // third.
    EXPECT_EQ(cloud->dnd().periodsOf(kUid).size(), 2u);
}

// After the editor saved, the list reads both again under its spinner.
TEST_F(MessageCentrePages, TheListRereadsUnderItsSpinnerAfterTheEditorSaved)
{
    // The row's text depends on the clock style, and "06:00-07:30" is expected in the 24-hour
    // form.
    NSLocale::setCurrentLocaleIdentifier("en_GB");
    ASSERT_FALSE(run([&](auto done, auto failed) {
        JVDNDService::addDNDWithStartTime("23:00", "07:00", { "dev-door" }, "1111111", done, failed);
    }));
    auto list = show(std::make_shared<JVMessageDNDListViewController>());
    ASSERT_TRUE(until([&] { return list->periods() && list->dndOpen(); }));
    // Lets the first load's spinner go, so that the one seen later belongs to the second read.
    settle();
    auto spinning = [&] {
        for (const auto& hud : JVProgressHUD::allHUDForView(window))
            if (!hud->isHidden() && hud->superview())
                return true;
        return false;
    };
    // A tap on a period's row opens the editor for that period.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("dialog_switch_list_item"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageDNDAddTimerViewController>(JV_TopViewController()) != nullptr; }));
    auto editor = std::dynamic_pointer_cast<JVMessageDNDAddTimerViewController>(JV_TopViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->delegate(), std::static_pointer_cast<JVMessageDNDAddTimerDelegate>(list)) << "the list hears the save";
    editor->setTimes("06:00", "07:30");
    // Counted before the save, so that the wait below needs a read made after it.
    const std::size_t reads = cloud->receivedCount("jarvo.m.device.alarm.nodisturb.list");
    // Holds the next read of the periods; otherwise its answer could come before the spinner was
    // looked at.
    cloud->injectFault(CloudFault::make("jarvo.m.device.alarm.nodisturb.list", CloudFault::Kind::Hold));
    editor->save();
    // The held call shows that the save went through and the list has begun to read again.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30));
    EXPECT_TRUE(spinning()) << "while the list reads again";
    cloud->releaseHeld();
    // The new text can come only from the second read, as the list showed the old times until
    // then.
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.device.alarm.nodisturb.list") > reads && shows("06:00-07:30"); }));
    settle();
    EXPECT_FALSE(spinning()) << UITestDriver::viewDump();
}

namespace {

// The switch the list's master row shows, as a finger finds it.
std::shared_ptr<UISwitch> masterSwitch()
{
    // Looks the row up again on each call, so a test sees the switch now on screen even if the row
    // was redrawn. Null when the row is absent or is another kind of cell.
    auto cell = std::dynamic_pointer_cast<JVMessageSettingSwitchCell>(
        UITestDriver::findViewWithAccessibilityIdentifier("dnd_master_switch"));
    return cell ? cell->switchView() : nullptr;
}

} // namespace

// A finger on the master switch reaches the list through its cell, which
// the list names itself the delegate of; the cloud takes the new state and
// the opener hears it.
TEST_F(MessageCentrePages, TheMasterSwitchsFlipOnScreenReachesTheListThroughItsCell)
{
    // Records the reported states in order, so both a wrong value and a repeated report would
    // show.
    struct Opener : JVMessageDNDListAddTimerDelegate {
        void alarmDNDEnableStatusChanged(bool open) override { heard.push_back(open); }
        std::vector<bool> heard;
    };
    // The switch row is shown above periods, so there has to be one for the tap to find it.
    ASSERT_TRUE(keptNightPeriod());
    // Stored as on, so that the first tap turns it off.
    ASSERT_FALSE(run([&](auto done, auto failed) { JVDNDService::setDeviceDNDSetting(true, done, failed); }));
    auto opener = std::make_shared<Opener>();
    auto list = std::make_shared<JVMessageDNDListViewController>();
    list->setDelegate(opener);
    show(list);
    // Waits for the value as well as the row, as a tap before the switch is read would not be a
    // flip from a known state.
    ASSERT_TRUE(until([&] { return list->dndOpen() == std::optional<bool>(true) && masterSwitch(); }));
    auto cell = std::dynamic_pointer_cast<JVMessageSettingSwitchCell>(
        UITestDriver::findViewWithAccessibilityIdentifier("dnd_master_switch"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->delegate(), std::static_pointer_cast<JVMessageSettingSwitchCellDelegate>(list));
    // Taken after the preparing write above, so that the tap accounts for exactly one more.
    const std::size_t writes = cloud->receivedCount("jarvo.m.device.alarm.nodisturb.setting");

    // Goes through the view on screen and not through `setDNDOpen`, so the path from the switch to
    // its cell and on to the list is used.
    ASSERT_TRUE(UITestDriver::tapView(*masterSwitch()));
    EXPECT_EQ(list->dndOpen(), std::optional<bool>(false)) << "taken at once";
    ASSERT_TRUE(until([&] { return !opener->heard.empty(); }));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.alarm.nodisturb.setting"), writes + 1);
    // The last call received must carry the new state, not the one it replaces.
    EXPECT_FALSE(cloud->receivedCalls("jarvo.m.device.alarm.nodisturb.setting").back().params["open"].boolValue());
    EXPECT_EQ(opener->heard, std::vector<bool> { false });
    ASSERT_TRUE(masterSwitch());
    EXPECT_FALSE(masterSwitch()->isOn());

    // Refused: the switch turns back and the opener hears nothing.
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.alarm.nodisturb.setting", "SYSTEM_ERROR", "busy"));
    // This tap asks for on; after the refusal both the list's value and the drawn switch must be
    // off again.
    ASSERT_TRUE(UITestDriver::tapView(*masterSwitch()));
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "busy"; }));
    EXPECT_EQ(list->dndOpen(), std::optional<bool>(false));
    ASSERT_TRUE(masterSwitch());
    EXPECT_FALSE(masterSwitch()->isOn());
    // Still the one entry from the first flip, so the refused one was not reported.
    EXPECT_EQ(opener->heard, std::vector<bool> { false });
}

// The list reads the switch and the periods once when it has loaded, and
// once more for each save the editor reports: the editor covers the list,
// and its closing without a save reads nothing.
TEST_F(MessageCentrePages, TheListReadsOnceOnLoadAndOnceForEachSaveTheEditorReports)
{
    NSLocale::setCurrentLocaleIdentifier("en_GB");
    ASSERT_TRUE(keptNightPeriod());
    const char* periodsRead = "jarvo.m.device.alarm.nodisturb.list";
    const char* switchRead = "jarvo.m.device.alarm.nodisturb.status";
    // Baselines for both calls; the checks below compare differences, whatever the preparation has
    // read.
    const std::size_t periodsBefore = cloud->receivedCount(periodsRead);
    const std::size_t switchBefore = cloud->receivedCount(switchRead);
    auto list = show(std::make_shared<JVMessageDNDListViewController>());
    ASSERT_TRUE(until([&] { return list->periods() && list->dndOpen(); }));
    settle();
    EXPECT_EQ(cloud->receivedCount(periodsRead), periodsBefore + 1);
    EXPECT_EQ(cloud->receivedCount(switchRead), switchBefore + 1);

    // Returns null when the row is not found or the editor does not open. An ASSERT cannot be used
    // in a lambda that returns a value, so the callers assert on the result.
    auto openEditor = [&](const char* row) -> std::shared_ptr<JVMessageDNDAddTimerViewController> {
        if (!UITestDriver::tapViewWithAccessibilityIdentifier(row))
            return nullptr;
        if (!until([&] { return std::dynamic_pointer_cast<JVMessageDNDAddTimerViewController>(JV_TopViewController()) != nullptr; }))
            return nullptr;
        return std::dynamic_pointer_cast<JVMessageDNDAddTimerViewController>(JV_TopViewController());
    };
    auto listOnTop = [&] { return JV_TopViewController() == list; };

    // Closed without a save.
    auto editor = openEditor("dnd_add_row");
    ASSERT_TRUE(editor);
    // The editor is closed by a dismissal of its navigation controller, as it is presented over
    // the list and not pushed.
    editor->navigationController()->dismissViewControllerAnimated(true);
    settle();
    ASSERT_TRUE(listOnTop());
    EXPECT_EQ(cloud->receivedCount(periodsRead), periodsBefore + 1) << "nothing changed, nothing read";
    EXPECT_EQ(cloud->receivedCount(switchRead), switchBefore + 1);

    struct Road {
        const char* row;
        const char* start;
        const char* end;
        const char* shown;
        std::size_t periods;
    };
    // Starts at 1 for the read on load and grows by one per save, so the totals expected are 2 and
    // then 3.
    std::size_t reads = 1;
    // The first road adds to the night period, which makes two. The second changes an existing
    // one, so the count stays at two.
    for (const auto& road : { Road { "dnd_add_row", "08:00", "09:00", "08:00-09:00", 2 },
             Road { "dialog_switch_list_item", "06:00", "07:30", "06:00-07:30", 2 } }) {
        SCOPED_TRACE(road.row);
        editor = openEditor(road.row);
        ASSERT_TRUE(editor);
        editor->setTimes(road.start, road.end);
        editor->devicesChanged({ "dev-window" });
        editor->save();
        // The row's new text appears after the list has read again, so waiting for it also waits
        // for that read.
        ASSERT_TRUE(until([&] { return shows(road.shown); })) << UITestDriver::viewDump();
        settle();
        ASSERT_TRUE(listOnTop());
        ++reads;
        EXPECT_EQ(cloud->dnd().periodsOf(kUid).size(), road.periods);
        ASSERT_TRUE(list->periods());
        // The list and the cloud must agree on the number after each save.
        EXPECT_EQ(list->periods()->size(), road.periods);
        EXPECT_EQ(cloud->receivedCount(periodsRead), periodsBefore + reads) << "one read for the save";
        EXPECT_EQ(cloud->receivedCount(switchRead), switchBefore + reads);
    }
}

namespace {

bool spinning(const std::shared_ptr<UIWindow>& window)
{
    // A spinner that is hidden or taken off the window does not count, even if it is still listed.
    for (const auto& hud : JVProgressHUD::allHUDForView(window))
        if (!hud->isHidden() && hud->superview())
            return true;
    return false;
}

constexpr const char* kListRead = "jarvo.m.device.alarm.nodisturb.list";
constexpr const char* kListSwitchRead = "jarvo.m.device.alarm.nodisturb.status";

} // namespace

// When both first reads failed, the retry reads the switch as well as the
// periods, under the one spinner: the switch over them is usable after.
TEST_F(MessageCentrePages, ARetryAfterBothFirstReadsFailedReadsTheSwitchToo)
{
    ASSERT_TRUE(keptNightPeriod());
    // Stored as off, so that a successful read gives a value that can be told from no value at
    // all.
    ASSERT_FALSE(run([&](auto done, auto failed) { JVDNDService::setDeviceDNDSetting(false, done, failed); }));
    // One fault for each of the two reads the list makes on load, with different texts to tell
    // them apart.
    cloud->injectFault(CloudFault::serverError(kListRead, "SYSTEM_ERROR", "periods busy"));
    cloud->injectFault(CloudFault::serverError(kListSwitchRead, "SYSTEM_ERROR", "switch busy"));
    const std::string again = jv_localized("message_load_again");
    auto list = show(std::make_shared<JVMessageDNDListViewController>());
    // The offer to try again can appear as soon as the periods fail, so the wait also needs no
    // call in flight: by then the switch's read has failed too.
    ASSERT_TRUE(until([&] { return shows(again.c_str()) && JarvoApi::callsInFlight() == 0; }));
    // No value means not read, which is not the same as off.
    EXPECT_FALSE(list->dndOpen());
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    // Counts the failed read as well, so the retry must add exactly one.
    const std::size_t switchReads = cloud->receivedCount(kListSwitchRead);

    // The periods' answer waits, so the spinner is seen over both reads.
    cloud->injectFault(CloudFault::make(kListRead, CloudFault::Kind::Hold));
    ASSERT_TRUE(UITestDriver::tapViewWithText(again.c_str()));
    // One call held and one in flight means that the held one is the only one left, so the switch
    // has been answered while the periods wait.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1 && JarvoApi::callsInFlight() == 1; }, 30));
    // Gives the list the chance to take in the switch's answer before its value is checked.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(cloud->receivedCount(kListSwitchRead), switchReads + 1) << "the failed switch is read again";
    EXPECT_EQ(list->dndOpen(), std::optional<bool>(false));
    EXPECT_TRUE(spinning(window)) << "while the periods are read";
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return list->periods() && masterSwitch(); }));
    settle();
    EXPECT_FALSE(spinning(window)) << UITestDriver::viewDump();
    // A known value makes the switch usable; it shows off, as stored.
    EXPECT_TRUE(masterSwitch()->isEnabled()) << "a switch read takes flips";
    EXPECT_FALSE(masterSwitch()->isOn());
}

// A switch read that fails while the list is open, the last of the two to
// end: the spinner goes with it, its error shows, and the switch over the
// periods takes no flip.
TEST_F(MessageCentrePages, AFailedSwitchReadEndsTheSharedSpinnerAndShowsItsError)
{
    ASSERT_TRUE(keptNightPeriod());
    // Two faults on the same call work together here: the first keeps the read waiting, the second
    // decides its answer once it is released.
    cloud->injectFault(CloudFault::make(kListSwitchRead, CloudFault::Kind::Hold));
    cloud->injectFault(CloudFault::serverError(kListSwitchRead, "SYSTEM_ERROR", "switch busy"));
    auto list = std::make_shared<JVMessageDNDListViewController>();
    window->setRootViewController(JVNavigationController::initWithRootViewController(list));
    // The periods are in while the switch's read is held, so the switch is the last to end.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1 && list->periods(); }, 30));
    EXPECT_TRUE(spinning(window)) << "while the switch is read";
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "switch busy"; }));
    settle();
    EXPECT_FALSE(spinning(window)) << UITestDriver::viewDump();
    // The failed read leaves no value, and with none there is nothing to flip from, so the switch
    // below is shown but disabled.
    EXPECT_FALSE(list->dndOpen());
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("dialog_switch_list_item")) << "the periods stay";
    ASSERT_TRUE(masterSwitch());
    EXPECT_FALSE(masterSwitch()->isEnabled());
}

// A period row's times follow the locale's short style: a 12-hour clock
// shows "11:00 PM", a 24-hour one "23:00"; the day word stands before the end.
TEST_F(MessageCentrePages, APeriodRowShowsItsTimesInTheLocalesShortStyle)
{
    // One period runs past midnight and the other, 08:00 to 18:00, does not, so the day word is
    // expected in one row and not in the other.
    for (const char* start : { "23:00", "08:00" })
        ASSERT_FALSE(run([&](auto done, auto failed) {
            JVDNDService::addDNDWithStartTime(start, std::string(start) == "23:00" ? "07:00" : "18:00", { "dev-door" },
                "1111111", done, failed);
        }));
    struct Case {
        const char* locale;
        const char* night;
        const char* day;
    };
    // A 12-hour short time has a narrow no-break space before its AM or PM.
    for (const auto& c : { Case { "en_US", "11:00\u202FPM-next day 7:00\u202FAM", "8:00\u202FAM-6:00\u202FPM" },
             Case { "en_GB", "23:00-next day 07:00", "08:00-18:00" } }) {
        SCOPED_TRACE(c.locale);
        // Set before the list is created, so that its rows are built in this locale.
        NSLocale::setCurrentLocaleIdentifier(std::string(c.locale));
        auto list = show(std::make_shared<JVMessageDNDListViewController>());
        ASSERT_TRUE(until([&] { return list->periods() && list->periods()->size() == 2; }));
        settle();
        EXPECT_TRUE(shows(c.night)) << UITestDriver::viewDump();
        EXPECT_TRUE(shows(c.day));
        // Removes the list before the next locale, so that a text found there cannot come from
        // this round.
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
    }
}

// The time row takes a change of the clock's form when the app comes back
// to the foreground, not before.
TEST_F(MessageCentrePages, TheTimeRowRelabelsWhenTheAppComesBackToTheForeground)
{
    NSLocale::setCurrentLocaleIdentifier("en_GB");
    show(std::make_shared<JVMessageDNDAddTimerViewController>());
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("dnd_start_time") != nullptr; }));
    EXPECT_EQ(labelText("dnd_start_time"), "23:00");
    EXPECT_EQ(labelText("dnd_end_day"), "next day");
    // The phone goes to a 12-hour clock while the app is away.
    NSLocale::setCurrentLocaleIdentifier("en_US");
    // Gives the row time to react, so that the unchanged text below is a real result and not an
    // early look.
    settle();
    EXPECT_EQ(labelText("dnd_start_time"), "23:00") << "unchanged while in the background";
    // Posts by hand the notice that UIKit sends when an app returns to the foreground.
    NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification);
    settle();
    // The same times in the new form: 23:00 becomes 11:00, and 07:00 becomes 7:00 without its
    // leading zero. The end's half-day word now follows the day word.
    EXPECT_EQ(labelText("dnd_start_time"), "11:00");
    EXPECT_EQ(labelText("dnd_end_time"), "7:00");
    EXPECT_EQ(labelText("dnd_end_day"), "next day AM");
}

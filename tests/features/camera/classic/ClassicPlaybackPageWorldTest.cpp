// The list-style classic panel's SD playback page against camsim and the
// local cloud: the panel's playback button opens it over the panel's own
// camera, the sleeping camera is woken, the day's recordings are listed
// newest first and the first plays; another row plays on a tap; the
// background's disconnect waits 15 s on the platform clock; the way back
// leaves the camera connected for the panel. A day picked before leaving
// is the one the return wakes the camera for and plays, and answers that
// come after the page left play nothing behind the panel.

#include <algorithm>
#include <functional>

#include "features/camera/classic/JVCameraPanelViewController.h"
#include "features/camera/classic/JVCameraPlaybackViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/features/camera/classic/ClassicWorldFixture.h"
#include "tests/support/ReferenceImage.h"
#include "tools/camsim/CamSimSdCard.h"

namespace {

class ClassicPlaybackPageWorld : public ClassicWorldFixture {
protected:
    const char* uiName() const override { return "CameraPbList"; }
    void TearDown() override
    {
        page.reset();
        if (panel)
            panel->clear();
        panel.reset();
        ClassicWorldFixture::TearDown();
    }
    // `beforeThePage` runs with the panel live, just before its playback
    // button is tapped.
    void openPage(const std::function<void()>& beforeThePage = {})
    {
        auto made = JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(kCamera, "CameraPbList");
        panel = std::dynamic_pointer_cast<JVCameraPanelViewController>(made);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(panel->isPlaybackWithListView());
        nav->pushViewController(panel, false);
        settle();
        // The panel wakes the camera and shows it live first.
        ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return panel->statusView()->isHidden() && panel->camera()->isPreviewing(); }))
            << panel->statusView()->text();
        // The doorbell's chime was never chosen: the pop-up asks first.
        ASSERT_TRUE(answerTheChimeQuestion());
        settle();
        if (beforeThePage)
            beforeThePage();
        auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_preview_playback");
        ASSERT_TRUE(tapped) << tapped.error().message();
        settle();
        page = std::dynamic_pointer_cast<JVCameraPlaybackViewController>(nav->topViewController());
        ASSERT_TRUE(page) << "the playback button pushes the page";
        EXPECT_EQ(page->camera(), panel->camera()) << "over the panel's own camera object";
    }
    // The picture tests hold the day: the card is written as if 2026-12-28
    // were today, and that day is chosen as a user would in the calendar.
    void chooseTheHeldDay()
    {
        constexpr std::int64_t kNoonOfTheDay = 1798459200; // 2026-12-28 12:00 UTC
        page->calendarView_didSelectYear_month_day_date(*page->calendarView(), 2026, 12, 28,
            NSDate::dateWithTimeIntervalSince1970(double(kNoonOfTheDay)));
    }
    bool playing() { return page->camera()->isPlaybacking() && page->statusView()->isHidden(); }
    // The camera falls asleep while the page is away, then the page is
    // pushed again and starts waking it; gives the wakes camsim had heard.
    // Wake commands the panel sent may still be on their way to camsim; one
    // landing after the camera fell asleep would wake it. A marker that
    // camsim refuses, sent on the same link after them, arrives after them.
    void waitForTheWakesOnTheirWay()
    {
        auto before = camsim->reports("wake").size();
        jvDeviceKitChannel()->publishMessage(Bytes { 0, 0, 0, 0 }, std::string("m/w/") + kCamera, [] {}, [](const NSError&) {});
        EXPECT_TRUE(until([&] {
            auto heard = camsim->reports("wake");
            return std::any_of(heard.begin() + std::ptrdiff_t(std::min(before, heard.size())), heard.end(),
                [](const Value& wake) { return !wake["valid"].boolValue(); });
        })) << "the marker reached camsim";
    }
    std::size_t sleepAndPushAgain()
    {
        waitForTheWakesOnTheirWay();
        control(Value::dict({ { "sleep", true } }));
        auto manager = JarvoSmartCameraDPManager::initWithDeviceId(kCamera);
        EXPECT_TRUE(until([&] { return !manager->valueForDP("149").boolValue(); }));
        auto wakes = camsim->reports("wake").size();
        nav->pushViewController(page, false);
        settle();
        EXPECT_TRUE(page->isAwaking());
        return wakes;
    }

    std::shared_ptr<JVCameraPanelViewController> panel;
    std::shared_ptr<JVCameraPlaybackViewController> page;
};

TEST_F(ClassicPlaybackPageWorld, OpensOverThePanelsCameraAndPlaysTheNewestRecording)
{
    // Today's card as written at noon: three spans whatever the hour (a
    // card recorded until now holds fewer in the first hours of a day).
    const std::int64_t noon = CamSimSdCard::localDayStart(std::int64_t(Clock::current().wallNow())) + 12 * 3600;
    control(Value::dict({ { "sdToday", noon * 1000 } }));
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return playing(); })) << page->statusView()->text();
    EXPECT_FALSE(page->camera()->isPreviewing()) << "the live picture stopped";
    ASSERT_EQ(page->periods().size(), 3u);
    const Value& slices = page->camera()->timeSlicesInCurrentDay();
    ASSERT_TRUE(slices.isArray());
    ASSERT_EQ(slices.count(), 3u);
    EXPECT_EQ(page->periods().front().startInstant, slices[2]["startTime"].intValue()) << "the last slice is the first row";
    ASSERT_TRUE(page->recordListView()->selectedIndexPath());
    EXPECT_EQ(page->recordListView()->selectedIndexPath()->row(), 0);
    EXPECT_TRUE(UITestDriver::findViewWithText(page->periods().front().startText()));
    EXPECT_TRUE(UITestDriver::findViewWithText(page->calendarService().getDayString())) << "the date bar";
    EXPECT_TRUE(UITestDriver::findViewWithText("Back door bell")) << "the bar's title";
    ASSERT_TRUE(until([&] { return !page->maskView()->isHidden(); })) << "the mask comes with the first frame";

    // A tap on the second row plays it; the first frame brings the mask back.
    auto second = NSIndexPath::indexPathForRow_inSection(1, 0);
    auto table = page->recordListView()->tableView();
    window->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(second);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(UITestDriver::tapView(*cell));
    EXPECT_EQ(page->recordListView()->selectedIndexPath()->row(), 1);
    ASSERT_TRUE(until([&] { return playing() && !page->maskView()->isHidden(); })) << page->statusView()->text();

    // The sound button: the camera's answer sets its look.
    ASSERT_TRUE(until([&] { return playing() && page->maskView()->muteButton()->isEnabled(); }))
        << page->statusView()->text() << " playing " << page->camera()->isPlaybacking() << " mute enabled "
        << page->maskView()->muteButton()->isEnabled();
    bool wasMuted = page->camera()->isMuted();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_mute"));
    ASSERT_TRUE(until([&] { return !page->maskView()->isSoundLoading() && page->camera()->isMuted() != wasMuted; }));
    EXPECT_EQ(page->maskView()->isMuted(), !wasMuted);
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_errmsg_speaker_failed")));

    // Play and pause, on the second recording (the first one's end comes
    // after it was asked for): the big play button shows while paused.
    for (bool paused : { true, false }) {
        SCOPED_TRACE(paused ? "pause" : "resume");
        page->playOrPauseAction();
        ASSERT_TRUE(until([&] {
            return page->camera()->isPlaybackPuased() == paused && page->maskView()->playButton()->isHidden() != paused;
        }));
    }
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_errmsg_record_pause_failed")));
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_errmsg_record_play_failed")));

    // A tap on the video: nothing in portrait; in full screen the exit and
    // sound controls fade away and come back.
    auto mask = page->maskView();
    page->singleTapAction();
    EXPECT_FALSE(page->isMaskCtrHidden());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_full"));
    settle();
    ASSERT_FALSE(page->isPortrait());
    ASSERT_TRUE(until([&] { return !mask->exitButton()->isHidden() && !mask->muteButton()->isHidden(); }));
    for (bool hidden : { true, false }) {
        SCOPED_TRACE(hidden ? "hide" : "show");
        page->singleTapAction();
        EXPECT_EQ(page->isMaskCtrHidden(), hidden);
        ASSERT_TRUE(until([&] {
            return mask->exitButton()->isHidden() == hidden && mask->muteButton()->isHidden() == hidden
                && mask->exitButton()->alpha() == (hidden ? 0 : 1);
        }));
    }
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_landscape_back"));
    settle();
    ASSERT_TRUE(page->isPortrait());

    // Back to the panel: playback stops, the camera stays connected.
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(panel->camera()->isPlaybacking());
    EXPECT_TRUE(panel->camera()->isConnected());
}

TEST_F(ClassicPlaybackPageWorld, BackgroundDisconnectsFifteenSecondsLaterAndTheReturnReloadsTheDay)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return playing(); })) << page->statusView()->text();
    {
        auto clock = ManualClock::install(1798376709.0);
        NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
        EXPECT_FALSE(page->camera()->isPlaybacking());
        EXPECT_TRUE(page->hasPendingDisconnect());
        clock->advance(14);
        EXPECT_TRUE(page->camera()->isConnected());
        clock->advance(1.5);
        EXPECT_FALSE(page->hasPendingDisconnect());
        EXPECT_FALSE(page->camera()->isConnected());
    }
    // The return connects again and plays the day's first record.
    NSNotificationCenter::defaultCenter().post(kJVClassicCameraCouldStartNotification);
    ASSERT_TRUE(until([&] { return playing(); })) << page->statusView()->text();
    EXPECT_EQ(page->recordListView()->selectedIndexPath()->row(), 0);
}

TEST_F(ClassicPlaybackPageWorld, ACameraAsleepAgainIsWokenByThePageAndAWakeThatNeverComesEnds)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return playing(); })) << page->statusView()->text();
    nav->popViewControllerAnimated(false);
    settle();

    // The camera falls asleep; the page wakes it with one message and plays
    // once the camera's own report says it is awake.
    auto wakes = sleepAndPushAgain();
    ASSERT_TRUE(until([&] { return playing(); })) << page->statusView()->text();
    EXPECT_EQ(camsim->reports("wake").size(), wakes + 1) << "one wake message";
    EXPECT_FALSE(page->isAwaking());
    nav->popViewControllerAnimated(false);
    settle();

    // Asleep again, and its wake takes longer than the page waits.
    waitForTheWakesOnTheirWay();
    control(Value::dict({ { "sleep", true }, { "wakeDelay", 40 } }));
    auto manager = JarvoSmartCameraDPManager::initWithDeviceId(kCamera);
    ASSERT_TRUE(until([&] { return !manager->valueForDP("149").boolValue(); }));
    wakes = camsim->reports("wake").size();
    // The page's limit runs on the held clock; camsim's 40 s are its own.
    auto clock = ManualClock::install(1798376709.0);
    nav->pushViewController(page, false);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(page->isAwaking());
    ASSERT_TRUE(camsim->pump([&] { return camsim->reports("wake").size() > wakes; }));
    // The broker's acknowledgement also waits on the held clock: jumping
    // past its limit first would read as a wake command never sent.
    ASSERT_TRUE(until([&] { return jvDeviceKitChannel()->unansweredPublishCount() == 0; }));
    clock->advance(JVClassicWakeUp::kSingleLimit - 1);
    EXPECT_TRUE(page->isAwaking());
    clock->advance(1.5);
    EXPECT_FALSE(page->isAwaking());
    EXPECT_EQ(page->statusView()->text(), "The camera did not wake up");
    EXPECT_EQ(page->statusView()->style(), JVCameraStatusViewStyleRetry);
    EXPECT_FALSE(page->camera()->isPlaybacking());
}

// How the user came to an earlier day before leaving the page.
enum class DayPick {
    WhileThePushRuns, // before the page has appeared
    WhileTodayLoads, // today's recordings still on their way: camsim holds every answer back
    AfterTodayPlays,
    InTheCalendar, // the date bar, the month's days, a tap on the day
    LeavingAtOnce, // back to the panel before the day's answer came
};
struct EarlierDayRoad {
    const char* name;
    DayPick pick;
};

class ClassicPlaybackPageEarlierDay : public ClassicPlaybackPageWorld,
                                      public testing::WithParamInterface<EarlierDayRoad> {
protected:
    // The latest day before today on camsim's card: its earlier days whose
    // day of the month is a multiple of 5 hold no recordings.
    static JVCameraCalendarService earlierRecordedDay()
    {
        JVCameraCalendarService day;
        do
            day.previous();
        while (std::get<2>(day.getDay()) % 5 == 0);
        return day;
    }
    void pick(const JVCameraCalendarService& day)
    {
        auto [y, m, d] = day.getDay();
        page->calendarView_didSelectYear_month_day_date(*page->calendarView(), y, m, d, day.currentDate());
    }
    // The month before is paged to when the day lies in it.
    void pickInTheCalendar(const JVCameraCalendarService& day)
    {
        auto [y, m, d] = day.getDay();
        ASSERT_TRUE(UITestDriver::tapView(*page->calendarSelectButton()));
        settle();
        auto calendar = page->calendarView();
        ASSERT_FALSE(calendar->isHidden());
        ASSERT_TRUE(until([&] { return page->playBackDays().has_value(); })) << "the card's days of the month";
        if (calendar->month().month != m) {
            ASSERT_TRUE(UITestDriver::tapView(*calendar->prevButton()));
            ASSERT_TRUE(until([&] { return page->playBackDays().has_value(); }));
        }
        settle();
        ASSERT_EQ(calendar->month().year, y);
        ASSERT_EQ(calendar->month().month, m);
        const auto& days = *page->playBackDays();
        ASSERT_NE(std::find(days.begin(), days.end(), d), days.end()) << "the card records day " << d;
        long item = long(calendar->month().blankCells() + d - 1);
        auto cell = calendar->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(UITestDriver::tapView(*cell));
        settle();
        EXPECT_TRUE(calendar->isHidden());
    }
    // The camera answers in turn: once a later question is answered, so is
    // all the page asked before it.
    void waitForEarlierAnswers()
    {
        auto answered = std::make_shared<bool>(false);
        auto [y, m, d] = JVCameraCalendarService().getDay();
        page->camera()->playbackDaysInYear_month(unsigned(y), unsigned(m),
            [answered](const std::vector<int>&) { *answered = true; }, [answered](const NSError&) { *answered = true; });
        ASSERT_TRUE(until([&] { return *answered; }));
        settle();
    }
    bool appeared() const { return page->appearanceState() == UIViewControllerAppearance::Appeared; }
    // The day the list is of, or nothing for an empty list.
    std::string listedDay() const
    {
        if (page->periods().empty())
            return "";
        JVCameraCalendarService listed;
        listed.setCurrentDate(NSDate::dateWithTimeIntervalSince1970(double(page->periods().front().startInstant)));
        return listed.getDayString();
    }
    // On screen, playing, and the list is of that day.
    bool playsDay(const JVCameraCalendarService& day) { return appeared() && playing() && listedDay() == day.getDayString(); }
    std::string whatItShows()
    {
        return "status '" + page->statusView()->text() + "' appeared " + std::to_string(appeared()) + " playing "
            + std::to_string(playing()) + " list of '" + listedDay() + "'";
    }
};

TEST_P(ClassicPlaybackPageEarlierDay, ACameraAsleepOnTheReturnIsWokenAndPlaysThePickedDay)
{
    const DayPick road = GetParam().pick;
    // Held back a second, today's answer is surely still out when the day
    // is picked, and the picked day's own answer comes after it. The delay
    // stays to the end: lifted, newer packets would overtake those held.
    const bool slowAnswers = road == DayPick::WhileTodayLoads;
    ASSERT_NO_FATAL_FAILURE(openPage([&] {
        if (slowAnswers)
            control(Value::dict({ { "delay", 1 } }));
    }));
    auto day = earlierRecordedDay();
    if (road != DayPick::WhileThePushRuns) {
        ASSERT_TRUE(until([&] { return appeared(); }));
    }
    if (road == DayPick::AfterTodayPlays || road == DayPick::InTheCalendar) {
        ASSERT_TRUE(until([&] { return playing(); })) << page->statusView()->text();
    }
    if (road == DayPick::InTheCalendar)
        ASSERT_NO_FATAL_FAILURE(pickInTheCalendar(day));
    else
        pick(day);
    if (road != DayPick::LeavingAtOnce) {
        ASSERT_TRUE(until([&] { return playsDay(day); })) << whatItShows();
        EXPECT_TRUE(UITestDriver::findViewWithText(day.getDayString())) << "the date bar";
    }
    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_EQ(nav->topViewController(), panel);
    ASSERT_NO_FATAL_FAILURE(waitForEarlierAnswers());
    EXPECT_FALSE(page->camera()->isStartPlaybacking()) << "nothing plays behind the panel";
    EXPECT_TRUE(until([&] { return panel->camera()->isPreviewing(); })) << "the panel's live picture";

    auto wakes = sleepAndPushAgain();
    // A new appearance goes on with the day the user picked.
    ASSERT_TRUE(until([&] { return playsDay(day); })) << whatItShows();
    EXPECT_EQ(camsim->reports("wake").size(), wakes + 1) << "one wake message";
    EXPECT_FALSE(page->isAwaking());
    EXPECT_EQ(page->calendarService().getDayString(), day.getDayString());
}

INSTANTIATE_TEST_SUITE_P(Roads, ClassicPlaybackPageEarlierDay,
    testing::Values(EarlierDayRoad { "WhileThePushRuns", DayPick::WhileThePushRuns },
        EarlierDayRoad { "WhileTodayLoads", DayPick::WhileTodayLoads },
        EarlierDayRoad { "AfterTodayPlays", DayPick::AfterTodayPlays },
        EarlierDayRoad { "InTheCalendar", DayPick::InTheCalendar },
        EarlierDayRoad { "LeavingAtOnce", DayPick::LeavingAtOnce }),
    [](const testing::TestParamInfo<EarlierDayRoad>& info) { return std::string(info.param.name); });

class ClassicPlaybackPagePictures : public ClassicPlaybackPageWorld { };

TEST_F(ClassicPlaybackPagePictures, PortraitListAndLandscape)
{
    // 2026-12-28 10:00:00 UTC: what the held picture's clock shows.
    control(Value::dict({ { "hold", std::int64_t(1798452000000) }, { "holdPlayback", true },
        { "sdToday", std::int64_t(1798452000000) } }));
    ASSERT_NO_FATAL_FAILURE(openPage());
    chooseTheHeldDay();
    EXPECT_EQ(page->calendarService().getDayString(), "2026-12-28");
    ASSERT_TRUE(until([&] { return playing() && !page->maskView()->isHidden(); })) << page->statusView()->text();
    auto picture = [&](const char* name) {
        auto frames = camsim->reports("frame").size();
        ASSERT_TRUE(camsim->pump([&] { return camsim->reports("frame").size() >= frames + 15; }));
        settle();
        EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/classic/reference",
            name, testsupport::kVideoPictureLevels));
    };
    ASSERT_NO_FATAL_FAILURE(picture("classic_sd_page_portrait"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_full"));
    settle();
    EXPECT_FALSE(page->isPortrait());
    EXPECT_TRUE(page->recordListView()->isHidden());
    EXPECT_TRUE(page->maskView()->isFullScreen());
    ASSERT_NO_FATAL_FAILURE(picture("classic_sd_page_landscape"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_landscape_back"));
    settle();
    EXPECT_TRUE(page->isPortrait());
    EXPECT_FALSE(page->recordListView()->isHidden());
}

} // namespace

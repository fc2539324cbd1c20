// The station's channels played back side by side against the local cloud
// and a camsim station of two channels, each with its own card (channel 2's
// periods start two minutes after channel 1's): reached from the panel's
// bottom bar, both channels seek to one time and play in step, a channel
// with nothing at the time waits for the shared clock, leaving stops every
// channel and coming back plays on, and a day's late answer is dropped.
// The page's clock is the platform clock the tests hold, installed before
// the panel opens and kept to the end, so the links' keep-alive and silence
// check run on the clock that stamps what they hear; waits move it on so
// keep-alives go out and camsim keeps the sessions. Camsim is real.

#include <gtest/gtest.h>

#include "features/camera/station/JVCameraMultiPlaybackViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/foundation/NSBundle.h"
#include "tests/support/AppResources.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/station/BaseStationWorldFixture.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ScreenWaits.h"
#include "tests/support/ReferenceImage.h"

namespace {

constexpr std::int64_t kDay = 1798416000;       // 2026-12-28 00:00 UTC, the card's last day
constexpr std::int64_t kMorning = 8 * 3600;     // channel 1's first period starts
constexpr std::int64_t kChannelShift = 120;     // channel 2's periods start later
constexpr std::int64_t kFrameMs = 1000 / 5;     // the fixture's 5 frames a second
// A binary fraction, so the held clock reads whole seconds exactly; slow
// enough that camsim's once-a-second keep-alive lands well inside the
// links' 5 s of silence.
constexpr double kClockStep = 1.0 / 64;

// The time codes of one channel's frames, as the app decodes them.
class FrameWatch : public JarvoSmartCameraObserver {
public:
    void camera_didReceiveVideoFrame(JarvoSmartCamera&, const SampleBufferRef&, const JarvoSmartVideoFrameInfo& info) override
    {
        last = std::int64_t(info.timeMs);
        if (!first)
            first = last;
        ++frames;
    }
    std::optional<std::int64_t> first;
    std::int64_t last { 0 };
    std::size_t frames { 0 };
};

class MultiPlaybackWorld : public BaseStationWorldFixture {
protected:
    void SetUp() override
    {
        NSTimeZone::setDefaultTimeZone(NSTimeZone::UTC());
        BaseStationWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "sdToday", kHeldMs } })).isNil());
        // The wall clock reads as it did: the cloud's answers and the
        // page's today are those of the real day.
        clock = ManualClock::install(Clock::current().wallNow());
    }
    void TearDown() override
    {
        if (libraryUsed) {
            PHPhotoLibrary::setPicturesDirectory({});
            PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
            NSBundle::setMainBundle(nullptr);
        }
        if (page)
            page->stopAll();
        watches.clear();
        page.reset();
        clock.reset();
        BaseStationWorldFixture::TearDown();
        NSTimeZone::setDefaultTimeZone(std::nullopt);
    }

    // Until `done()`, the held clock moving on while the links talk. The
    // links' keep-alives and camsim's late answers hold nothing, so the
    // clock keeps close to real time.
    bool live(const std::function<bool()>& done)
    {
        return testsupport::waitMovingClock(*clock, done, kClockStep, 60.0, 0.01);
    }
    // Until the screens' animations are done and every playing video view
    // shows a picture drawn at its size (the views draw on the held clock).
    void settleLive()
    {
        ASSERT_TRUE(live([&] {
            window->layoutIfNeeded();
            return testsupport::animationsEnded() && videoDrawnAtSize(*window);
        }));
    }

    // From the panel's bottom bar, as a user taps it.
    void openPage()
    {
        auto made = JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(kStation, "ipcBaseStation");
        panel = std::dynamic_pointer_cast<JVIPCBaseStationViewController>(made);
        ASSERT_TRUE(panel) << "the factory makes the station panel for ipcBaseStation";
        nav->pushViewController(panel, false);
        ASSERT_TRUE(live([&] {
            window->layoutIfNeeded();
            return panel->modelArr().has_value();
        }));
        ASSERT_NO_FATAL_FAILURE(settleLive());
        ASSERT_TRUE(panel->playbackBtn());
        EXPECT_EQ(panel->playbackBtn()->titleForState(UIControlStateNormal), "Playback");
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_station_playback"));
        ASSERT_NO_FATAL_FAILURE(settleLive());
        page = std::dynamic_pointer_cast<JVCameraMultiPlaybackViewController>(nav->topViewController());
        ASSERT_TRUE(page) << "the playback button opens the channels' playback";
        ASSERT_EQ(page->cameraList().size(), 2u);
        EXPECT_EQ(page->deviceList()[0]->name(), "Yard left");
        // Each player says whose it is.
        ASSERT_TRUE(page->nameLabelAtIndex(1));
        EXPECT_EQ(page->nameLabelAtIndex(1)->text(), "Yard right");
        EXPECT_TRUE(UITestDriver::findViewWithText("Yard left"));
        for (const auto& camera : page->cameraList()) {
            watches.push_back(std::make_shared<FrameWatch>());
            camera->addObserver(watches.back());
        }
    }
    // The calendar's answer for a day.
    void chooseDay(std::int64_t dayStart)
    {
        page->calendarView_didSelectYear_month_day_date(*page->calendarView(), 0, 0, 0, NSDate::dateWithTimeIntervalSince1970(double(dayStart)));
    }
    bool listed(std::int64_t dayStart)
    {
        for (const auto& record : page->deviceList()) {
            Value slices = page->timeslicesOf(record->devId());
            if (slices.count() == 0 || slices[0]["startTime"].intValue() < dayStart || slices[0]["startTime"].intValue() >= dayStart + 86400)
                return false;
        }
        return true;
    }
    // The time bars report where a drag ended and which bars had a period there.
    void dragTo(std::int64_t secondOfDay)
    {
        page->cameraMultiTimeLineViewWillBeginDraging(*page->timeLineView());
        std::map<long, std::shared_ptr<JVCameraTimeLineViewSource>> sources;
        for (long bar = 0; bar < 2; ++bar) {
            auto data = page->cameraMultiTimeLineView_dataForTimeLineAtIndex(*page->timeLineView(), bar);
            for (const auto& s : data.value_or(JVCameraTimeLineSources {}))
                if (s->startTimeIntervalSinceCurrentDay() <= double(secondOfDay) && double(secondOfDay) < s->stopTimeIntervalSinceCurrentDay())
                    sources[bar] = s;
        }
        page->cameraMultiTimeLineView_didEndScrollingAtTime_inSources(*page->timeLineView(), double(secondOfDay) + 0.4, sources);
    }
    // The phone's photo library, allowed: recordings and pictures go to
    // its album, which takes the app's name.
    void usePhotoLibrary()
    {
        libraryUsed = true;
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
        PHPhotoLibrary::setPicturesDirectory(dir / "Pictures");
    }
    // A library whose folder cannot be made: nothing can be saved there.
    void breakPhotoLibrary()
    {
        testsupport::writeFile(dir / "blocked", "a file where the folder would be");
        PHPhotoLibrary::setPicturesDirectory(dir / "blocked" / "Pictures");
    }
    // Until every channel's link has answered all it was asked before now:
    // one more request on each link, answered after them.
    void linksAnswered()
    {
        std::size_t answered = 0;
        for (const auto& camera : page->cameraList())
            camera->enableMute(camera->isMuted(), [&] { ++answered; }, [&](const NSError&) { ++answered; });
        ASSERT_TRUE(live([&] { return answered == page->cameraList().size(); }));
    }
    std::shared_ptr<UIButton> slot(std::size_t i) { return page->controlBar()->itemButtons().at(i); }
    bool playing(std::size_t i) { return page->cameraList()[i]->isPlaybacking() && watches[i]->frames > 0; }
    std::size_t playbackRequests(const char* op)
    {
        std::size_t n = 0;
        for (const auto& r : camsim->reports("request"))
            n += r["op"].stringValue() == op ? 1 : 0;
        return n;
    }

    std::shared_ptr<ManualClock> clock;
    bool libraryUsed { false };
    std::shared_ptr<JVCameraMultiPlaybackViewController> page;
    std::vector<std::shared_ptr<FrameWatch>> watches;
};

TEST_F(MultiPlaybackWorld, TwoChannelsSeekToOneTimeAndPlayInStep)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    EXPECT_FALSE(page->isClockRunning()) << "the clock waits for a time";
    EXPECT_EQ(page->timeInterval(), 0);
    EXPECT_EQ(page->timeLineView()->currentTime(), 0ul) << "the day opens at 00:00:00";
    chooseDay(kDay);
    ASSERT_TRUE(live([&] { return listed(kDay); })) << "both channels list the day";
    EXPECT_EQ(page->dateButton()->titleForState(UIControlStateNormal), "2026-12-28");
    // One bar per channel of the page, each from its own card.
    auto bar0 = page->cameraMultiTimeLineView_dataForTimeLineAtIndex(*page->timeLineView(), 0);
    auto bar1 = page->cameraMultiTimeLineView_dataForTimeLineAtIndex(*page->timeLineView(), 1);
    ASSERT_TRUE(bar0 && bar1);
    ASSERT_EQ(bar0->size(), 3u);
    EXPECT_EQ((*bar0)[0]->startTimeIntervalSinceCurrentDay(), double(kMorning));
    EXPECT_EQ((*bar1)[0]->startTimeIntervalSinceCurrentDay(), double(kMorning + kChannelShift));
    EXPECT_FALSE(page->cameraMultiTimeLineView_dataForTimeLineAtIndex(*page->timeLineView(), 2)) << "no third channel";

    std::int64_t at = kMorning + 180;
    dragTo(at);
    EXPECT_EQ(page->timeInterval(), at);
    ASSERT_TRUE(live([&] { return playing(0) && playing(1) && watches[0]->frames >= 5 && watches[1]->frames >= 5; }));
    // The starts' answers may land after their first frames.
    ASSERT_TRUE(live([&] { return page->isClockRunning(); })) << "a start sets the clock going";
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(*watches[i]->first / 1000, kDay + at) << "channel " << i << " starts at the chosen time";
    // In step: the latest time codes of the two lie within one frame.
    ASSERT_TRUE(live([&] {
        return watches[0]->frames >= 10 && watches[1]->frames >= 10 && std::llabs(watches[0]->last - watches[1]->last) <= kFrameMs;
    }));
    EXPECT_LE(std::llabs(watches[0]->last - watches[1]->last), kFrameMs);

    // The shared clock moves on without restarting a channel that plays.
    std::size_t starts = playbackRequests("playback.start");
    std::int64_t before = page->timeInterval();
    clock->advance(3.0);
    EXPECT_EQ(page->timeInterval(), before + 3);
    EXPECT_EQ(page->timeLineView()->currentTime(), (unsigned long)(before + 3));
    EXPECT_EQ(playbackRequests("playback.start"), starts);
    EXPECT_TRUE(page->cameraList()[0]->isStartPlaybacking() && page->cameraList()[1]->isStartPlaybacking());
}

TEST_F(MultiPlaybackWorld, AChannelWithNothingAtTheTimeWaitsForTheSharedClock)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    chooseDay(kDay);
    ASSERT_TRUE(live([&] { return listed(kDay); }));
    // 08:01:55: channel 1 has a period, channel 2's starts at 08:02.
    std::int64_t at = kMorning + kChannelShift - 5;
    dragTo(at);
    ASSERT_TRUE(live([&] { return page->isClockRunning(); })) << "channel 1's start sets the clock going";
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(page->timeInterval(), at + 1) << "the first start's tick comes at once";
    EXPECT_FALSE(page->cameraList()[1]->isStartPlaybacking()) << "nothing recorded there: stopped";
    ASSERT_TRUE(live([&] { return playing(0) && page->timeInterval() >= kMorning + kChannelShift - 1; }));
    EXPECT_EQ(page->timeInterval(), kMorning + kChannelShift - 1);
    EXPECT_FALSE(page->cameraList()[1]->isStartPlaybacking()) << "08:01:59 is still in its gap";
    EXPECT_EQ(watches[1]->frames, 0u);
    clock->advance(1.0);
    EXPECT_EQ(page->timeInterval(), kMorning + kChannelShift);
    EXPECT_TRUE(page->cameraList()[1]->isStartPlaybacking()) << "the tick at 08:02:00 starts it";
    ASSERT_TRUE(live([&] { return playing(1); }));
    EXPECT_EQ(*watches[1]->first / 1000, kDay + kMorning + kChannelShift) << "at the clock's time";
}

TEST_F(MultiPlaybackWorld, LeavingStopsEveryChannelAndTheReturnPlaysOnTheClock)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    chooseDay(kDay);
    ASSERT_TRUE(live([&] { return listed(kDay); }));
    dragTo(kMorning + 200);
    ASSERT_TRUE(live([&] { return playing(0) && playing(1) && page->isClockRunning(); }));
    std::size_t stops = playbackRequests("playback.stop");
    nav->popViewControllerAnimated(false);
    ASSERT_NO_FATAL_FAILURE(settleLive());
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(page->cameraList()[i]->isStartPlaybacking()) << "channel " << i;
        EXPECT_TRUE(page->cameraList()[i]->isConnected()) << "the link stays";
    }
    ASSERT_TRUE(live([&] { return playbackRequests("playback.stop") >= stops + 2; })) << "camsim hears both stops";
    // Away for longer than the links' silence limit: keep-alives hold them.
    std::int64_t left = page->timeInterval();
    auto bothUp = [&] { return page->cameraList()[0]->isConnected() && page->cameraList()[1]->isConnected(); };
    double back = clock->monotonicNow() + 6.0;
    ASSERT_TRUE(live([&] { return clock->monotonicNow() >= back || !bothUp(); }));
    EXPECT_TRUE(bothUp()) << "both links still up after 6 s away";
    EXPECT_EQ(page->timeInterval(), left) << "the clock waits while away";
    EXPECT_TRUE(page->isClockRunning()) << "kept for the return";

    // Back again: the clock is made anew and its first tick plays both on.
    for (auto& w : watches)
        *w = FrameWatch();
    nav->pushViewController(page, false);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(page->timeInterval(), left + 1);
    ASSERT_TRUE(live([&] { return playing(0) && playing(1); }));
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(*watches[i]->first / 1000, kDay + left + 1) << "channel " << i;
    std::int64_t before = page->timeInterval();
    clock->advance(1.0);
    EXPECT_EQ(page->timeInterval(), before + 1) << "and it ticks";
}

TEST_F(MultiPlaybackWorld, ADaysLateAnswerIsDropped)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    chooseDay(kDay);
    ASSERT_TRUE(live([&] { return listed(kDay); }));
    // Every answer of the station now comes 1.5 s late: the day before is
    // asked for, then the last day again before the first answer is in.
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "delay", 1.5 } })).isNil());
    chooseDay(kDay - 86400);
    EXPECT_TRUE(page->timeslicesOf(page->deviceList()[0]->devId()).isNil()) << "the new day starts empty";
    chooseDay(kDay);
    ASSERT_TRUE(live([&] { return listed(kDay); })) << "the last day's lists, not the day before's";
    for (const auto& record : page->deviceList()) {
        Value slices = page->timeslicesOf(record->devId());
        ASSERT_EQ(slices.count(), 3u);
        for (std::size_t i = 0; i < slices.count(); ++i)
            EXPECT_GE(slices[i]["startTime"].intValue(), kDay) << record->name();
    }
    for (std::size_t i = 0; i < 2; ++i) {
        auto status = page->playViewAtIndex(long(i))->statusView();
        EXPECT_TRUE(status->isHidden() || status->status() != JVCameraStatusViewStatusFailed) << "no failure shown for the dropped answer";
    }
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "delay", 0 } })).isNil());
}

// The control bar: the pause holds every channel of the page and the
// clock until the play button resumes them; a recording of the selected
// channel holds the players and the time line until it is stopped and
// saved; a snapshot saves the selected channel's picture. Each button
// shows what its next tap does.
TEST_F(MultiPlaybackWorld, ThePauseHoldsThePageAndARecordingHoldsThePlayersAndTheTimeLine)
{
    // The recording goes to the phone's photo library.
    usePhotoLibrary();
    ASSERT_NO_FATAL_FAILURE(openPage());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(slot(i)->isEnabled()) << "nothing plays yet: slot " << i;
    chooseDay(kDay);
    ASSERT_TRUE(live([&] { return listed(kDay); }));
    dragTo(kMorning + 180);
    ASSERT_TRUE(live([&] { return playing(0) && playing(1) && page->isClockRunning() && slot(2)->isEnabled(); }));
    EXPECT_TRUE(slot(0)->isEnabled() && slot(1)->isEnabled()) << "the selected channel's start gives the bar";

    ASSERT_TRUE(UITestDriver::tapView(*slot(1)));
    ASSERT_TRUE(live([&] { return page->isPaused() && !page->isClockRunning(); }));
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(live([&] { return page->cameraList()[i]->isPlaybackPuased(); })) << "channel " << i << " holds";
    EXPECT_EQ(slot(1)->accessibilityIdentifier(), "jarvo_ipc_playback_play");
    EXPECT_FALSE(slot(2)->isEnabled()) << "no recording of a held picture";
    std::int64_t held = page->timeInterval();
    clock->advance(3.0);
    EXPECT_EQ(page->timeInterval(), held) << "the clock holds too";

    ASSERT_TRUE(UITestDriver::tapView(*slot(1)));
    ASSERT_TRUE(live([&] { return !page->isPaused() && page->isClockRunning(); }));
    // The record button follows the selected channel's own report of playing.
    EXPECT_TRUE(live([&] { return slot(2)->isEnabled(); })) << "playing again, the channel may record";
    EXPECT_EQ(slot(1)->accessibilityIdentifier(), "jarvo_ipc_playback_pause");
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(live([&] { return !page->cameraList()[i]->isPlaybackPuased(); })) << "channel " << i << " plays on";

    ASSERT_TRUE(UITestDriver::tapView(*slot(2)));
    auto selected = page->cameraList()[page->selectedIndex()];
    ASSERT_TRUE(live([&] { return selected->isRecording() && slot(2)->accessibilityIdentifier() == "jarvo_ipc_playback_record_off"; }));
    EXPECT_FALSE(page->playerView()->isUserInteractionEnabled()) << "no other channel while recording";
    EXPECT_FALSE(page->timeLineView()->isUserInteractionEnabled()) << "no seek while recording";
    ASSERT_TRUE(live([&] { return watches[page->selectedIndex()]->frames >= 20; })) << "something to save";
    ASSERT_TRUE(UITestDriver::tapView(*slot(2)));
    ASSERT_TRUE(live([&] { return !selected->isRecording() && slot(2)->accessibilityIdentifier() == "jarvo_ipc_playback_record_on"; }))
        << "the stop is saved";
    EXPECT_TRUE(live([&] { return UITestDriver::findViewWithText(jv_localized("pps_video_saved")) != nullptr; }));
    // The toast goes on this test's clock: gone, and its fade ended, before the clock does.
    ASSERT_TRUE(live([&] {
        return !UITestDriver::findViewWithText(jv_localized("pps_video_saved")) && testsupport::animationsEnded();
    }));
    EXPECT_TRUE(page->playerView()->isUserInteractionEnabled());
    EXPECT_TRUE(page->timeLineView()->isUserInteractionEnabled());
    auto filesEndingIn = [](const char* extension) {
        std::size_t n = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(PHPhotoLibrary::picturesDirectory(), error))
            n += entry.path().extension() == extension && entry.file_size(error) > 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(filesEndingIn(".mp4"), 1u) << "the recording is in the photo library";

    // The snapshot: the selected channel's picture goes to the library too.
    ASSERT_TRUE(UITestDriver::tapView(*slot(0)));
    ASSERT_TRUE(live([&] { return UITestDriver::findViewWithText(jv_localized("pps_photo_saved")) != nullptr; }));
    EXPECT_EQ(filesEndingIn(".png") + filesEndingIn(".jpg"), 1u) << "the picture is in the photo library";
    ASSERT_TRUE(live([&] {
        return !UITestDriver::findViewWithText(jv_localized("pps_photo_saved")) && testsupport::animationsEnded();
    }));
}

// A pause or a resume the station refuses leaves the page as it was: no
// word, the clock and the channels go on (or stay held), the button still
// offers what it offered and the record button keeps its state.
TEST_F(MultiPlaybackWorld, ARefusedPauseOrResumeLeavesThePageAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    chooseDay(kDay);
    ASSERT_TRUE(live([&] { return listed(kDay); }));
    dragTo(kMorning + 180);
    ASSERT_TRUE(live([&] { return playing(0) && playing(1) && page->isClockRunning() && slot(2)->isEnabled(); }));
    auto saysNothing = [&] {
        for (const char* key : { "ipc_errmsg_record_pause_failed", "ipc_errmsg_record_play_failed" })
            EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized(key))) << key;
    };

    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "refuseOps", Value::array({ "playback.pause" }) } })).isNil());
    std::string offered = slot(1)->accessibilityIdentifier();
    std::size_t asked = playbackRequests("playback.pause");
    ASSERT_TRUE(UITestDriver::tapView(*slot(1)));
    ASSERT_TRUE(live([&] { return playbackRequests("playback.pause") >= asked + 2; })) << "both channels asked";
    ASSERT_NO_FATAL_FAILURE(linksAnswered());
    EXPECT_FALSE(page->isPaused());
    EXPECT_TRUE(page->isClockRunning()) << "the clock goes on";
    EXPECT_EQ(slot(1)->accessibilityIdentifier(), offered) << "still a pause button";
    EXPECT_TRUE(slot(2)->isEnabled()) << "the channel may still record";
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_FALSE(page->cameraList()[i]->isPlaybackPuased()) << "channel " << i;
    saysNothing();
    std::int64_t before = page->timeInterval();
    clock->advance(1.0);
    EXPECT_EQ(page->timeInterval(), before + 1);

    // Paused for real, then the resume is refused: held as it was.
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "refuseOps", Value::array({ "playback.resume" }) } })).isNil());
    ASSERT_TRUE(UITestDriver::tapView(*slot(1)));
    ASSERT_TRUE(live([&] {
        return page->isPaused() && page->cameraList()[0]->isPlaybackPuased() && page->cameraList()[1]->isPlaybackPuased();
    }));
    ASSERT_EQ(slot(1)->accessibilityIdentifier(), "jarvo_ipc_playback_play");
    asked = playbackRequests("playback.resume");
    ASSERT_TRUE(UITestDriver::tapView(*slot(1)));
    ASSERT_TRUE(live([&] { return playbackRequests("playback.resume") >= asked + 2; })) << "both channels asked";
    ASSERT_NO_FATAL_FAILURE(linksAnswered());
    EXPECT_TRUE(page->isPaused());
    EXPECT_FALSE(page->isClockRunning()) << "the clock stays held";
    EXPECT_EQ(slot(1)->accessibilityIdentifier(), "jarvo_ipc_playback_play") << "still a play button";
    EXPECT_FALSE(slot(2)->isEnabled()) << "no recording of a held picture";
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(page->cameraList()[i]->isPlaybackPuased()) << "channel " << i;
    saysNothing();
    before = page->timeInterval();
    clock->advance(2.0);
    EXPECT_EQ(page->timeInterval(), before);

    // Heard again, the same button resumes.
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "refuseOps", Value::array() } })).isNil());
    ASSERT_TRUE(UITestDriver::tapView(*slot(1)));
    ASSERT_TRUE(live([&] { return !page->isPaused() && page->isClockRunning(); }));
}

// A picture or a recording the photo library cannot take: the toast says
// why and nothing says it was saved; a stop that could not save still ends
// the recording, so the button offers a new one and the players and the
// time line take touches again.
TEST_F(MultiPlaybackWorld, ASaveThePhotoLibraryCannotTakeSaysWhyAndTheRecordButtonFollowsTheChannel)
{
    usePhotoLibrary();
    ASSERT_NO_FATAL_FAILURE(openPage());
    chooseDay(kDay);
    ASSERT_TRUE(live([&] { return listed(kDay); }));
    dragTo(kMorning + 180);
    ASSERT_TRUE(live([&] { return playing(0) && playing(1) && page->isClockRunning() && slot(2)->isEnabled(); }));
    auto selected = page->cameraList()[page->selectedIndex()];
    auto toastGone = [&](const std::string& text) {
        return live([&] { return !UITestDriver::findViewWithText(text) && testsupport::animationsEnded(); });
    };

    // The recording starts while the library still takes files.
    ASSERT_TRUE(UITestDriver::tapView(*slot(2)));
    ASSERT_TRUE(live([&] { return selected->isRecording() && slot(2)->accessibilityIdentifier() == "jarvo_ipc_playback_record_off"; }));
    ASSERT_FALSE(page->playerView()->isUserInteractionEnabled());
    ASSERT_TRUE(live([&] { return watches[page->selectedIndex()]->frames >= 20; })) << "something to save";
    breakPhotoLibrary();
    struct Case {
        const char* what;
        std::size_t slotIndex;
        const char* failure;
        const char* saved;
    };
    for (const auto& c : { Case { "the stop", 2, "ipc_errmsg_record_failed", "pps_video_saved" },
             Case { "a snapshot", 0, "fail", "pps_photo_saved" } }) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(UITestDriver::tapView(*slot(c.slotIndex)));
        ASSERT_TRUE(live([&] { return UITestDriver::findViewWithText(jv_localized(c.failure)) != nullptr; })) << "says why";
        EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized(c.saved)));
        ASSERT_TRUE(toastGone(jv_localized(c.failure)));
        EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized(c.saved))) << "never said saved";
    }
    EXPECT_FALSE(selected->isRecording());
    EXPECT_EQ(slot(2)->accessibilityIdentifier(), "jarvo_ipc_playback_record_on") << "a new recording is offered";
    EXPECT_TRUE(slot(2)->isEnabled());
    EXPECT_TRUE(page->playerView()->isUserInteractionEnabled()) << "the other channels may be chosen again";
    EXPECT_TRUE(page->timeLineView()->isUserInteractionEnabled()) << "and the time line dragged";
}

// Snapshot and record ask for the photo library first: done only when
// access allows, the settings tip when it is denied or restricted, nothing
// when the ask is refused.
TEST_F(MultiPlaybackWorld, SnapshotAndRecordAskForPhotoAccessFirst)
{
    usePhotoLibrary();
    ASSERT_NO_FATAL_FAILURE(openPage());
    chooseDay(kDay);
    ASSERT_TRUE(live([&] { return listed(kDay); }));
    dragTo(kMorning + 180);
    // The record button comes back with any channel's start, the snapshot
    // only with the selected one's: both are tapped below.
    ASSERT_TRUE(live([&] {
        return playing(0) && playing(1) && page->isClockRunning() && slot(0)->isEnabled() && slot(2)->isEnabled();
    }));
    auto selected = page->cameraList()[page->selectedIndex()];
    auto pictures = [] { return PHPhotoLibrary::pictureFiles().size(); };
    struct Case {
        const char* name;
        PHAuthorizationStatus access, answer;
        bool done, tip;
    };
    const Case cases[] = {
        { "allowed before", PHAuthorizationStatus::Authorized, PHAuthorizationStatus::Authorized, true, false },
        { "asked, allowed", PHAuthorizationStatus::NotDetermined, PHAuthorizationStatus::Authorized, true, false },
        { "asked, refused", PHAuthorizationStatus::NotDetermined, PHAuthorizationStatus::Denied, false, false },
        { "denied in the settings", PHAuthorizationStatus::Denied, PHAuthorizationStatus::Authorized, false, true },
        { "restricted", PHAuthorizationStatus::Restricted, PHAuthorizationStatus::Authorized, false, true },
    };
    const std::string tip = jv_localized("ipc_errmsg_photos_noauthority");
    auto quiet = [&](const char* key) {
        return live([&] { return !UITestDriver::findViewWithText(jv_localized(key)) && testsupport::animationsEnded(); });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t control : { std::size_t(0), std::size_t(2) }) {
            SCOPED_TRACE(control == 0 ? "snapshot" : "record");
            PHPhotoLibrary::setAuthorizationStatus(c.access);
            PHPhotoLibrary::setPromptAnswer(c.answer);
            std::size_t before = pictures();
            ASSERT_TRUE(UITestDriver::tapView(*slot(control)));
            if (control == 0 && c.done) {
                ASSERT_TRUE(live([&] { return pictures() > before; })) << "the picture is in the library";
                ASSERT_TRUE(quiet("pps_photo_saved"));
            } else if (control == 2 && c.done) {
                ASSERT_TRUE(live([&] { return selected->isRecording(); })) << "the recording starts";
                ASSERT_TRUE(live([&] { return watches[page->selectedIndex()]->frames >= 20; }));
                std::size_t frames = watches[page->selectedIndex()]->frames;
                ASSERT_TRUE(live([&] { return watches[page->selectedIndex()]->frames >= frames + 5; })) << "something to save";
                ASSERT_TRUE(UITestDriver::tapView(*slot(2)));
                ASSERT_TRUE(live([&] { return !selected->isRecording(); }));
                ASSERT_TRUE(quiet("pps_video_saved"));
            } else {
                ASSERT_NO_FATAL_FAILURE(linksAnswered());
                EXPECT_EQ(pictures(), before);
                EXPECT_FALSE(selected->isRecording());
            }
            EXPECT_EQ(bool(UITestDriver::findViewWithText(tip)), c.tip);
            if (c.tip) {
                ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
                ASSERT_TRUE(live([&] { return !UITestDriver::findViewWithText(tip) && testsupport::animationsEnded(); }));
            }
        }
    }
    PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Authorized);
}

// A card that cannot list the day: each channel says why on its own
// player with a retry. A retry lists again and then starts at the clock's
// time whatever the listing gave; once the card reads, the channel lists
// the day and, with nothing recorded at 00:00, stays stopped.
TEST_F(MultiPlaybackWorld, AFailedListingOffersARetryThatListsAgainAndStartsOnTheClock)
{
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "sdUnreadableDays", Value::array({ "20261228" }) } })).isNil());
    ASSERT_NO_FATAL_FAILURE(openPage());
    chooseDay(kDay);
    auto failed = [&](std::size_t i) {
        auto status = page->playViewAtIndex(long(i))->statusView();
        return !status->isHidden() && status->status() == JVCameraStatusViewStatusFailed && !status->button()->isHidden();
    };
    ASSERT_TRUE(live([&] { return failed(0) && failed(1); })) << "each channel shows its failure with a retry";
    EXPECT_FALSE(page->playViewAtIndex(0)->statusView()->textLabel()->text().empty()) << "the card's reason";
    EXPECT_TRUE(page->timeslicesOf(page->deviceList()[0]->devId()).isNil()) << "nothing kept";

    // Still unreadable: the retry asks the card again and fails again.
    std::size_t listings = playbackRequests("sd.fragments");
    ASSERT_TRUE(UITestDriver::tapView(*page->playViewAtIndex(0)->statusView()->button()));
    ASSERT_TRUE(live([&] { return playbackRequests("sd.fragments") > listings && failed(0); })) << "asked again";
    EXPECT_FALSE(page->cameraList()[0]->isStartPlaybacking()) << "no period to start";

    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "sdUnreadableDays", Value::array() } })).isNil());
    // A moment later, or the two taps on the player would be its double tap.
    clock->advance(1.0);
    ASSERT_TRUE(UITestDriver::tapView(*page->playViewAtIndex(0)->statusView()->button()));
    ASSERT_TRUE(live([&] {
        return page->timeslicesOf(page->deviceList()[0]->devId()).count() == 3 && page->playViewAtIndex(0)->statusView()->isHidden();
    })) << "the day is listed and the failure gone";
    EXPECT_FALSE(page->cameraList()[0]->isStartPlaybacking()) << "nothing recorded at 00:00: stopped";
    EXPECT_TRUE(failed(1)) << "the other channel keeps its own state";
}

// A station that falls silent: every channel shows its failed link with a
// retry and keeps the day's periods; a retry links the channel again and
// plays it on at the clock's time without listing the day again.
TEST_F(MultiPlaybackWorld, ASilentStationOffersARetryThatPlaysOnAtTheClocksTime)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    chooseDay(kDay);
    ASSERT_TRUE(live([&] { return listed(kDay); }));
    dragTo(kMorning + 180);
    ASSERT_TRUE(live([&] { return playing(0) && playing(1) && page->isClockRunning(); }));
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "disconnect", true } })).isNil());
    auto failed = [&](std::size_t i) {
        auto status = page->playViewAtIndex(long(i))->statusView();
        return !status->isHidden() && status->status() == JVCameraStatusViewStatusFailed;
    };
    ASSERT_TRUE(live([&] { return failed(0) && failed(1); })) << "the silence ends both links";
    EXPECT_EQ(page->playViewAtIndex(0)->statusView()->textLabel()->text(), "The camera could not be reached");
    EXPECT_EQ(page->timeslicesOf(page->deviceList()[0]->devId()).count(), 3u) << "the day's periods stay";

    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "reconnect", true } })).isNil());
    std::size_t listings = playbackRequests("sd.fragments");
    for (auto& w : watches)
        *w = FrameWatch();
    ASSERT_TRUE(UITestDriver::tapView(*page->playViewAtIndex(0)->statusView()->button()));
    ASSERT_TRUE(live([&] { return page->cameraList()[0]->isConnected() && playing(0); })) << "linked and playing again";
    EXPECT_GE(*watches[0]->first / 1000, kDay + kMorning + 180) << "on at the clock's time";
    EXPECT_EQ(playbackRequests("sd.fragments"), listings) << "the kept periods serve";
    EXPECT_TRUE(failed(1)) << "the other waits for its own retry";
}

class MultiPlaybackPictures : public MultiPlaybackWorld { };

TEST_F(MultiPlaybackPictures, TwoChannelsOnTheirTimeBars)
{
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "holdPlayback", true } })).isNil());
    ASSERT_NO_FATAL_FAILURE(openPage());
    chooseDay(kDay);
    ASSERT_TRUE(live([&] { return listed(kDay); }));
    dragTo(kMorning + 180);
    // The time bar is in the picture: the clock holds still for these
    // 3 s of frames, well inside camsim's 10 s for a silent client.
    ASSERT_TRUE(camsim->pump([&] { return watches[0]->frames >= 15 && watches[1]->frames >= 15; }));
    // The video views draw on the held clock; less than a tick goes by.
    for (int i = 0; i < 5; ++i)
        clock->advance(0.1);
    settle();
    EXPECT_EQ(page->timeInterval(), kMorning + 181);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/station/reference",
        "station_multi_playback", testsupport::kVideoPictureLevels));
}

} // namespace

// The cloud-storage presenter against the local cloud's seeded plans: the
// state and "MM.dd" days of each plan, the selection rules, failures that
// keep what was loaded, and plays whose first picture is the position the
// rules choose (an event's start, a time-bar second, the day's first
// piece), read back from the picture's time-code band; the player's
// refusals (start, pause, resume, stop, a recording's stop, the sound) and
// a stream cut short, each with its code and text; the strip's extra item
// and what destroying the cloud camera forgets.

#include <gtest/gtest.h>

#include "features/camera/cloud/presenter/JVCameraCloudPresenter.h"
#include "features/camera/cloud/views/JVCameraCloudEventCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "tests/features/camera/cloud/CloudPresenterFrames.h"
#include "tests/sdk/camera/kit/CloudCameraFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ClockWaits.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudFault.h"

namespace {

using Error = std::optional<NSError>;

// Almost every presenter call answers later through a block, so the helpers here start a call,
// turn the run loop until the answer comes and hand it back as a plain value. The local cloud and
// the platform clock belong to the base fixture. GoogleTest builds a new fixture for each test, so
// recorded frames don't carry over from one test to the next.
class CameraCloudPresenterTest : public CloudCameraFixture {
protected:
    // Gives a presenter that has finished its first load and sends its pictures to `frames`. A
    // wrong state is recorded as a failure but still returns the presenter. A refused device id
    // returns null, which is why callers assert the result before using it. An ASSERT can't stand
    // in this body, since GoogleTest allows it only in functions that return void.
    std::shared_ptr<JVCameraCloudPresenter> open(const char* devId, JarvoSmartCameraCloudState expected)
    {
        auto presenter = JVCameraCloudPresenter::initWithDeviceId(devId);
        EXPECT_TRUE(presenter);
        if (!presenter)
            return nullptr;
        presenter->setCameraCloudPresenterDelegate(frames);
        EXPECT_EQ(load(*presenter), expected);
        return presenter;
    }
    static JarvoSmartCameraCloudState load(JVCameraCloudPresenter& presenter)
    {
        // The block shares ownership of the box, so an answer that comes after this function has
        // returned still writes to live memory and not to a dead stack slot.
        auto box = std::make_shared<std::optional<JarvoSmartCameraCloudState>>();
        presenter.loadCloudData([box](JarvoSmartCameraCloudState state) { *box = state; });
        return waitFor(box);
    }
    // Runs an operation whose block takes an error or nothing; its answers.
    static std::vector<Error> run(const std::function<void(JVCameraCloudPresenter::Complete)>& start)
    {
        // Shared with the block for the same reason as in `load`: an answer later than the wait
        // below must still find its vector alive.
        auto answers = std::make_shared<std::vector<Error>>();
        start([answers](const Error& e) { answers->push_back(e); });
        // Only the first answer ends the wait. With none within 30 seconds the failure is recorded
        // and an empty vector goes back, which the callers' size check then stops on.
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return !answers->empty(); }, 30));
        // Work still under way gets its chance to finish before the answers are counted. Without
        // this, a block called twice would look like one called once, and the callers' check for
        // exactly one answer would prove less.
        testsupport::settleWork();
        return *answers;
    }
    // For operations that must succeed: one answer, carrying no error. The ASSERT leaves only this
    // function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    static void ok(const std::function<void(JVCameraCloudPresenter::Complete)>& start)
    {
        auto answers = run(start);
        ASSERT_EQ(answers.size(), 1u);
        // The message is evaluated only when the expectation fails, which is exactly when an error
        // is present, so the optional is never dereferenced empty.
        EXPECT_FALSE(answers[0]) << answers[0]->description();
    }
    // Starts playback and moves the platform clock (only once the stream
    // answered, so no download races it) until `done` or `seconds` pass.
    void playUntil(JVCameraCloudPresenter& presenter, const std::function<bool()>& done, double seconds)
    {
        // Ends this helper if the start was refused or never answered; moving the clock would then
        // show nothing. Tests wrap `playUntil` in the same macro to stop themselves too.
        ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter.startPlay(block); }));
        EXPECT_TRUE(presenter.isPlaying());
        // Adding 0.5 rounds to the nearest number of steps, where the bare cast would cut down: 5
        // seconds gives 50.5 and so 50 steps, while 0.3 / 0.1 comes out just under 3 and would
        // lose a step. Running out of steps is no failure here, so a test that needs `done` to be
        // true checks it afterwards.
        testsupport::advanceUntil(*clock, done, 0.1, int(seconds / 0.1 + 0.5));
    }
    // The instant drawn into the first picture whose band can be read, in milliseconds. Without
    // such a picture it is 0, which can't equal a real start time, so a comparison fails instead
    // of passing by accident.
    std::uint64_t firstBandMs()
    {
        auto first = frames->firstReadable();
        return first ? first->bandMs : 0;
    }
    // The count runs from the start of the test, so it only says something when compared with an
    // earlier count.
    std::size_t calls(const char* api) { return cloud->receivedCalls(api).size(); }

    const std::shared_ptr<CloudPresenterFrames> frames = std::make_shared<CloudPresenterFrames>();
};

} // namespace

TEST_F(CameraCloudPresenterTest, EachPlanGivesItsStateAndItsDaysAsMonthDotDay)
{
    // The expected state is the raw number the load answers with. The first two plans differ in
    // state yet both have seven days, so the state can't be worked out from the number of days;
    // the third has none and covers the empty case.
    struct Case {
        const char* devId;
        JarvoSmartCameraCloudState state;
        std::size_t days;
    } cases[] = {
        { "camsim-porch-01", 2, 7 },
        { "camsim-garage-01", 4, 7 },
        { "camsim-hall-01", 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devId);
        auto presenter = JVCameraCloudPresenter::initWithDeviceId(c.devId);
        ASSERT_TRUE(presenter);
        EXPECT_TRUE(presenter->isTotalEmpty()) << "nothing before the first load";
        EXPECT_EQ(load(*presenter), c.state);
        const auto& days = presenter->cloudStorageDays();
        // Both sizes must be right before the loop below indexes the two lists side by side; a
        // mismatch ends the test here.
        ASSERT_EQ(days.size(), c.days);
        ASSERT_EQ(presenter->dateStrs().size(), c.days);
        EXPECT_EQ(presenter->isTotalEmpty(), c.days == 0);
        // The texts follow the days one to one and in the same order. For an upload day
        // "2026-12-14", the two characters at 5 give "12" and the two at 8 give "14", so the text
        // is "12.14".
        for (std::size_t i = 0; i < days.size(); ++i)
            EXPECT_EQ(presenter->dateStrs()[i], days[i].uploadDay.substr(5, 2) + "." + days[i].uploadDay.substr(8, 2));
        // Days run from oldest to newest, so the last one is the newest and is what a first load
        // selects. Without days there is nothing to select, and the selection must stay empty.
        if (c.days) {
            ASSERT_TRUE(presenter->selectedDay());
            EXPECT_EQ(presenter->selectedDay()->uploadDay, days.back().uploadDay) << "the newest day is selected";
        } else {
            EXPECT_FALSE(presenter->selectedDay());
        }
    }
    // An empty device id is turned down at creation, so there is no presenter to load at all.
    EXPECT_FALSE(JVCameraCloudPresenter::initWithDeviceId(""));
}

TEST_F(CameraCloudPresenterTest, ALoadKeepsTheChosenDayAndADayReloadMovesToTheNewest)
{
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    // Taken as a copy, since the loads below may replace the list it comes from. The oldest day is
    // chosen because the default is the newest: had the load reset the choice, the check would see
    // it.
    auto first = presenter->cloudStorageDays().front();
    presenter->setSelectedDay(first);
    EXPECT_EQ(load(*presenter), 2);
    EXPECT_EQ(presenter->selectedDay()->uploadDay, first.uploadDay);

    // Meant for the next reload only. The second reload further down succeeds without the faults
    // being cleared, so the test relies on this one being used up by a single request.
    cloud->injectFault(CloudFault::serverError("jarvo.m.ipc.storage.info.day.count", "SYSTEM_ERROR"));
    bool reloaded = false;
    presenter->requestCloudStorageDayInfo([&] { reloaded = true; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return reloaded; }, 30)) << "a failed reload still answers";
    EXPECT_EQ(presenter->selectedDay()->uploadDay, first.uploadDay) << "and changes nothing";
    EXPECT_EQ(presenter->cloudStorageDays().size(), 7u);

    // The same call as before, now answered properly. It moves the selection to the newest day,
    // unlike `loadCloudData`, which kept the chosen one.
    reloaded = false;
    presenter->requestCloudStorageDayInfo([&] { reloaded = true; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return reloaded; }, 30));
    EXPECT_EQ(presenter->selectedDay()->uploadDay, presenter->cloudStorageDays().back().uploadDay);
}

TEST_F(CameraCloudPresenterTest, WithoutADayNothingIsAskedAndTheBlocksAnswerAtOnce)
{
    // Deliberately not opened through `open`: nothing has been loaded, so no day is selected.
    auto presenter = JVCameraCloudPresenter::initWithDeviceId("camsim-porch-01");
    std::size_t before = calls("jarvo.m.ipc.storage.timeline.get") + calls("jarvo.m.ipc.storage.event.timerange.query");
    std::vector<Error> answers;
    presenter->requestTimelineData([&](const Error& e) { answers.push_back(e); });
    presenter->requestEventListWithLimit(9, [&](const Error& e) { answers.push_back(e); });
    // Checked before the run loop turns, so an answer delivered later would be missing here. Both
    // blocks must have been called from inside the requests, and without an error.
    ASSERT_EQ(answers.size(), 2u) << "before returning";
    EXPECT_FALSE(answers[0]);
    EXPECT_FALSE(answers[1]);
    // A request sent by mistake would still be on its way, so pending work settles before the
    // calls are counted again.
    testsupport::settleWork();
    EXPECT_EQ(calls("jarvo.m.ipc.storage.timeline.get") + calls("jarvo.m.ipc.storage.event.timerange.query"), before);
    EXPECT_FALSE(presenter->couldPlay());
}

TEST_F(CameraCloudPresenterTest, DaysEventsAndTheEventIndexFollowTheSelectionRules)
{
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestEventListWithLimit(9, block); }));
    ASSERT_EQ(presenter->eventCount(), 2);
    EXPECT_EQ(presenter->eventModels()[0].describe, "Motion detected");

    // The rows run in order on one presenter, and each builds on the index the one before left.
    // With two events only 0 and 1 are valid, so -1 and 2 leave the earlier 1 in place. Choosing
    // the same day keeps the event, while another day, no day or a time-bar second drops it to -1.
    // The events outlive the loss of the day, so index 0 can still be chosen after "no day".
    struct Step {
        const char* what;
        std::function<void()> act;
        std::int64_t index;
    } steps[] = {
        { "an event", [&] { presenter->selectedEventAtIndex(1); }, 1 },
        { "an index below 0", [&] { presenter->selectedEventAtIndex(-1); }, 1 },
        { "an index past the events", [&] { presenter->selectedEventAtIndex(2); }, 1 },
        { "the same day again", [&] { presenter->setSelectedDay(presenter->cloudStorageDays().back()); }, 1 },
        { "another day", [&] { presenter->setSelectedDay(presenter->cloudStorageDays().front()); }, -1 },
        { "the event again", [&] { presenter->selectedEventAtIndex(0); }, 0 },
        { "no day", [&] { presenter->setSelectedDay(std::nullopt); }, -1 },
        { "an event once more", [&] { presenter->selectedEventAtIndex(0); }, 0 },
        { "a time-bar second", [&] { presenter->timelineSelectedAtTime(60); }, -1 },
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(presenter->currentEventIndex(), step.index) << step.what;
    }
    // The play time is the start of the selected day plus the bar's second. The "no day" row
    // removed that day and nothing chose another, so the base is 0 and the result is 60.
    EXPECT_EQ(presenter->playTime(), 60) << "without a day a time-bar second is the second itself";

    // The texts are rebuilt when the days are set. "2026-12" has no day part and is left out, so
    // three days give two texts, and from there on a text's index no longer matches its day's.
    presenter->setCloudStorageDays({ JarvoSmartCloudDayModel { "2026-12-14" }, JarvoSmartCloudDayModel { "2026-12" },
        JarvoSmartCloudDayModel { "2026-12-16" } });
    EXPECT_EQ(presenter->dateStrs(), (std::vector<std::string> { "12.14", "12.16" })) << "a day without its parts has no text";
}

TEST_F(CameraCloudPresenterTest, FailedPiecesAndEventsKeepWhatWasLoaded)
{
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestTimelineData(block); }));
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestEventList(block); }));
    // Two loaded pieces are what the failed requests below must leave in place, so the test stops
    // here if they aren't there.
    ASSERT_EQ(presenter->timeSliceModels().size(), 2u);
    EXPECT_TRUE(presenter->couldPlay());

    // One fault for each of the two requests, so both the pieces and the events fail independently
    // while the presenter already holds data.
    cloud->injectFault(CloudFault::serverError("jarvo.m.ipc.storage.timeline.get", "SYSTEM_ERROR", "busy"));
    cloud->injectFault(CloudFault::serverError("jarvo.m.ipc.storage.event.timerange.query", "SYSTEM_ERROR", "busy"));
    auto pieces = run([&](auto block) { presenter->requestTimelineData(block); });
    auto events = run([&](auto block) { presenter->requestEventList(block); });
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(pieces[0]);
    EXPECT_TRUE(events[0]);
    // Whether there is something to play follows the outcome of the last piece request and not the
    // list: the two old pieces are still held, yet `couldPlay` turns false.
    EXPECT_FALSE(presenter->couldPlay()) << "a failed piece request leaves nothing to play";
    EXPECT_EQ(presenter->timeSliceModels().size(), 2u);
    EXPECT_EQ(presenter->eventCount(), 2);
}

TEST_F(CameraCloudPresenterTest, PlaysStartWhereTheRulesPutThemAndShowThatInstant)
{
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestTimelineData(block); }));
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestEventList(block); }));
    // These are copies, so the expected instants stay fixed while the cases below change the
    // selection and the play time.
    const auto day = *presenter->selectedDay();
    const auto motion = presenter->eventModels()[0];
    const auto firstPiece = presenter->timeSliceModels()[0];
    // Each case sets the position by another route and names the second the play must start at.
    // Bar seconds count from the start of the day: 15 * 3600 + 4 is 54004, or 15:00:04 into it. A
    // play time one second before the day falls outside it, and the first piece's start is used
    // instead. The last case repeats the event to show that the event flag returns after plays
    // that weren't event plays.
    struct Case {
        const char* what;
        std::function<void()> choose;
        std::int64_t start;
        bool isEvent;
    } cases[] = {
        { "an event", [&] { presenter->selectedEventAtIndex(0); }, motion.startTime, true },
        { "a time-bar second", [&] { presenter->timelineSelectedAtTime(15 * 3600 + 4); }, day.startTime + 15 * 3600 + 4,
            false },
        { "a play time outside the day", [&] { presenter->setPlayTime(day.startTime - 1); }, firstPiece.startTime, false },
        { "an event after the time bar", [&] { presenter->selectedEventAtIndex(0); }, motion.startTime, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Pictures of the previous case must go, or `firstReadable` would return one of them and
        // the wait would end at once on the wrong instant.
        frames->clear();
        c.choose();
        // While the bar waits, arriving frames don't move the play time. That holds it at the
        // chosen start, so it can be compared exactly even though several frames may have come in
        // by then.
        presenter->setTimeLineWait(true);
        ASSERT_NO_FATAL_FAILURE(playUntil(*presenter, [&] { return frames->firstReadable().has_value(); }, 5));
        presenter->setTimeLineWait(false);
        EXPECT_EQ(firstBandMs(), std::uint64_t(c.start) * 1000) << "the first picture is the chosen instant";
        EXPECT_EQ(presenter->cloudManager()->videoPlayer()->isEventPlay(), c.isEvent)
            << "the play's event flag reaches the camera framework";
        std::int64_t before = presenter->playTime();
        EXPECT_EQ(before, c.start) << "frames while the bar waits leave the play time";
        std::size_t seen = frames->count();
        // Needs both a new frame and a changed play time, since the time is counted in seconds and
        // a single frame need not reach the next one. Thirty steps of 0.1 allow 3 seconds of the
        // platform clock.
        testsupport::advanceUntil(*clock, [&] { return frames->count() > seen && presenter->playTime() != before; }, 0.1, 30);
        EXPECT_GT(presenter->playTime(), before) << "frames move the play time";
        // The bar's position is the play time relative to the day. A play that began at bar second
        // 54004 and has moved on by one second gives 54005.
        EXPECT_EQ(presenter->timeLineTimeInterval(), presenter->playTime() - day.startTime);
        // Ends the play inside the loop, so the next case makes a fresh start from its own
        // position.
        ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->stopPlay(block); }));
        EXPECT_FALSE(presenter->isPlaying());
    }
}

TEST_F(CameraCloudPresenterTest, APlayUsesTheAuthorityAndKeyOfTheMomentItWasAskedFor)
{
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestTimelineData(block); }));
    auto manager = presenter->cloudManager();
    // The load must already have given the manager an authority, or the writes below would change
    // nothing and the test would prove nothing.
    ASSERT_FALSE(manager->authJson().empty());
    std::string key = manager->encryptKey();
    presenter->setTimeLineWait(true);
    // The main queue moves on while the request waits for its thread; what
    // it writes then is not what the request plays with.
    auto answers = std::make_shared<std::vector<Error>>();
    // Only stores its answer; the run loop is not turned until both values below are overwritten.
    // The request therefore can't get its answer through the main queue first, and it has to play
    // with what it took at the call.
    presenter->startPlay([answers](const Error& e) { answers->push_back(e); });
    manager->setAuthJson("");
    manager->setEncryptKey(std::string(key.size(), '0'));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !answers->empty(); }, 30));
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_FALSE((*answers)[0]) << (*answers)[0]->description();
    testsupport::advanceUntil(*clock, [&] { return frames->firstReadable().has_value(); }, 0.1, 50);
    EXPECT_TRUE(frames->firstReadable()) << "the pictures open with the key of the request";
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->stopPlay(block); }));
}

TEST_F(CameraCloudPresenterTest, PauseResumeAndTheDaysEndAreReported)
{
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestTimelineData(block); }));
    std::vector<Error> ends;
    presenter->setOnFinished([&](const Error& e) { ends.push_back(e); });
    const auto last = presenter->timeSliceModels().back();
    // The bar counts from the start of the day, so the day's start is subtracted from the piece's
    // absolute end. Three seconds before the end leaves enough to pause and resume, and little to
    // play before the stream runs out.
    presenter->timelineSelectedAtTime(last.endTime - presenter->selectedDay()->startTime - 3);
    ASSERT_NO_FATAL_FAILURE(playUntil(*presenter, [&] { return frames->count() > 0; }, 5));
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->pausePlay(block); }));
    EXPECT_TRUE(presenter->isPaused());
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->resumePlay(block); }));
    EXPECT_FALSE(presenter->isPaused());
    // Up to 200 steps of 0.1, so 20 seconds of the platform clock for roughly 3 seconds of stream.
    testsupport::advanceUntil(*clock, [&] { return !ends.empty(); }, 0.1, 200);
    ASSERT_EQ(ends.size(), 1u) << "the stream ends once after the day's last piece";
    EXPECT_FALSE(ends[0]) << ends[0]->description();
    // The end of the stream clears both flags by itself; no stop was asked for.
    EXPECT_FALSE(presenter->isPlaying());
    EXPECT_FALSE(presenter->isPaused());
}

// A day's pieces lie hours apart: the end of one plays on into the next
// within moments, not after the hours between them, and the play time
// follows.
TEST_F(CameraCloudPresenterTest, TheEndOfAPiecePlaysOnIntoTheNextAtOnce)
{
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    // A seeded day whose two pieces have both been recorded.
    bool found = false;
    // Walks a copy of the days, because the body selects days and sends requests on the presenter
    // that owns the list.
    for (const auto& day : std::vector<JarvoSmartCloudDayModel>(presenter->cloudStorageDays())) {
        presenter->setSelectedDay(day);
        ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestTimelineData(block); }));
        if (presenter->timeSliceModels().size() >= 2) {
            found = true;
            break;
        }
    }
    ASSERT_TRUE(found) << "no day holds two pieces";
    const auto first = presenter->timeSliceModels()[0];
    const auto second = presenter->timeSliceModels()[1];
    // The gap has to be far longer than the clock is moved below. Otherwise simply playing through
    // the gap in real time could reach the second piece and pass as a jump.
    ASSERT_GT(second.startTime - first.endTime, 3600) << "the seeded pieces are hours apart";
    std::vector<Error> ends;
    presenter->setOnFinished([&](const Error& e) { ends.push_back(e); });
    // Two seconds before the first piece ends, given as a bar second like any other time-bar
    // choice.
    presenter->timelineSelectedAtTime(first.endTime - presenter->selectedDay()->startTime - 2);
    ASSERT_NO_FATAL_FAILURE(playUntil(*presenter, [&] { return frames->count() > 0; }, 5));
    // Judged by the picture itself and not by the play time: the band of the latest readable
    // picture must show the second piece's start or later. Without a readable picture the answer
    // is false.
    auto reached = [&] {
        auto last = frames->lastReadable();
        return last && last->bandMs >= std::uint64_t(second.startTime) * 1000;
    };
    testsupport::advanceUntil(*clock, reached, 0.1, 80);
    EXPECT_TRUE(reached()) << "within 8 s of the platform clock the next piece shows";
    EXPECT_GE(presenter->playTime(), second.startTime);
    // The passage from one piece to the next is not an end, so the finish block must not have been
    // called.
    EXPECT_TRUE(ends.empty()) << "the stream goes on";
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->stopPlay(block); }));
}

// A stop the page asks for (the background, a covering page) is no
// failure: a start still on its way answers "stopped by the page" and
// leaves nothing playing, a running play's end is not reported, and the
// next play is heard again.
TEST_F(CameraCloudPresenterTest, AStopThePageAsksIsNoFailureAndTheNextPlayIsHeard)
{
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestTimelineData(block); }));
    std::vector<Error> ends;
    presenter->setOnFinished([&](const Error& e) { ends.push_back(e); });
    // Counts only the pictures that arrive while the clock moves on by `seconds`, by taking off
    // those already there. Nothing after a stop means the stream has really ended, not merely that
    // a flag was cleared.
    auto framesAfter = [&](double seconds) {
        std::size_t seen = frames->count();
        testsupport::advanceSettled(*clock, seconds, 0.1);
        return frames->count() - seen;
    };

    SCOPED_TRACE("stopped while it plays");
    ASSERT_NO_FATAL_FAILURE(playUntil(*presenter, [&] { return frames->count() > 0; }, 5));
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->stopPlay(block); }));
    EXPECT_EQ(framesAfter(2), 0u);
    // Here too the message is built only on failure, when `ends` holds at least one entry, so
    // reading `ends[0]` is in range.
    EXPECT_TRUE(ends.empty()) << "its own stop is not the stream's end: " << ends[0]->description();
    EXPECT_FALSE(presenter->isPlaying());

    SCOPED_TRACE("stopped before the start answered");
    // Both calls are made in one go, before the run loop turns, so the stop overtakes the start's
    // answer. The stop has no block of its own; the one answer waited for belongs to the start.
    auto answers = run([&](auto block) {
        presenter->startPlay(block);
        presenter->stopPlay(nullptr);
    });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(JVCameraCloudPresenter::isStoppedByPage(answers[0]));
    EXPECT_EQ(framesAfter(2), 0u) << "a start that reached the player after the stop is stopped there";
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(presenter->isPlaying());

    SCOPED_TRACE("the next play");
    // An earlier stop must not cling to the presenter. This start is answered without an error,
    // frames arrive again and the play keeps running.
    answers = run([&](auto block) { presenter->startPlay(block); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]) << answers[0]->description();
    EXPECT_FALSE(JVCameraCloudPresenter::isStoppedByPage(answers[0]));
    EXPECT_GT(framesAfter(2), 0u);
    EXPECT_TRUE(presenter->isPlaying());
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->stopPlay(block); }));
}

TEST_F(CameraCloudPresenterTest, TheAlbumGetsAPictureOnlyWhenThereIsOneAndARecordingWithItsLength)
{
    testsupport::TempDir documents;
    // The storage is shared by the whole process, so the test points it at a temporary directory
    // to look at only what it saved itself.
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    album.setDocumentsDirectory(documents.path().string());
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    EXPECT_FALSE(presenter->snapShootToSandBoxAlbum()) << "no frame yet";
    EXPECT_TRUE(album.fetchAllResources("camsim-porch-01").empty()) << "so nothing is saved";

    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestTimelineData(block); }));
    ASSERT_NO_FATAL_FAILURE(playUntil(*presenter, [&] { return frames->count() > 0; }, 5));
    presenter->startRecordToSandBoxAlbum();
    EXPECT_TRUE(presenter->isRecording());
    // Six seconds of frames, so the recording has pictures to close with and a length to write to
    // its item.
    testsupport::advanceSettled(*clock, 6.0, 0.1);
    EXPECT_TRUE(presenter->snapShootToSandBoxAlbum());
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->stopRecordToSandBoxAlbum(block); }));
    EXPECT_FALSE(presenter->isRecording());
    // After a successful stop the item has gone into the album, and the presenter no longer holds
    // it.
    EXPECT_FALSE(presenter->recordItem());
    auto days = album.fetchAllResources("camsim-porch-01");
    ASSERT_EQ(days.size(), 1u);
    int videos = 0, pictures = 0;
    for (const auto& item : days[0].dataItems) {
        (item.isVideo ? videos : pictures)++;
        if (item.isVideo) {
            EXPECT_FALSE(item.durationTime.empty());
        }
    }
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(pictures, 1);
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->stopPlay(block); }));
    // The storage outlives this test while the temporary directory doesn't, so it must not go on
    // pointing there.
    album.setDocumentsDirectory({});
}

namespace {

// What the presenter's own errors carry: the player's code (as the SDK
// reports codes) and the text of a key.
void expectKitError(const Error& error, int code, const char* key)
{
    // Guards the dereferences below. It returns from this helper only; the calling test goes on
    // with its other checks.
    ASSERT_TRUE(error);
    // The expected code takes the same conversion as the SDK's own errors, so the comparison
    // doesn't assume that the player's raw number comes through unchanged. A null key expects an
    // error with an empty text.
    EXPECT_EQ(error->code(), jvsdk_errorWithErrorCode(code, "").code()) << code;
    EXPECT_EQ(error->localizedDescription(), key ? jv_localized(key) : std::string()) << error->description();
}

} // namespace

// A start, pause, resume or stop the player refuses answers with the
// player's code and the text of its operation, and leaves playing and
// paused as they were: here a paused play, whose authority then goes (no
// start without one) and whose player then lets its camera go (nothing
// else works).
TEST_F(CameraCloudPresenterTest, ARefusedStartPauseResumeOrStopSaysWhyAndLeavesTheFlags)
{
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestTimelineData(block); }));
    ASSERT_NO_FATAL_FAILURE(playUntil(*presenter, [&] { return frames->count() > 0; }, 5));
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->pausePlay(block); }));
    // Both flags must be set before anything is refused; only then do the later checks show that a
    // refusal leaves them alone.
    ASSERT_TRUE(presenter->isPlaying());
    ASSERT_TRUE(presenter->isPaused());

    auto manager = presenter->cloudManager();
    std::string authority = manager->authJson();
    manager->setAuthJson("");
    auto started = run([&](auto block) { presenter->startPlay(block); });
    ASSERT_EQ(started.size(), 1u);
    expectKitError(started[0], JarvoSmartCloudManager::kNoAuthority, "ipc_status_stream_failed");
    EXPECT_TRUE(presenter->isPlaying()) << "a refused start";
    EXPECT_TRUE(presenter->isPaused()) << "a refused start";
    // Put back so that the refusals below come from the destroyed camera and not from the missing
    // authority, which would answer with another code.
    manager->setAuthJson(authority);

    // The camera's end is posted to the main queue, which the rows below
    // leave alone: each answers before it returns.
    manager->videoPlayer()->destroy();
    // Stop shares its text with pause, and resume shares the one of a failed start, so two rows
    // expect the same key on purpose.
    struct Row {
        const char* what;
        std::function<void(JVCameraCloudPresenter::Complete)> call;
        const char* key;
    } rows[] = {
        { "pause", [&](auto block) { presenter->pausePlay(block); }, "ipc_errmsg_record_pause_failed" },
        { "resume", [&](auto block) { presenter->resumePlay(block); }, "ipc_status_stream_failed" },
        { "stop", [&](auto block) { presenter->stopPlay(block); }, "ipc_errmsg_record_pause_failed" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Collected directly and not through `run`, which turns the run loop. That would let the
        // posted end of the camera through, and the flags could change before they are checked.
        std::vector<Error> answers;
        row.call([&](const Error& e) { answers.push_back(e); });
        ASSERT_EQ(answers.size(), 1u) << "before returning";
        expectKitError(answers[0], -1, row.key);
        EXPECT_TRUE(presenter->isPlaying());
        EXPECT_TRUE(presenter->isPaused());
    }
    // No error at all, as after a successful start, must not count as a stop by the page.
    EXPECT_FALSE(JVCameraCloudPresenter::isStoppedByPage(std::nullopt));
}

// A recording that never got a picture cannot be closed: the stop says
// "record failed" with the player's code, the recording is over all the
// same, and the album item stays unsaved until the next recording.
TEST_F(CameraCloudPresenterTest, ARecordingThatCannotCloseIsOverButNotSaved)
{
    testsupport::TempDir documents;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    album.setDocumentsDirectory(documents.path().string());
    // A destructor restores the directory even when an ASSERT leaves the test early. It is
    // declared after `documents` and so is destroyed before it: the storage lets go of the
    // directory before that is removed.
    struct Restore {
        ~Restore() { JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({}); }
    } restore;
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    struct Row {
        const char* what;
        std::function<void()> start;
        std::function<void(JVCameraCloudPresenter::Complete)> stop;
        bool album;
    } rows[] = {
        { "into the album", [&] { presenter->startRecordToSandBoxAlbum(); },
            [&](auto block) { presenter->stopRecordToSandBoxAlbum(block); }, true },
        { "into the photo library", [&] { presenter->startRecord(); }, [&](auto block) { presenter->stopRecord(block); },
            false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Drops the item the previous row left unsaved. Without this the photo library row, which
        // makes no item of its own, would still find the album row's and fail.
        presenter->setRecordItem(std::nullopt);
        row.start();
        // No play was started in this test, so the recording runs without ever getting a picture,
        // which is what makes the stop fail.
        ASSERT_TRUE(presenter->isRecording());
        // Only a recording meant for the album has an item; one for the photo library runs
        // without.
        EXPECT_EQ(presenter->recordItem().has_value(), row.album);
        auto answers = run(row.stop);
        ASSERT_EQ(answers.size(), 1u);
        ASSERT_TRUE(answers[0]);
        EXPECT_NE(answers[0]->code(), 0);
        EXPECT_EQ(answers[0]->localizedDescription(), jv_localized("ipc_errmsg_record_failed"));
        EXPECT_FALSE(presenter->isRecording()) << "the recording is over";
        EXPECT_EQ(presenter->recordItem().has_value(), row.album) << "its item waits, unsaved";
    }
    EXPECT_TRUE(album.fetchAllResources("camsim-porch-01").empty()) << "nothing reached the album";
}

// A stream whose next object cannot be read ends with the player's code
// and no text; the flags go as at any end.
TEST_F(CameraCloudPresenterTest, AStreamCutShortEndsWithItsCodeAndNoText)
{
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestTimelineData(block); }));
    const auto first = presenter->timeSliceModels().front();
    // Pieces as the presenter knows them carry times but not storage names, so the stored piece is
    // found by its start second. Its prefix is needed to aim the fault at one object.
    std::string prefix;
    for (const auto& piece : CloudCameraStorage::pieces(*cloud, "camsim-porch-01"))
        if (piece.start == first.startTime)
            prefix = piece.prefix;
    ASSERT_FALSE(prefix.empty());
    // More than two segments long means at least three objects, so the second is neither the
    // first, which must play, nor the last, where a break could pass for the normal end of the
    // piece.
    ASSERT_GT(first.endTime - first.startTime, 2 * CloudCameraStorage::kSegmentSeconds) << "a piece of three objects or more";
    // The piece's second object: the first plays, then the stream breaks.
    cloud->injectFault(CloudFault::httpStatus(std::string(CloudCameraStorage::kObjectPrefix) + prefix + "/1", 500, "broken"));
    std::vector<Error> ends;
    presenter->setOnFinished([&](const Error& e) { ends.push_back(e); });
    // Starts at the very beginning of the piece, so its first object is read before the broken
    // one.
    presenter->timelineSelectedAtTime(first.startTime - presenter->selectedDay()->startTime);
    // The first object starts the play; the break may come before a frame.
    auto started = run([&](auto block) { presenter->startPlay(block); });
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(started[0]) << started[0]->description();
    // At most 300 steps of 0.1, so 30 seconds of the platform clock for the stream to get to the
    // broken object.
    testsupport::advanceUntil(*clock, [&] { return !ends.empty(); }, 0.1, 300);
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_TRUE(ends[0]) << "an end with a code is no normal end";
    EXPECT_NE(ends[0]->code(), 0);
    EXPECT_EQ(ends[0]->localizedDescription(), "");
    EXPECT_FALSE(presenter->isPlaying());
    EXPECT_FALSE(presenter->isPaused());
    cloud->clearFaults();
}

// A sound switch the player refuses leaves the sound as it is and says
// why; the next one the player takes is the one asked for.
TEST_F(CameraCloudPresenterTest, ARefusedSoundSwitchKeepsTheSoundAsItIs)
{
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestTimelineData(block); }));
    ASSERT_NO_FATAL_FAILURE(playUntil(*presenter, [&] { return frames->count() > 0; }, 5));
    ASSERT_FALSE(presenter->isMuted());
    // Switching on and off again first shows that the flag follows a switch the player takes, and
    // it leaves the sound unmuted for the refusals below.
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->mute(true, block); }));
    EXPECT_TRUE(presenter->isMuted());
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->mute(false, block); }));
    EXPECT_FALSE(presenter->isMuted());

    presenter->cloudManager()->videoPlayer()->destroy();
    // Asks for both values. Muting would change the flag, so an unchanged flag shows the refusal.
    // Unmuting asks for what already holds, so there only the error tells that the player refused.
    for (bool asked : { true, false }) {
        SCOPED_TRACE(asked);
        bool before = presenter->isMuted();
        auto answers = run([&](auto block) { presenter->mute(asked, block); });
        ASSERT_EQ(answers.size(), 1u);
        ASSERT_TRUE(answers[0]);
        EXPECT_EQ(answers[0]->domain(), JarvoSmartCameraErrorDomain) << "the player's own error";
        EXPECT_EQ(answers[0]->localizedDescription(), jv_localized("ipc_errmsg_cloud_mute_failed"));
        EXPECT_EQ(presenter->isMuted(), before) << "the sound the camera plays";
    }
}

// The strip's items past the events become its "more" item; destroying
// the cloud camera forgets the day, its pieces, the position and the
// sound, and keeps the days, their texts and the events.
TEST_F(CameraCloudPresenterTest, TheStripsExtraItemAndWhatDestroyingForgets)
{
    auto presenter = open("camsim-porch-01", 2);
    ASSERT_TRUE(presenter);
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestEventListWithLimit(9, block); }));
    ASSERT_NO_FATAL_FAILURE(ok([&](auto block) { presenter->requestTimelineData(block); }));
    ASSERT_EQ(presenter->eventCount(), 2);
    // With two events, 0 and 1 show an event and 2 is the first index past them. 9 shows that any
    // distance past the end gives the same extra item and reads no event out of range.
    struct Item {
        std::int64_t index;
        bool extra;
    } items[] = { { 0, false }, { 1, false }, { 2, true }, { 9, true } };
    for (const auto& item : items) {
        // A new cell for each item, so hidden labels or texts of the previous one can't influence
        // the checks.
        auto cell = std::make_shared<JVCameraCloudEventCell>(CGRect { 0, 0, 160, 150 });
        presenter->presentCloudEventCell(*cell, item.index);
        EXPECT_EQ(cell->isAdditional(), item.extra) << item.index;
        EXPECT_EQ(cell->addtionalLabel()->isHidden(), !item.extra) << item.index;
        EXPECT_EQ(cell->timeLabel()->isHidden(), item.extra) << item.index;
        EXPECT_EQ(cell->timeLabel()->attributedText().length() > 0, !item.extra) << item.index << ": an event shows its time";
    }

    // Moves the event index, the sound and the play time away from their resting values. Otherwise
    // the resets checked after the destruction would hold even if nothing had been forgotten.
    presenter->selectedEventAtIndex(1);
    presenter->setMuted(true);
    ASSERT_NE(presenter->playTime(), 0);
    // Taken before the destruction, as a count and a copy, to compare with what the presenter
    // still holds afterwards.
    const auto days = presenter->cloudStorageDays().size();
    const auto texts = presenter->dateStrs();
    presenter->destoryCloudCamera();
    EXPECT_FALSE(presenter->selectedDay());
    EXPECT_EQ(presenter->currentEventIndex(), -1);
    EXPECT_TRUE(presenter->timeSliceModels().empty());
    EXPECT_TRUE(presenter->isEmpty());
    EXPECT_EQ(presenter->playTime(), 0);
    EXPECT_FALSE(presenter->isMuted());
    EXPECT_FALSE(presenter->cloudManager()->cloudDays()) << "the manager forgets its days";
    EXPECT_EQ(presenter->cloudStorageDays().size(), days);
    EXPECT_EQ(presenter->dateStrs(), texts);
    EXPECT_EQ(presenter->eventCount(), 2);
    EXPECT_EQ(presenter->timeLineTimeInterval(), 0) << "no day, no bar position";
}

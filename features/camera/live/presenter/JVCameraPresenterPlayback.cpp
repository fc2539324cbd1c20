// The SD-card playback half of JVCameraPresenter: recorded days of a month,
// the slices of a day, playing, seeking and playing on into the next slice.

#include <algorithm>
#include <cstdio>

#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "foundation/sdk/NSErrorJVSDK.h"

// The playback date and its lists come into being on the first call, set to today, and last until
// resetPlayback drops them; the next call then begins at today again. A reference taken from here
// must not be kept across resetPlayback.
JVCameraPlaybackDataModel& JVCameraPresenter::playbackData()
{
    if (!m_playbackData)
        m_playbackData = JVCameraPlaybackDataModel::today();
    return *m_playbackData;
}

const std::vector<int>& JVCameraPresenter::playbackDays() { return playbackData().playbackDays(); }
const std::vector<JVCameraTimeSliceModel>& JVCameraPresenter::playbackTimeSlices() { return playbackData().timeSlices(); }

std::string JVCameraPresenter::playbackDate()
{
    // The casts match %lld whatever type stands behind std::int64_t, and month and day are padded
    // to two digits: year 2024, month 3, day 7 gives "2024-03-07".
    char text[32];
    std::snprintf(text, sizeof text, "%lld-%02lld-%02lld", static_cast<long long>(playbackData().year()),
        static_cast<long long>(playbackData().month()), static_cast<long long>(playbackData().day()));
    return text;
}

void JVCameraPresenter::setPlaybackTime(std::int64_t time)
{
    m_playbackTime = time;
    // The time line's offset follows the absolute time here, so the two stay in step. With a day
    // starting at 1000000, a time of 1003600 gives 3600; zero or less means no position and gives
    // 0.
    m_timeLineInterval = time > 0 ? time - playbackData().currentDayStartTime() : 0;
}

// The days are stored before `complete` runs, so a caller reads them from playbackData(). No error
// is ever passed on, and `complete` runs even when the presenter has gone.
void JVCameraPresenter::getPlaybackDaysWithYear(std::int64_t year, std::int64_t month, Complete complete)
{
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    auto answer = [weak, complete](const std::vector<int>& days) {
        if (auto self = weak.lock())
            self->playbackData().setPlaybackDays(days);
        done(complete);
    };
    // Without a camera the answer comes at once, inside this call, and looks like a month without
    // recordings, so callers need no separate path for it.
    if (!m_camera) {
        answer({});
        return;
    }
    // A failed query is a month without recordings.
    m_camera->playbackDaysInYear_month(unsigned(year), unsigned(month), answer,
        [answer](const NSError&) { answer({}); });
}

// Works like the day query, with one difference: `complete` runs only while the presenter lives
// and the play mode is still 2. A failed query or a missing camera counts as a day without slices.
void JVCameraPresenter::getPlaybackTimeSlicesWithYear(std::int64_t year, std::int64_t month, std::int64_t day,
    Complete complete)
{
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    auto answer = [weak, complete](const Value& slices) {
        auto self = weak.lock();
        // The playback page has gone: the answer is dropped.
        if (!self || self->m_playMode != 2)
            return;
        self->playbackData().setTimeSlices(JVCameraTimeSliceModel::modelsWithDictArray(slices));
        done(complete);
    };
    if (!m_camera) {
        answer(Value::array());
        return;
    }
    m_camera->recordTimeSliceWithYear_month_day(unsigned(year), unsigned(month), unsigned(day), answer,
        [answer](const NSError&) { answer(Value::array()); });
}

// First step of the load: the month's days, then the selected day's slices, ending in Ready or
// NoData. Nothing is played from here.
void JVCameraPresenter::getPlaybackData()
{
    setPlaybackState(JVCameraPlaybackStateLoading);
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    getPlaybackDaysWithYear(playbackData().year(), playbackData().month(), [weak](const std::optional<NSError>&) {
        auto self = weak.lock();
        if (!self)
            return;
        // Days in the month do not mean that the selected day is among them; the slice query
        // settles that and may still end in NoData.
        if (!self->playbackData().playbackDays().empty()) {
            self->getPlaybackTimeSlices();
            return;
        }
        // stopPlayback leaves the state at Stopped, so NoData has to be set after it to be the
        // state that stays.
        self->stopPlayback();
        self->setPlaybackState(JVCameraPlaybackStateNoData);
        self->playbackData().setTimeSlices({});
    });
}

void JVCameraPresenter::getPlaybackTimeSlices()
{
    // Setters report only changes, so passing through Loading lets a reload of a day that was
    // already Ready report Ready once more.
    setPlaybackState(JVCameraPlaybackStateLoading);
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    auto& data = playbackData();
    getPlaybackTimeSlicesWithYear(data.year(), data.month(), data.day(), [weak](const std::optional<NSError>&) {
        auto self = weak.lock();
        if (!self)
            return;
        if (!self->playbackData().timeSlices().empty()) {
            self->setPlaybackState(JVCameraPlaybackStateReady);
            return;
        }
        self->stopPlayback();
        self->setPlaybackState(JVCameraPlaybackStateNoData);
        self->playbackData().setTimeSlices({});
    });
}

void JVCameraPresenter::changeDate(std::int64_t year, std::int64_t month, std::int64_t day)
{
    auto& data = playbackData();
    // Choosing the date already shown neither reloads nor disturbs a running playback.
    if (data.year() == year && data.month() == month && data.day() == day)
        return;
    // The old day's slices go before the date moves, so they are never paired with the new day's
    // start time. Only slices are fetched afterwards; the list of recorded days stays as last
    // loaded.
    data.setTimeSlices({});
    data.setYear(year);
    data.setMonth(month);
    data.setDay(day);
    setPlaybackState(JVCameraPlaybackStateLoading);
    getPlaybackTimeSlices();
}

// Only the day number is compared, against the month loaded last. The caller must have loaded the
// month it asks about.
bool JVCameraPresenter::containsDate(std::int64_t, std::int64_t, std::int64_t day)
{
    for (int d : playbackData().playbackDays())
        if (d == day)
            return true;
    return false;
}

void JVCameraPresenter::getNextDayTimeSlices()
{
    stepDay(true);
}

void JVCameraPresenter::getPreviousDayTimeSlices()
{
    stepDay(false);
}

void JVCameraPresenter::stepDay(bool forward)
{
    auto& data = playbackData();
    data.setTimeSlices({});
    // Within the month one slice query is enough. With recorded days 5 and 9, forward from 5 goes
    // to 9; forward from 9 finds no later day and goes on to the next month below.
    if (forward ? data.nextDay() : data.prevDay()) {
        setPlaybackState(JVCameraPlaybackStateLoading);
        getPlaybackTimeSlices();
        return;
    }
    // Past the month's last (first) recorded day: the next (previous) month's first (last).
    forward ? data.nextMonth() : data.prevMonth();
    setPlaybackState(JVCameraPlaybackStateLoading);
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    getPlaybackDaysWithYear(data.year(), data.month(), [weak, forward](const std::optional<NSError>&) {
        auto self = weak.lock();
        if (!self)
            return;
        // Just one month is tried. If it has no recordings the walk ends in NoData with the date
        // left in that month, and another step goes on from there.
        if (!self->playbackData().playbackDays().empty()) {
            // The day is picked before the slices are asked for, because getPlaybackTimeSlices
            // reads the date from the playback data.
            forward ? self->playbackData().firstDay() : self->playbackData().lastDay();
            self->getPlaybackTimeSlices();
            return;
        }
        self->stopPlayback();
        self->setPlaybackState(JVCameraPlaybackStateNoData);
        self->playbackData().setTimeSlices({});
    });
}

// `interval` counts from the start of the day, while the camera takes absolute times: a day
// starting at 1000000 and an interval of 3600 play from 1003600. The slice is remembered first, as
// the end-of-slice handling compares against it.
void JVCameraPresenter::timeLineSeekAtTimeInterval(std::int64_t interval, const JVCameraTimeSliceModel& slice,
    Complete complete)
{
    m_currentTimeSlice = slice;
    startPlayback(playbackData().currentDayStartTime() + interval, slice.startTime, slice.stopTime, std::move(complete));
}

void JVCameraPresenter::startPlayback(Complete complete)
{
    const auto& slices = playbackData().timeSlices();
    if (slices.empty()) {
        // `complete` does not run here; the page learns of the empty day from the state.
        setPlaybackState(JVCameraPlaybackStateNoData);
        return;
    }
    setPlaybackState(JVCameraPlaybackStateLoading);
    std::int64_t at = slices.front().startTime;
    JVCameraTimeSliceModel slice = slices.front();
    // Goes on from the last position if a slice of this day holds it, otherwise from the day's
    // first slice. With slices 100 to 200 and 300 to 400, a time of 350 plays on at 350, and a
    // time of 250 starts at 100.
    if (auto inside = playbackData().containsPlayTime(m_playbackTime)) {
        at = m_playbackTime;
        slice = *inside;
    }
    m_currentTimeSlice = slice;
    startPlayback(at, slice.startTime, slice.stopTime, std::move(complete));
}

void JVCameraPresenter::startPlayback(std::int64_t playTime, std::int64_t startTime, std::int64_t stopTime,
    Complete complete)
{
    if (!m_camera) {
        // Mended: a start that cannot begin reaches the caller, and leaves
        // the state as it was rather than loading for good.
        done(complete, jvsdk_errorWithErrorCode(-1, "the camera is gone"));
        return;
    }
    clearVideo();
    setPlaybackState(JVCameraPlaybackStateLoading);
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    // Marks a playback start as under way until endStart gets the same number, so an older start's
    // answer cannot end a newer one.
    auto number = beginStart(2);
    m_camera->startPlaybackWithPlayTime(playTime, startTime, stopTime,
        [weak, playTime, complete, number] {
            auto self = weak.lock();
            if (self)
                self->endStart(number);
            if (!self || !self->m_camera)
                return;
            // The page left playback while the camera was starting, so the stream is stopped again
            // and `complete` stays silent.
            if (self->m_playMode != 2) {
                self->m_camera->stopPlayback();
                return;
            }
            // The position is set before the state, so an observer that hears Playing already
            // reads the new time.
            self->setPlaybackTime(playTime);
            self->setPlaybackState(JVCameraPlaybackStatePlaying);
            // The presenter's mute state is sent once the picture runs, and `complete` waits for
            // the answer. A refused mute does not fail the start: the presenter takes over the
            // camera's own mute state and completes without an error.
            self->m_camera->enableMute(self->isMuted(), [complete] { done(complete); },
                [weak, complete](const NSError&) {
                    auto self = weak.lock();
                    if (self && self->m_camera)
                        self->setMuted(self->m_camera->isMuted());
                    done(complete);
                });
        },
        [weak, complete, number](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->endStart(number);
            // Ready again, stored quietly: the pages start a playback on
            // hearing "ready", so telling the observer would ask a camera
            // that refuses again and again. The caller hears of the failure
            // and shows it with its retry.
            self->m_playbackState = JVCameraPlaybackStateReady;
            done(complete, error);
        });
}

void JVCameraPresenter::stopPlayback()
{
    // Only a playback start is called off; a live start under way keeps its mark.
    if (m_modeStarting == 2)
        m_modeStarting = 0;
    if (m_camera)
        m_camera->stopPlayback();
    // This reads the state before the next step overwrites it: the picture is cleared only if a
    // playback was running or paused. A presenter still Idle stays Idle and reports no stop.
    if (m_playbackState == JVCameraPlaybackStatePlaying || m_playbackState == JVCameraPlaybackStatePaused)
        clearVideo();
    if (m_playbackState != JVCameraPlaybackStateIdle)
        setPlaybackState(JVCameraPlaybackStateStopped);
}

void JVCameraPresenter::pausePlayback(Complete complete)
{
    if (!m_camera) {
        done(complete, jvsdk_errorWithErrorCode(-1, "the camera is gone"));
        return;
    }
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    // The state moves only when the camera confirms; a refusal leaves it alone and goes to the
    // caller.
    m_camera->pausePlayback(
        [weak, complete] {
            if (auto self = weak.lock())
                self->setPlaybackState(JVCameraPlaybackStatePaused);
            done(complete);
        },
        [complete](const NSError& error) { done(complete, error); });
}

void JVCameraPresenter::resumePlayback(Complete complete)
{
    if (!m_camera) {
        done(complete, jvsdk_errorWithErrorCode(-1, "the camera is gone"));
        return;
    }
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    // As with pausing, Playing is set only on the camera's confirmation.
    m_camera->resumePlayback(
        [weak, complete] {
            if (auto self = weak.lock())
                self->setPlaybackState(JVCameraPlaybackStatePlaying);
            done(complete);
        },
        [complete](const NSError& error) { done(complete, error); });
}

void JVCameraPresenter::autoPlayNextTimeslice()
{
    if (!m_currentTimeSlice || m_playbackTime < m_currentTimeSlice->stopTime)
        return;
    const auto& slices = playbackData().timeSlices();
    // The slice is looked up by value, so a list reloaded in the meantime still matches. If the
    // date has changed and the slice is not listed, nothing plays on.
    auto it = std::find(slices.begin(), slices.end(), *m_currentTimeSlice);
    // The day's last slice keeps its last picture: the day is the user's to change.
    if (it == slices.end() || it + 1 == slices.end())
        return;
    m_currentTimeSlice = *(it + 1);
    // Plays from the next slice's own start, which skips any gap: after 100 to 200 comes 300, not
    // 201.
    startPlayback(m_currentTimeSlice->startTime, m_currentTimeSlice->startTime, m_currentTimeSlice->stopTime, nullptr);
}

void JVCameraPresenter::camera_playbackDidFinishedWithStatus(JarvoSmartCamera&, std::int64_t status)
{
    if (status == kPlaybackReachedStop) {
        // A seek changes the current slice at once but the time only when the start succeeds. A
        // late end of the old slice therefore usually falls outside the new one and is ignored.
        if (m_currentTimeSlice && m_playbackTime >= m_currentTimeSlice->startTime
            && m_playbackTime <= m_currentTimeSlice->stopTime) {
            // The last known time may lie short of the end, say 198 in a slice ending at 200. It
            // is moved to 200, or autoPlayNextTimeslice would return early.
            setPlaybackTime(m_currentTimeSlice->stopTime);
            autoPlayNextTimeslice();
        }
        return;
    }
    clearVideo();
    setPlaybackState(JVCameraPlaybackStateFinished);
}

// An end without a status carries no slice position, so it always ends the playback.
void JVCameraPresenter::cameraPlaybackDidFinished(JarvoSmartCamera&)
{
    clearVideo();
    setPlaybackState(JVCameraPlaybackStateFinished);
}

void JVCameraPresenter::resetPlayback()
{
    // The observers go first and the state is written directly, so no page hears of the reset.
    m_playbackStateObserver = nullptr;
    m_connectStateObserver = nullptr;
    m_playbackData.reset();
    m_playbackState = JVCameraPlaybackStateIdle;
    // A time of 0 does not ask playbackData(), so the data just dropped is not created again.
    setPlaybackTime(0);
    // With the mode no longer 2, slice answers still on their way are dropped and a start that
    // succeeds late is stopped.
    m_playMode = 0;
}

/*
 * Turns a page's requests into calls on one camera's cloud manager and keeps the state those calls
 * change. Loading the days selects one, that day's pieces and events are then requested, and
 * startPlay plays from the stored position to the day's end. The position is moved by choosing an
 * event, by choosing a time, and by arriving frames, so a later start resumes from wherever it was
 * left. Play callbacks can come late; a running play number and the highest number stopped decide
 * whether they still count.
 */
#include "features/camera/cloud/presenter/JVCameraCloudPresenter.h"

#include "features/camera/cloud/views/JVCameraCloudEventCell.h"
#include "features/camera/cloud/views/JVCameraMoveDetectCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/camera/framework/JVCloudPlayback.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"

namespace {

// Lets callers pass an empty block. Leaving out the error reports success.
void call(const JVCameraCloudPresenter::Complete& block, const std::optional<NSError>& error = std::nullopt)
{
    if (block)
        block(error);
}

// Empty parts are kept: "a--b" split at '-' gives "a", "" and "b". The result has at least one
// part, even for empty text.
std::vector<std::string> split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(by, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

} // namespace

// The factory is needed because the manager takes the presenter as its delegate and the async
// methods call weak_from_this(); both require a shared_ptr owner, which a constructor does not
// have yet.
std::shared_ptr<JVCameraCloudPresenter> JVCameraCloudPresenter::initWithDeviceId(const std::string& devId)
{
    auto manager = JarvoSmartCloudManager::initWithDeviceId(devId);
    if (!manager)
        return nullptr;
    auto presenter = std::make_shared<JVCameraCloudPresenter>(manager);
    // Brings the player in line with m_isMuted, which starts as false.
    manager->enableMute(false, nullptr, nullptr);
    manager->setDelegate(presenter);
    return presenter;
}

// The id is read before the pointer is moved away. Members initialise in the order the class
// declares them, so m_devId must stay declared ahead of m_cloudManager.
JVCameraCloudPresenter::JVCameraCloudPresenter(std::shared_ptr<JarvoSmartCloudManager> manager)
    : m_devId(manager->devId())
    , m_cloudManager(std::move(manager))
{
}

namespace {

constexpr const char* kStoppedDomain = "JVCameraCloudPresenter.stopped";

NSError stoppedByPageError() { return NSError(kStoppedDomain, JVCloudPlayback::kStopped, jv_localized("ipc_video_end")); }

} // namespace

bool JVCameraCloudPresenter::isStoppedByPage(const std::optional<NSError>& error)
{
    // The domain alone decides and the code is not looked at, so an error from kitError must not
    // be given this domain.
    return error && error->domain() == kStoppedDomain;
}

// A null key gives the error an empty text; the end-of-play handler uses that. Being static, it
// also works in callbacks that outlive the presenter.
NSError JVCameraCloudPresenter::kitError(int code, const char* key)
{
    return jvsdk_errorWithErrorCode(code, key ? jv_localized(key) : std::string());
}

// --- Video view -------------------------------------------------------------------

void JVCameraCloudPresenter::showVideoInView(const std::shared_ptr<UIView>& view)
{
    auto video = m_cloudManager->videoView();
    if (!video || !view)
        return;
    video->removeFromSuperview();
    video->setUserInteractionEnabled(false);
    video->setScaleToFill(true);
    // Index 0 puts the picture behind the view's other subviews, so buttons and tips stay visible.
    // With interaction off, touches on the picture go to the view that holds it.
    view->insertSubviewAtIndex(video, 0);
    video->setFrame(view->bounds());
}

void JVCameraCloudPresenter::updateVideoViewFrameWithView(const std::shared_ptr<UIView>& view)
{
    // showVideoInView takes the bounds once, so a container that changes size has to call this to
    // refit the picture.
    if (auto video = m_cloudManager->videoView(); video && view)
        video->setFrame(view->bounds());
}

void JVCameraCloudPresenter::clearVideo()
{
    if (auto video = m_cloudManager->videoView())
        video->jarvo_clear();
}

void JVCameraCloudPresenter::setAutoRender(bool value)
{
    m_autoRender = value;
    m_cloudManager->setAutoRender(value);
}

void JVCameraCloudPresenter::destoryCloudCamera()
{
    m_cloudManager->destroy();
    m_pieces.clear();
    // Only the flag is put back; unlike mute(), this sends nothing to the manager.
    setMuted(false);
    setPlayTime(0);
    // Passing no day also returns the current event index to -1.
    setSelectedDay(std::nullopt);
}

// --- Loading ----------------------------------------------------------------------

void JVCameraCloudPresenter::loadCloudData(StateBlock completion)
{
    std::weak_ptr<JVCameraCloudPresenter> weak = weak_from_this();
    m_cloudManager->loadCloudData([weak, completion](JarvoSmartCameraCloudState state) {
        if (auto self = weak.lock()) {
            // A manager without a day list counts as one with no days, which empties the date
            // texts as well.
            self->setCloudStorageDays(self->m_cloudManager->cloudDays().value_or(std::vector<JarvoSmartCloudDayModel> {}));
            // A day already chosen survives a reload; only a first load picks the last of the
            // list.
            if (!self->m_selectedDay && !self->m_days.empty())
                self->setSelectedDay(self->m_days.back());
        }
        if (completion)
            completion(state);
    });
}

// Unlike loadCloudData, a successful reload moves the selection to the last day even if another
// was chosen. An empty list clears the selection, and a missing one leaves days and selection as
// they were.
void JVCameraCloudPresenter::requestCloudStorageDayInfo(std::function<void()> completion)
{
    std::weak_ptr<JVCameraCloudPresenter> weak = weak_from_this();
    m_cloudManager->reLoadCloudDays([weak, completion](std::optional<std::vector<JarvoSmartCloudDayModel>> days) {
        if (auto self = weak.lock(); self && days) {
            self->setCloudStorageDays(std::move(*days));
            self->setSelectedDay(self->m_days.empty() ? std::nullopt : std::optional(self->m_days.back()));
        }
        if (completion)
            completion();
    });
}

void JVCameraCloudPresenter::requestTimelineData(Complete completion)
{
    if (!m_selectedDay) {
        // With no day selected there is nothing to ask for: this reports success and leaves the
        // pieces and the prepared flag alone.
        call(completion);
        return;
    }
    // couldPlay() answers false while the request is under way, so pieces from an earlier day are
    // not taken for the new one's.
    m_isPrepared = false;
    std::weak_ptr<JVCameraCloudPresenter> weak = weak_from_this();
    m_cloudManager->timeLineWithCloudDay(&*m_selectedDay,
        [weak, completion](std::vector<JarvoSmartCloudTimePieceModel> pieces) {
            if (auto self = weak.lock()) {
                self->m_pieces = std::move(pieces);
                self->m_isPrepared = true;
            }
            call(completion);
        },
        [weak, completion](const NSError& error) {
            // The old pieces stay in m_pieces after a failure; the flag is what tells that they
            // are not ready to play.
            if (auto self = weak.lock())
                self->m_isPrepared = false;
            call(completion, error);
        });
}

void JVCameraCloudPresenter::requestEventListWithLimit(std::int64_t limit, Complete completion)
{
    if (!m_selectedDay) {
        call(completion);
        return;
    }
    std::weak_ptr<JVCameraCloudPresenter> weak = weak_from_this();
    // A limit of -1 passes through the narrowing unchanged. A failed request keeps the events
    // already held.
    m_cloudManager->timeEventsWithCloudDay(&*m_selectedDay, 0, std::int32_t(limit),
        [weak, completion](std::vector<JarvoSmartCloudTimeEventModel> events) {
            if (auto self = weak.lock())
                self->m_events = std::move(events);
            call(completion);
        },
        [completion](const NSError& error) { call(completion, error); });
}

// --- Selection --------------------------------------------------------------------

std::optional<std::string> JVCameraCloudPresenter::dateStringWithCloudDay(const JarvoSmartCloudDayModel* day)
{
    if (!day)
        return std::nullopt;
    auto parts = split(day->uploadDay, '-');
    if (parts.size() < 3)
        return std::nullopt;
    // "2024-03-07" splits into 2024, 03 and 07 and gives "03.07".
    return parts[1] + "." + parts.back();
}

// A day whose text cannot be built is left out of m_dateStrs, so the two lists can differ in
// length and an index into one need not fit the other.
void JVCameraCloudPresenter::setCloudStorageDays(std::vector<JarvoSmartCloudDayModel> days)
{
    m_days = std::move(days);
    m_dateStrs.clear();
    for (const auto& day : m_days)
        if (auto text = dateStringWithCloudDay(&day))
            m_dateStrs.push_back(*text);
}

void JVCameraCloudPresenter::setSelectedDay(std::optional<JarvoSmartCloudDayModel> day)
{
    // Setting the same day again, as a reload may do, keeps the chosen event. Another day, or
    // none, drops it, since the index counts within one day's events.
    if (!(m_selectedDay && day && m_selectedDay->uploadDay == day->uploadDay))
        m_currentEventIndex = -1;
    m_selectedDay = std::move(day);
}

// An index outside the list changes nothing. A valid one moves the play position and also makes
// the next startPlay ask for an event play.
void JVCameraCloudPresenter::selectedEventAtIndex(std::int64_t index)
{
    if (index < 0 || index >= eventCount())
        return;
    m_currentEventIndex = index;
    setPlayTime(m_events[std::size_t(index)].startTime);
}

void JVCameraCloudPresenter::timelineSelectedAtTime(std::int64_t seconds)
{
    // A time picked by hand is no event, so startPlay will send isEvent as false. With a day
    // starting at 1000, 3600 seconds in gives a position of 4600.
    m_currentEventIndex = -1;
    setPlayTime((m_selectedDay ? m_selectedDay->startTime : 0) + seconds);
}

std::int64_t JVCameraCloudPresenter::timeLineTimeInterval() const
{
    // The reverse of timelineSelectedAtTime: position 4600 in a day starting at 1000 gives 3600.
    return m_selectedDay ? playTime() - m_selectedDay->startTime : 0;
}

// --- Playback ---------------------------------------------------------------------

void JVCameraCloudPresenter::startPlay(Complete completion)
{
    clearVideo();
    std::int64_t start = playTime();
    std::int64_t end = m_selectedDay ? m_selectedDay->endTime : 0;
    // The day's start is inside the range and its end is not. For a day from 1000 to 5000,
    // positions 900 and 5000 both fall back to the first piece's start, or to 0 when there are no
    // pieces.
    if (!m_selectedDay || start < m_selectedDay->startTime || start >= m_selectedDay->endTime)
        start = m_pieces.empty() ? 0 : m_pieces.front().startTime;
    // Stored back so that timeLineTimeInterval() agrees with what is requested.
    setPlayTime(start);
    bool isEvent = m_currentEventIndex != -1;
    // The request's values are taken here: the day, the event, the
    // authority and the key belong to the main queue, which may change them
    // while the request waits for its thread.
    std::string authJson = m_cloudManager->authJson();
    std::string encryptKey = m_cloudManager->encryptKey();
    // A newer play ends this one with a failure that is no fault: what it
    // reports after the newer one started is not the page's to hear.
    std::uint64_t play = ++m_plays;
    auto self = shared_from_this();
    std::weak_ptr<JVCameraCloudPresenter> weak = self;
    // The strong reference keeps the presenter alive until the request has been made. The
    // callbacks get only the weak one, so a long play does not hold on to a presenter its page has
    // let go.
    DispatchQueue::global()->async([self, weak, play, start, end, isEvent, authJson, encryptKey, completion] {
        self->m_cloudManager->playCloudVideoWithStartTime_authJson_encryptKey(start, end, isEvent, authJson, encryptKey,
            [weak, play, completion](int code) {
                auto me = weak.lock();
                // If plays 1 and 2 were started and then stopped, the mark is 2: a late answer for
                // play 2 ends here, while play 3 goes on.
                if (me && play <= me->m_stoppedThrough) {
                    // The page stopped it before it reached the player,
                    // which then started it all the same.
                    if (code == 0 && me->m_plays == play)
                        me->m_cloudManager->stopPlayCloudVideo();
                    call(completion, stoppedByPageError());
                    return;
                }
                if (code != 0) {
                    call(completion, kitError(code, "ipc_status_stream_failed"));
                    return;
                }
                if (me) {
                    me->setPlaying(true);
                    me->setPaused(false);
                }
                call(completion);
            },
            [weak, play](int code) {
                auto me = weak.lock();
                // An end is dropped if the presenter is gone, a newer play has begun or the page
                // stopped this one. Without this check, an old play's end would clear the flags of
                // the one now running.
                if (!me || me->m_plays != play || play <= me->m_stoppedThrough)
                    return;
                // The flags are cleared before the handler runs, so a handler that reads them or
                // starts another play finds this one already over.
                me->setPlaying(false);
                me->setPaused(false);
                if (me->m_onFinished)
                    me->m_onFinished(code == 0 ? std::nullopt : std::optional(kitError(code, nullptr)));
            });
    });
}

void JVCameraCloudPresenter::pausePlay(Complete completion)
{
    int code = m_cloudManager->pausePlayCloudVideo();
    // The flag follows the manager's answer, so a refused pause still shows as running.
    // isPlaying() remains true during a pause.
    if (code == 0)
        setPaused(true);
    call(completion, code == 0 ? std::nullopt : std::optional(kitError(code, "ipc_errmsg_record_pause_failed")));
}

void JVCameraCloudPresenter::resumePlay(Complete completion)
{
    int code = m_cloudManager->resumePlayCloudVideo();
    if (code == 0)
        setPaused(false);
    call(completion, code == 0 ? std::nullopt : std::optional(kitError(code, "ipc_status_stream_failed")));
}

void JVCameraCloudPresenter::stopPlay(Complete completion)
{
    // Marked before the manager is told, so a callback set off by the stop already finds its play
    // counted as stopped. The mark stays even when the manager returns a failure.
    m_stoppedThrough = m_plays;
    int code = m_cloudManager->stopPlayCloudVideo();
    if (code == 0) {
        setPlaying(false);
        setPaused(false);
    }
    call(completion, code == 0 ? std::nullopt : std::optional(kitError(code, "ipc_errmsg_record_pause_failed")));
}

void JVCameraCloudPresenter::mute(bool mute, Complete completion)
{
    // exchange sets the new state and fetches the old one in a single step, so a failure knows
    // what to go back to.
    bool before = m_isMuted.exchange(mute, std::memory_order_relaxed);
    std::weak_ptr<JVCameraCloudPresenter> weak = weak_from_this();
    m_cloudManager->enableMute(mute, [completion] { call(completion); },
        [weak, mute, before, completion](const NSError& error) {
            // Kept, the state asked for would show the sound off while it
            // plays, and the next tap would ask for what already is.
            if (auto self = weak.lock()) {
                bool asked = mute;
                // Restores only if the flag still holds what this call asked for. Muting from
                // false to true and being refused gives false again; if a later call has set false
                // meanwhile, the comparison fails and that value stands. The local copy is needed
                // because a failed comparison writes into it.
                self->m_isMuted.compare_exchange_strong(asked, before, std::memory_order_relaxed);
            }
            call(completion, error);
        });
}

// --- Recording and pictures -------------------------------------------------------

void JVCameraCloudPresenter::startRecord()
{
    m_cloudManager->startRecord();
    m_isRecording = true;
}

void JVCameraCloudPresenter::startRecordToSandBoxAlbum()
{
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    // The item comes first because it names the file to record into. It is held in m_recordItem
    // until playerDidStopRecord files it in the album.
    m_recordItem = album.makePhotoItemForCamera(m_devId, true);
    m_cloudManager->startRecordAtPath(album.photoDirectoryPath() + "/" + m_recordItem->filePath);
    m_isRecording = true;
}

void JVCameraCloudPresenter::stopRecord(Complete completion)
{
    int code = m_cloudManager->stopRecord();
    // Cleared whatever the code, so the page leaves its recording state even when the stop reports
    // a failure.
    m_isRecording = false;
    call(completion, code == 0 ? std::nullopt : std::optional(kitError(code, "ipc_errmsg_record_failed")));
}

void JVCameraCloudPresenter::stopRecordToSandBoxAlbum(Complete completion)
{
    int code = m_cloudManager->stopRecord();
    // The item reaches the album only after a successful stop; after a failed one it stays unsaved
    // in m_recordItem.
    if (code == 0)
        playerDidStopRecord();
    m_isRecording = false;
    call(completion, code == 0 ? std::nullopt : std::optional(kitError(code, "ipc_errmsg_record_failed")));
}

void JVCameraCloudPresenter::playerDidStopRecord()
{
    // With no item pending there is nothing to save. The reset at the end makes a second call
    // harmless, so one recording is not saved twice.
    if (!m_recordItem)
        return;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    // The duration is worked out before saving, so it is done by the time the item goes into the
    // album.
    album.calcVideoDurationTimeForItem(*m_recordItem);
    album.saveItem(*m_recordItem);
    m_recordItem.reset();
}

UIImagePtr JVCameraCloudPresenter::snapShoot() { return m_cloudManager->snapShoot(); }

UIImagePtr JVCameraCloudPresenter::snapShootToSandBoxAlbum()
{
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    // Made before the picture is taken, since it supplies the file names for both the image and
    // its thumbnail.
    auto item = album.makePhotoItemForCamera(m_devId, false);
    std::string dir = album.photoDirectoryPath() + "/";
    auto image = m_cloudManager->snapShootAtPath_thumbnilPath(dir + item.filePath, dir + item.thumbnail);
    // An item without its picture would show as a broken entry in the album.
    if (image)
        album.saveItem(item);
    return image;
}

// --- Cells ------------------------------------------------------------------------

void JVCameraCloudPresenter::presentDetectEventCell(JVCameraMoveDetectCell& cell, std::int64_t row)
{
    // A row past the list, for instance after the events were replaced by fewer, leaves the cell
    // untouched.
    if (row < 0 || row >= eventCount())
        return;
    const auto& event = m_events[std::size_t(row)];
    NSDate date = NSDate::dateWithTimeIntervalSince1970(double(event.startTime));
    cell.setDate_eventName_imagePath_encryptKey(date, event.describe, event.snapshotUrl,
        event.isEncypt ? m_cloudManager->encryptKey() : std::string());
}

void JVCameraCloudPresenter::presentCloudEventCell(JVCameraCloudEventCell& cell, std::int64_t index)
{
    // An index outside the events marks the extra cell: with 5 events, 0 to 4 show pictures and 5
    // becomes the additional one.
    if (index < 0 || index >= eventCount()) {
        cell.setIsAdditional(true);
        return;
    }
    const auto& event = m_events[std::size_t(index)];
    NSDate date = NSDate::dateWithTimeIntervalSince1970(double(event.startTime));
    cell.setImagePath_time_encryptKey(event.snapshotUrl, date,
        event.isEncypt ? m_cloudManager->encryptKey() : std::string());
}

// --- Frames -----------------------------------------------------------------------

void JVCameraCloudPresenter::cloudManager_didReceivedFrame_videoFrameInfo(JarvoSmartCloudManager& manager,
    const SampleBufferRef& frame, const JarvoSmartVideoFrameInfo& info)
{
    // While the wait flag is set, frames leave the position alone; otherwise the next frame would
    // overwrite a time just chosen. The frame itself still goes to the delegate.
    if (!timeLineWait())
        setPlayTime(std::int64_t(info.timeSeconds));
    if (auto d = m_delegate.lock())
        d->camera_didReceiveVideoFrame_frameInfo(manager, frame, info);
}

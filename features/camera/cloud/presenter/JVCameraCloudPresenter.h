#pragma once
// JVCameraCloudPresenter: what the cloud-storage screens of one camera talk
// to. It wraps the device's cloud manager and keeps what they show: the
// recorded days with their "MM.dd" texts, the selected day, its pieces for
// the time bar and its events, the play position and the playing, paused,
// muted, recording and prepared flags. One play request covers the play
// position to the end of the selected day; the presenter never plays on by
// itself.
//
//   auto presenter = JVCameraCloudPresenter::initWithDeviceId(devId);
//   presenter->loadCloudData([=](JarvoSmartCameraCloudState state) {
//       if (state == 2 || state == 4)
//           presenter->requestTimelineData([=](auto error) { if (!error) presenter->startPlay(done); });
//   });
//
// Every completion runs once, on the main queue. Blocks handed to the kit
// hold the presenter weakly: a presenter that is gone is not updated, but
// the caller's block still runs.
//
// Thread-safety: main thread, except the frame path: frames arrive on the
// player's thread, move `playTime` (an atomic) and reach the delegate there.
// Set the delegate before playing.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/uikit/view/UIView.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoItem.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"

class JVCameraMoveDetectCell;
class JVCameraCloudEventCell;

class JVCameraCloudPresenterDelegate {
public:
    virtual ~JVCameraCloudPresenterDelegate() = default;
    // On the player's thread.
    virtual void camera_didReceiveVideoFrame_frameInfo(JarvoSmartCloudManager&, const SampleBufferRef&,
        const JarvoSmartVideoFrameInfo&)
    {
    }
};

class JVCameraCloudPresenter : public JarvoSmartCloudManagerDelegate,
                               public std::enable_shared_from_this<JVCameraCloudPresenter> {
public:
    using Complete = std::function<void(const std::optional<NSError>& error)>;
    using StateBlock = std::function<void(JarvoSmartCameraCloudState state)>;

    // nullptr for an empty id.
    static std::shared_ptr<JVCameraCloudPresenter> initWithDeviceId(const std::string& devId);

    const std::string& devId() const { return m_devId; }
    void setDevId(std::string devId) { m_devId = std::move(devId); }
    const std::shared_ptr<JarvoSmartCloudManager>& cloudManager() const { return m_cloudManager; }

    // Video view.
    void showVideoInView(const std::shared_ptr<UIView>& view);
    void updateVideoViewFrameWithView(const std::shared_ptr<UIView>& view);
    void clearVideo();
    bool autoRender() const { return m_autoRender; }
    void setAutoRender(bool value);
    // Forgets the days and the selection; playback and events stay.
    void destoryCloudCamera();

    // Loading.
    void loadCloudData(StateBlock completion);
    void requestCloudStorageDayInfo(std::function<void()> completion);
    void requestTimelineData(Complete completion);
    // -1: every event of the day.
    void requestEventListWithLimit(std::int64_t limit, Complete completion);
    void requestEventList(Complete completion) { requestEventListWithLimit(-1, std::move(completion)); }

    // Selection.
    const std::vector<JarvoSmartCloudDayModel>& cloudStorageDays() const { return m_days; }
    void setCloudStorageDays(std::vector<JarvoSmartCloudDayModel> days);
    const std::vector<std::string>& dateStrs() const { return m_dateStrs; }
    const std::optional<JarvoSmartCloudDayModel>& selectedDay() const { return m_selectedDay; }
    void setSelectedDay(std::optional<JarvoSmartCloudDayModel> day);
    // "MM.dd" of a "yyyy-MM-dd" day; nullopt for fewer than three parts.
    static std::optional<std::string> dateStringWithCloudDay(const JarvoSmartCloudDayModel* day);
    const std::vector<JarvoSmartCloudTimePieceModel>& timeSliceModels() const { return m_pieces; }
    void setTimeSliceModels(std::vector<JarvoSmartCloudTimePieceModel> pieces) { m_pieces = std::move(pieces); }
    const std::vector<JarvoSmartCloudTimeEventModel>& eventModels() const { return m_events; }
    void setEventModels(std::vector<JarvoSmartCloudTimeEventModel> events) { m_events = std::move(events); }
    std::int64_t eventCount() const { return std::int64_t(m_events.size()); }
    std::int64_t currentEventIndex() const { return m_currentEventIndex; }
    void selectedEventAtIndex(std::int64_t index);
    // Seconds since the selected day's start.
    void timelineSelectedAtTime(std::int64_t seconds);

    std::int64_t playTime() const { return m_playTime.load(std::memory_order_relaxed); }
    void setPlayTime(std::int64_t time) { m_playTime.store(time, std::memory_order_relaxed); }
    std::int64_t timeLineTimeInterval() const;
    bool isEmpty() const { return m_pieces.empty(); }
    bool isTotalEmpty() const { return m_dateStrs.empty(); }
    bool isPrepared() const { return m_isPrepared; }
    void setPrepared(bool prepared) { m_isPrepared = prepared; }
    bool couldPlay() const { return m_isPrepared; }
    bool timeLineWait() const { return m_timeLineWait.load(std::memory_order_relaxed); }
    void setTimeLineWait(bool wait) { m_timeLineWait.store(wait, std::memory_order_relaxed); }

    // Playback.
    bool isPlaying() const { return m_isPlaying; }
    bool isPaused() const { return m_isPaused; }
    void startPlay(Complete completion);
    void pausePlay(Complete completion);
    void resumePlay(Complete completion);
    // Ends the play the page asked for: a start still on its way answers
    // isStoppedByPage, and the stopped play's end is not reported.
    void stopPlay(Complete completion);
    static bool isStoppedByPage(const std::optional<NSError>& error);
    const Complete& onFinished() const { return m_onFinished; }
    void setOnFinished(Complete block) { m_onFinished = std::move(block); }
    bool isMuted() const { return m_isMuted.load(std::memory_order_relaxed); }
    // The state last asked for; mute() also tells the player.
    void setMuted(bool muted) { m_isMuted.store(muted, std::memory_order_relaxed); }
    // The state asked for at once; a switch the player refuses puts back
    // the state it still plays in (unless a newer switch came since). The
    // block may run on the player's thread.
    void mute(bool mute, Complete completion);

    // Recording and pictures: the system library, or the app's album.
    bool isRecording() const { return m_isRecording; }
    void setRecording(bool recording) { m_isRecording = recording; }
    void startRecord();
    void startRecordToSandBoxAlbum();
    void stopRecord(Complete completion);
    void stopRecordToSandBoxAlbum(Complete completion);
    void playerDidStopRecord();
    const std::optional<JarvoCameraPhotoItem>& recordItem() const { return m_recordItem; }
    void setRecordItem(std::optional<JarvoCameraPhotoItem> item) { m_recordItem = std::move(item); }
    UIImagePtr snapShoot();
    // Nothing is saved without a picture.
    UIImagePtr snapShootToSandBoxAlbum();

    // Cells.
    void presentDetectEventCell(JVCameraMoveDetectCell& cell, std::int64_t row);
    void presentCloudEventCell(JVCameraCloudEventCell& cell, std::int64_t index);

    std::shared_ptr<JVCameraCloudPresenterDelegate> cameraCloudPresenterDelegate() const { return m_delegate.lock(); }
    void setCameraCloudPresenterDelegate(std::weak_ptr<JVCameraCloudPresenterDelegate> d) { m_delegate = std::move(d); }
    void cloudManager_didReceivedFrame_videoFrameInfo(JarvoSmartCloudManager& manager, const SampleBufferRef& frame,
        const JarvoSmartVideoFrameInfo& info) override;

    explicit JVCameraCloudPresenter(std::shared_ptr<JarvoSmartCloudManager> manager); // use initWithDeviceId()

private:
    // Only the presenter's own start, stop, pause and end move these.
    void setPlaying(bool playing) { m_isPlaying = playing; }
    void setPaused(bool paused) { m_isPaused = paused; }
    static NSError kitError(int code, const char* key);

    std::string m_devId;
    std::shared_ptr<JarvoSmartCloudManager> m_cloudManager;
    std::weak_ptr<JVCameraCloudPresenterDelegate> m_delegate;
    std::vector<JarvoSmartCloudDayModel> m_days;
    std::vector<std::string> m_dateStrs;
    std::optional<JarvoSmartCloudDayModel> m_selectedDay;
    std::vector<JarvoSmartCloudTimePieceModel> m_pieces;
    std::vector<JarvoSmartCloudTimeEventModel> m_events;
    std::int64_t m_currentEventIndex { -1 };
    std::atomic<std::int64_t> m_playTime { 0 };
    std::atomic<bool> m_timeLineWait { false };
    bool m_isPlaying { false };
    bool m_isPaused { false };
    std::uint64_t m_plays { 0 };
    // Plays up to this one were ended by stopPlay.
    std::uint64_t m_stoppedThrough { 0 };
    // Written by a refused switch on the player's thread.
    std::atomic<bool> m_isMuted { false };
    bool m_isRecording { false };
    bool m_isPrepared { false };
    bool m_autoRender { true };
    Complete m_onFinished;
    std::optional<JarvoCameraPhotoItem> m_recordItem;
};

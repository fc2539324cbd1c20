#pragma once
// JarvoSmartCamera: the camera object of one camera device. On connect it
// reads the camera's configuration from the cloud, has the factory make the
// P2P implementation of the device's P2P type and drives it: preview, mute,
// definition, talk-back, snapshots, recording, SD record days, time slices
// and playback. Implementation events become state flags, answers to the
// pending requests and notices to weak observers.
//
//   auto camera = JarvoSmartCamera::initWithDeviceId(devId);
//   camera->addObserver(self);
//   camera->connect([] { ... }, [](const NSError& e) { ... });
//
// Every request ends in exactly one of its blocks, on the main queue: a
// request replaced by a newer one of its kind answers "superseded", one
// cut short by a stop "stopped", by the link's end "disconnected". A second
// connect while one runs shares its answer; a device whose P2P type no
// maker serves fails at once.
//
// Each camera has its own serial queue for making, connecting and
// disconnecting its implementation, so one slow camera never holds another.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoItem.h"
#include "sdk/camera/kit/storage/JarvoSmartPlaybackDate.h"
#include "sdk/camera/kit/util/JarvoSmartTimeSlice.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraPending.h"
#include "sdk/camera/kit/camera/JarvoSmartVideoView.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/factory/JarvoSmartCameraType.h"

class JarvoSmartCamera;

class JarvoSmartCameraObserver {
public:
    virtual ~JarvoSmartCameraObserver() = default;
    virtual void cameraDidDisconnected(JarvoSmartCamera&) { }
    virtual void cameraPlaybackDidFinished(JarvoSmartCamera&) { }
    virtual void camera_playbackDidFinishedWithStatus(JarvoSmartCamera&, std::int64_t) { }
    virtual void camera_didReceiveFirstFrame(JarvoSmartCamera&, const UIImagePtr&) { }
    virtual void camera_didReceiveDefinitionState(JarvoSmartCamera&, bool) { }
    virtual void camera_didReceiveMuteState_playMode(JarvoSmartCamera&, bool, unsigned) { }
    virtual void camera_didReceiveVideoFrame(JarvoSmartCamera&, const SampleBufferRef&, const JarvoSmartVideoFrameInfo&) { }
};

class JarvoSmartCamera : public JarvoSmartCameraDelegate, public std::enable_shared_from_this<JarvoSmartCamera> {
public:
    using Success = JarvoSmartCameraPending::Success;
    using Failure = JarvoSmartCameraPending::Failure;
    enum PlayMode : unsigned { PlayModeNone = 0, PlayModePreview = 1, PlayModePlayback = 2 };
    // Fetches the configuration result of a device (the cloud call by default).
    using ConfigFetcher = std::function<void(const std::string& devId, const std::string& ctId,
        std::function<void(const Result<Value>& result)> done)>;
    static void setConfigFetcher(ConfigFetcher fetcher);

    static std::shared_ptr<JarvoSmartCamera> initWithDeviceId(const std::string& devId);
    ~JarvoSmartCamera() override;

    void addObserver(const std::shared_ptr<JarvoSmartCameraObserver>& observer);
    void removeObserver(const std::shared_ptr<JarvoSmartCameraObserver>& observer);
    std::vector<std::shared_ptr<JarvoSmartCameraObserver>> observers() const;

    void connect(Success success, Failure failure);
    // On the application's will-terminate notice: the link goes at once.
    void appWillTerminate();
    void disConnect();

    void startPreview(Success success, Failure failure);
    void startPreviewWithDefinition(unsigned definition, Success success, Failure failure);
    void stopPreview();
    void enableMute(bool mute, Success success, Failure failure);
    bool isMuted() const;
    void enableHD(bool hd, Success success, Failure failure);

    void startTalk(Success success, Failure failure);
    void stopTalk();
    void snapShoot(std::function<void(const UIImagePtr&)> success, Failure failure);
    // Records for the photo library: once stopped, the file is copied into
    // the app's album there, and the stop answers whether it was.
    void startRecord(Success success, Failure failure);
    // Records into `path` (an MP4); stopRecord answers once the file is whole.
    // One recording at a time: a start into a path while any recording
    // runs fails with kOtherRecording; startRecord, and startRecordToAlbum
    // while an album recording runs, succeed at once.
    void startRecordAtPath(const std::string& path, Success success, Failure failure);
    void stopRecord(Success success, Failure failure);
    // Into the local album: the picture as PNG with a JPEG thumbnail, or a
    // recording whose item is saved with its length once the file is whole.
    void snapShootToAlbum(std::function<void(const JarvoCameraPhotoItem&)> success, Failure failure);
    void startRecordToAlbum(Success success, Failure failure);
    const std::optional<JarvoCameraPhotoItem>& lastAlbumRecording() const { return m_lastAlbumRecording; }

    // Days with recordings of that month; overlapping queries of different
    // months each get their own month's days.
    void playbackDaysInYear_month(unsigned year, unsigned month, std::function<void(const std::vector<int>&)> success,
        Failure failure);
    // The days, or none when the query failed.
    void playbackDaysInYear_month_complete(unsigned year, unsigned month,
        std::function<void(const std::vector<int>&)> complete);
    void recordTimeSliceWithYear_month_day(unsigned year, unsigned month, unsigned day,
        std::function<void(const Value& slices)> success, Failure failure);
    void recordTimeSliceWithPlaybackDate_succees_failure(const JarvoSmartPlaybackDate& date,
        std::function<void(const Value& slices)> success, Failure failure);
    // The slices, or an empty list when the query failed.
    void recordTimeSliceWithPlaybackDate_complete(const JarvoSmartPlaybackDate& date,
        std::function<void(const Value& slices)> complete);
    void startPlaybackWithPlayTime(std::int64_t play, std::int64_t start, std::int64_t stop, Success success,
        Failure failure);
    // Plays `slice` (a time slice of a day's list) from `play`; a slice
    // without "startTime" or "endTime" fails at once.
    void startPlaybackWithPlayTime_playbackSlice(std::int64_t play, const Value& slice, Success success,
        Failure failure);
    void pausePlayback(Success success, Failure failure);
    void resumePlayback(Success success, Failure failure);
    void stopPlayback();

    const std::string& devId() const { return m_devId; }
    // The device object and the data points of this camera, made with the
    // object (none when the home does not hold the device); pages may share
    // the data points instead of making their own.
    const std::shared_ptr<JarvoSmartDevice>& device() const { return m_device; }
    const std::shared_ptr<JarvoSmartCameraDPManager>& dpManager() const { return m_dpManager; }
    const std::shared_ptr<JarvoSmartCameraType>& camera() const { return m_camera; }
    const std::shared_ptr<DispatchQueue>& queue() const { return m_queue; }
    unsigned playMode() const { return m_playMode; }
    void setPlayMode(unsigned mode) { m_playMode = mode; }
    bool isConnecting() const { return m_connecting; }
    bool isConnected() const { return m_connected; }
    bool isPreviewing() const { return m_previewing; }
    bool isStartPreviewing() const { return m_startPreviewing; }
    bool isPlaybacking() const { return m_playbacking; }
    // A playback asked for and neither stopped nor played out.
    bool isStartPlaybacking() const { return m_startPlaybacking; }
    bool isPlaybackPuased() const { return m_playbackPaused; }
    bool isTalking() const { return m_talking; }
    // Whether the slice being played has reached its end.
    bool isTimeslicePlayFinished() const { return m_timesliceFinished; }
    bool isRecording() const { return m_recording; }
    bool isHD() const { return m_HD; }
    void setHD(bool hd) { m_HD = hd; }
    bool isSupportSound() const { return m_supportSound; }
    bool isSupportTalk() const { return m_supportTalk; }
    // The talk mode the camera service keeps for this camera (1 one-way,
    // 2 two-way, 0 unknown) and whether the user may switch it.
    std::int64_t talkbackMode() const;
    bool isSupportInstantTalkback() const;
    std::int64_t videoNum() const { return m_videoNum; }
    const Value& configInfoData() const { return m_configInfoData; }
    const Value& panoramicInfoDic() const { return m_panoramicInfoDic; }
    const Value& timeSlicesInCurrentDay() const { return m_timeSlices; }
    // The slice of the playback asked for last (nil before one).
    const Value& currentTimeslice() const { return m_currentTimeslice; }
    const std::map<std::string, std::vector<int>>& playbackDays() const { return m_playbackDays; }
    std::pair<double, double> videoFrameSize() const { return m_videoFrameSize; }
    const std::string& traceId() const { return m_traceId; }
    // The same view for the object's life; it holds the current renderer.
    std::shared_ptr<JarvoSmartVideoView> videoView() const { return m_videoView; }

    // JarvoSmartCameraDelegate (main queue).
    void cameraDidConnected(JarvoSmartCameraType&) override;
    void cameraDisconnected(JarvoSmartCameraType&) override;
    void cameraDidBeginPreview(JarvoSmartCameraType&) override;
    void cameraDidStopPreview(JarvoSmartCameraType&) override;
    void cameraDidBeginPlayback(JarvoSmartCameraType&) override;
    void cameraDidPausePlayback(JarvoSmartCameraType&) override;
    void cameraDidResumePlayback(JarvoSmartCameraType&) override;
    void cameraDidStopPlayback(JarvoSmartCameraType&) override;
    void cameraPlaybackDidFinished(JarvoSmartCameraType&) override;
    void camera_playbackDidFinishedWithStatus(JarvoSmartCameraType&, std::int64_t status) override;
    void camera_didReceiveFirstFrame(JarvoSmartCameraType&, const UIImagePtr& image) override;
    void cameraDidBeginTalk(JarvoSmartCameraType&) override;
    void cameraDidStopTalk(JarvoSmartCameraType&) override;
    void cameraSnapShootSuccess(JarvoSmartCameraType&) override;
    void cameraDidStartRecord(JarvoSmartCameraType&) override;
    void cameraDidStopRecord(JarvoSmartCameraType&) override;
    void camera_didReceiveDefinitionState(JarvoSmartCameraType&, bool hd) override;
    void camera_didSetDefinition(JarvoSmartCameraType&, bool hd) override;
    void camera_didReceiveRecordDayQueryData(JarvoSmartCameraType&, const std::string& month,
        const std::vector<int>& days) override;
    void camera_didReceiveTimeSliceQueryData(JarvoSmartCameraType&, const Value& slices) override;
    void camera_didReceiveTimeSliceQueryData_forDay(JarvoSmartCameraType&, const Value& slices,
        const std::string& day) override;
    void camera_didReceiveMuteState_playMode(JarvoSmartCameraType&, bool muted, unsigned playMode) override;
    void camera_didOccurredErrorAtStep(JarvoSmartCameraType& sender, JarvoSmartCameraErrorStep step,
        std::optional<std::int64_t> code) override;
    void camera_didFailTimeSliceQuery_forDay(JarvoSmartCameraType& sender, std::optional<std::int64_t> code,
        const std::string& day) override;
    void camera_resolutionDidChangeWidth_height(JarvoSmartCameraType&, std::int64_t width, std::int64_t height) override;
    void camera_jv_didReceiveVideoFrame(JarvoSmartCameraType&, const SampleBufferRef& sample,
        const JarvoSmartVideoFrameInfo& info) override;

    // The error a step maps to: the camera domain, the code, the message.
    static NSError errorOfStep(JarvoSmartCameraErrorStep step, std::int64_t code);
    // The pending key of a step; empty for steps that only log.
    static std::string keyOfStep(JarvoSmartCameraErrorStep step);

private:
    explicit JarvoSmartCamera(std::string devId);
    void createCamera(std::function<void(const std::optional<NSError>&)> completion);
    void applyConfig(const Value& result, const std::string& ctId, std::optional<std::int64_t> p2pType,
        std::function<void(const std::optional<NSError>&)> completion);
    template<class F> void notify(F f);
    std::string makeTraceId() const;
    // "name-devId", how the camera's log lines name it.
    std::string logID() const;
    void trace(std::string_view step, std::string_view trackType) const;
    // Sends the mute state of the play mode just entered, with no caller
    // waiting: the camera keeps one sound switch for live and playback.
    void reapplyMute();

    std::string m_devId;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dpManager;
    std::shared_ptr<DispatchQueue> m_queue;
    JarvoSmartCameraPending m_pending;
    std::vector<std::weak_ptr<JarvoSmartCameraObserver>> m_observers;
    std::shared_ptr<JarvoSmartCameraType> m_camera;
    std::shared_ptr<JarvoSmartVideoView> m_videoView;
    bool m_muteForPreview { true }, m_muteForPlayback { true };
    // Mute requests sent and not yet answered: the camera answers in turn,
    // so only the last answer is the newest request's.
    int m_muteAnswersOwed { 0 };
    // Stops sent whose answer has not come: such an answer arriving after
    // a newer start ends nothing of it.
    int m_previewStopsOwed { 0 };
    bool m_supportSound { false }, m_supportTalk { false };
    bool m_connecting { false }, m_connected { false };
    // Counts connects and disconnects: an answer for an earlier one is stale.
    std::uint64_t m_connectAttempt { 0 };
    bool m_previewing { false }, m_startPreviewing { false };
    bool m_playbacking { false }, m_startPlaybacking { false }, m_playbackPaused { false }, m_timesliceFinished { false };
    bool m_talking { false }, m_recording { false }, m_HD { false };
    unsigned m_playMode { PlayModeNone };
    std::int64_t m_videoNum { 2 };
    Value m_configInfoData, m_panoramicInfoDic, m_timeSlices, m_currentTimeslice;
    // "yyyyMMdd": the day whose recordings were asked for last.
    std::string m_sliceDayAsked;
    // The end (seconds since 1970) of the slice being played; 0 before one.
    std::int64_t m_sliceEnd { 0 };
    std::map<std::string, std::vector<int>> m_playbackDays;
    std::pair<double, double> m_videoFrameSize { 0, 0 };
    std::string m_traceId;
    std::optional<JarvoCameraPhotoItem> m_recordItem, m_lastAlbumRecording;
};

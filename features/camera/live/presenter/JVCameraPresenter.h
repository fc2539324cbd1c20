#pragma once
// JVCameraPresenter: what a camera page talks to. It owns one device's
// camera object, hears its events and data-point reports, and turns them
// into a connect state and a playback state with observer blocks, the
// definition and mute blocks, and a weak delegate for raw frames and the
// reports it does not handle. It issues the page's device commands: PTZ,
// zoom, memory points, privacy, SD-card format; and keeps the wanted mute
// state apart for live view and for playback.
//
//   auto presenter = JVCameraPresenter::initWithDevid(devId);
//   presenter->setPlayMode(1);
//   presenter->cameraPanelWillAppear();
//   presenter->setConnectStateObserver([weak](unsigned state) { ... });
//   presenter->connect();                    // 1, then 3 or 2
//
// Setting an observer calls it at once with the current state; the state
// setters call it only on a change. Blocks handed to the kit hold the
// presenter weakly: a presenter dropped mid-command changes nothing, and
// the caller's own block still runs. Every command ends in exactly one of
// its blocks, except where a page relies on silence (a playback answer
// after the page left, see the playback half; a PTZ move on a camera
// without the motor).
//
// Memory-point changes post "JV_CAMERA_FOCUS_CHANGED", cruise and motion
// tracking "JV_CAMERA_CRUISESTATE_CHANGED" (user info: the reported points).
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/live/playback/JVCameraPlaybackDataModel.h"
#include "features/camera/live/ptz/JVCameraFocusPointModel.h"
#include "features/camera/live/ptz/JVCameraPTZService.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/storage/JarvoSmartSDCardManager.h"
#include "sdk/camera/kit/storage/JarvoSmartStorageManager.h"
#include "sdk/device/Firmware/JarvoSmartFirmwareUpgradeModel.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

inline constexpr const char* kJVCameraFocusChangedNotification = "JV_CAMERA_FOCUS_CHANGED";
inline constexpr const char* kJVCameraCruiseStateChangedNotification = "JV_CAMERA_CRUISESTATE_CHANGED";

// The camera's points the live panel reads and writes.
namespace JVCameraLiveDP {
inline constexpr const char* kPrivacy = "105";
inline constexpr const char* kSDCardStatus = "110";
inline constexpr const char* kPTZStop = "116";
inline constexpr const char* kPTZControl = "119";
inline constexpr const char* kSiren = "159";
inline constexpr const char* kMotionTracking = "161";
inline constexpr const char* kZoomControl = "163";
inline constexpr const char* kZoomStop = "164";
inline constexpr const char* kCruiseSetting = "174";
inline constexpr const char* kCruiseMode = "175";
inline constexpr const char* kCruiseTimeMode = "176";
inline constexpr const char* kCruiseTime = "177";
inline constexpr const char* kFocusPoint = "178";
inline constexpr const char* kCruiseState = "179";
inline constexpr const char* kDirectionUp = "0";
inline constexpr const char* kDirectionRight = "2";
inline constexpr const char* kDirectionDown = "4";
inline constexpr const char* kDirectionLeft = "6";
} // namespace JVCameraLiveDP

enum JVCameraConnectState : unsigned {
    JVCameraConnectStateIdle = 0,
    JVCameraConnectStateConnecting = 1,
    JVCameraConnectStateFailed = 2,
    JVCameraConnectStateConnected = 3,
    JVCameraConnectStateDisconnected = 4,
    JVCameraConnectStateWoken = 5,
};

enum JVCameraPlaybackState : unsigned {
    JVCameraPlaybackStateIdle = 0,
    JVCameraPlaybackStateLoading = 1,
    JVCameraPlaybackStateNoData = 2,
    JVCameraPlaybackStateReady = 3,
    JVCameraPlaybackStatePlaying = 4,
    JVCameraPlaybackStatePaused = 5,
    JVCameraPlaybackStateStopped = 6,
    JVCameraPlaybackStateFinished = 7,
};

class JVCameraPresenterDelegate {
public:
    virtual ~JVCameraPresenterDelegate() = default;
    virtual void camera_didReceiveVideoFrame(JarvoSmartCamera&, const SampleBufferRef&, const JarvoSmartVideoFrameInfo&) { }
    virtual void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& /*dps*/) { }
};

// The status of a playback that reached its slice's end (the camera
// link's "playback.finish" status 1): the presenter plays on from it.
inline constexpr std::int64_t kPlaybackReachedStop = 1;

class JVCameraPresenter : public JarvoSmartCameraObserver,
                          public JarvoSmartCameraDPObserver,
                          public std::enable_shared_from_this<JVCameraPresenter> {
public:
    using Complete = std::function<void(const std::optional<NSError>& error)>;
    using ValueSuccess = std::function<void(const Value& reported)>;
    using Failure = std::function<void(const NSError& error)>;
    using StateObserver = std::function<void(unsigned state)>;
    using FlagObserver = std::function<void(bool flag)>;

    static std::shared_ptr<JVCameraPresenter> initWithDevid(const std::string& devId);
    ~JVCameraPresenter() override;

    // Life cycle.
    void cameraPanelWillAppear();
    void destoryCamera();
    void setAutoRender(bool autoRender);
    bool autoRender() const { return m_autoRender; }
    void setPlayMode(unsigned mode);
    unsigned playMode() const { return m_playMode; }

    // Observers and delegate.
    void setConnectStateObserver(StateObserver observer);
    void setPlaybackStateObserver(StateObserver observer);
    void setDefinitionObserver(FlagObserver observer) { m_definitionObserver = std::move(observer); }
    void setMuteStateObserver(FlagObserver observer) { m_muteStateObserver = std::move(observer); }
    void setCameraPresenterDelegate(const std::shared_ptr<JVCameraPresenterDelegate>& d) { m_delegate = d; }
    std::shared_ptr<JVCameraPresenterDelegate> cameraPresenterDelegate() const { return m_delegate.lock(); }
    unsigned connectState() const { return m_connectState; }
    unsigned playbackState() const { return m_playbackState; }

    // Connection and live view.
    void connect();
    void disConnect();
    void startLive(Complete complete);
    void stopLive();
    void clearVideo();
    void showVideoInView(const std::shared_ptr<UIView>& view);
    void updateVideoViewFrameWithView(const std::shared_ptr<UIView>& view);
    void scaleVideoView(double scale, CGPoint centerPoint);
    void translateVideoView(CGPoint delta);
    double videoViewScaled() const { return m_scaled; }
    CGPoint videoViewOffset() const { return m_offset; }
    UIImagePtr currentFrameImage();
    std::shared_ptr<UIView> videoView() const;

    // Privacy.
    void enableSleep(bool sleep, Complete complete);
    bool isSupportSleep() const;
    bool isSleep() const;

    // Stream tools.
    void enableMuted(bool muted, Complete complete);
    void setMuted(bool muted);
    bool isMuted() const;
    bool mutedForLive() const { return m_mutedForLive; }
    bool mutedForPlayback() const { return m_mutedForPlayback; }
    void enableHD(bool hd, Complete complete);
    bool isHD() const { return m_HD; }
    void startTalk(Complete complete);
    void stopTalk();
    // The picture's album item reaches `complete` through the album; a
    // failure (nothing on screen yet) reaches it as an error.
    void snapShoot(Complete complete);
    void startRecord(Complete complete);
    void stopRecord(Complete complete);

    // SD card, station storage and firmware.
    void requestSDCardState();
    unsigned sdCardState() const;
    bool existStorage() const;
    void formatSDCardSuccess(Complete started, std::function<void(int percent)> progress, Complete complete);
    void getFirmwareUpgradeInfo(std::function<void(const std::optional<JarvoSmartFirmwareUpgradeModel>&)> success,
        Failure failure);

    // PTZ and zoom; direction codes 1 right, 2 left, 4 up, 8 down.
    void startPTZ(unsigned direction, ValueSuccess success, Failure failure);
    void stopPTZ();
    void startZoomInOrZoomOutWithType(bool zoomIn, ValueSuccess success, Failure failure);
    void stopZoomInOrOutWithSuccess(ValueSuccess success, Failure failure);
    static const char* ptzValueOfDirection(unsigned direction);

    // Memory points.
    void addFocusPointWithName(const std::string& name, Complete complete);
    void changeFocusPoint(const std::shared_ptr<JVCameraFocusPointModel>& point, const std::string& name,
        Complete complete);
    void focusOnPoint(const JVCameraFocusPointModel& point, Complete complete);
    void deleteFocusPoints(const std::vector<JVCameraFocusPointModel>& points, Complete complete);
    void requestFocusPoints(std::function<void(const std::vector<JVCameraFocusPointModel>&)> success, Failure failure);

    // Device record and data points.
    const std::string& devId() const { return m_devId; }
    std::string naviTitle() const;
    std::string uuid() const;
    std::int64_t homeId() const;
    bool isOnline() const;
    bool isShare() const;
    bool isTwoWayTalk() const;
    bool supportTalk() const;
    bool isRecording() const;
    bool isTalking() const;
    bool isSupportPTZ() const;
    bool isSupportCruise() const;
    bool isSupportFocusPoint() const;
    bool isSupportZoomIn() const;
    bool isSupportZoomOut() const;
    bool couldOperateFocusPoint() const;
    std::int64_t cruiseState() const;
    std::int64_t cruiseMode() const;
    const std::shared_ptr<JarvoSmartCamera>& camera() const { return m_camera; }
    const std::shared_ptr<JarvoSmartCameraDPManager>& dpManager() const { return m_dp; }

    // SD-card playback (JVCameraPresenterPlayback.cpp).
    const std::vector<int>& playbackDays();
    const std::vector<JVCameraTimeSliceModel>& playbackTimeSlices();
    std::string playbackDate();
    JVCameraPlaybackDataModel& playbackData();
    void getPlaybackData();
    void getPlaybackTimeSlices();
    void changeDate(std::int64_t year, std::int64_t month, std::int64_t day);
    bool containsDate(std::int64_t year, std::int64_t month, std::int64_t day);
    void getPlaybackDaysWithYear(std::int64_t year, std::int64_t month, Complete complete);
    void getPlaybackTimeSlicesWithYear(std::int64_t year, std::int64_t month, std::int64_t day, Complete complete);
    void getPreviousDayTimeSlices();
    void getNextDayTimeSlices();
    void timeLineSeekAtTimeInterval(std::int64_t interval, const JVCameraTimeSliceModel& slice, Complete complete);
    void startPlayback(std::int64_t playTime, std::int64_t startTime, std::int64_t stopTime, Complete complete);
    void startPlayback(Complete complete);
    void stopPlayback();
    void pausePlayback(Complete complete);
    void resumePlayback(Complete complete);
    void autoPlayNextTimeslice();
    void resetPlayback();
    void setPlaybackTime(std::int64_t time);
    std::int64_t playbackTime() const { return m_playbackTime; }
    std::int64_t timeLineInterval() const { return m_timeLineInterval; }
    void setTimeLineInterval(std::int64_t interval) { m_timeLineInterval = interval; }
    bool isPlaybackPaused() const { return m_playbackState == JVCameraPlaybackStatePaused; }
    const std::optional<JVCameraTimeSliceModel>& currentTimeSlice() const { return m_currentTimeSlice; }

    // Camera and data-point events.
    void cameraDidDisconnected(JarvoSmartCamera&) override;
    void cameraPlaybackDidFinished(JarvoSmartCamera&) override;
    void camera_playbackDidFinishedWithStatus(JarvoSmartCamera&, std::int64_t status) override;
    void camera_didReceiveFirstFrame(JarvoSmartCamera&, const UIImagePtr& image) override;
    void camera_didReceiveDefinitionState(JarvoSmartCamera&, bool hd) override;
    void camera_didReceiveMuteState_playMode(JarvoSmartCamera&, bool muted, unsigned playMode) override;
    void camera_didReceiveVideoFrame(JarvoSmartCamera&, const SampleBufferRef&, const JarvoSmartVideoFrameInfo&) override;
    void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps) override;

    void setConnectState(unsigned state);
    void setPlaybackState(unsigned state);

private:
    explicit JVCameraPresenter(std::string devId);
    void setup();
    static void done(const Complete& complete, std::optional<NSError> error = std::nullopt)
    {
        if (complete)
            complete(error);
    }
    void writeFocusCommand(const std::string& text, bool readAnswer, Complete complete);
    void stepDay(bool forward);
    std::shared_ptr<JarvoSmartDeviceModel> record() const;
    class JarvoSmartEAGLView* renderer() const;
    std::uint64_t beginStart(unsigned playMode);
    void endStart(std::uint64_t number);

    std::string m_devId;
    double m_scaled { 1.0 };
    CGPoint m_offset { 0, 0 };
    bool m_HD { false };
    bool m_autoRender { false };
    bool m_mutedForLive { true };
    bool m_mutedForPlayback { true };
    // The play mode whose start is on its way (0: none). As a picture starts
    // the camera object applies its own mute state again and reports it; that
    // report is the camera's old state, not the user's wish, so it does not
    // replace the wanted one. The number tells a start's own answer from a
    // later start's.
    unsigned m_modeStarting { 0 };
    std::uint64_t m_startNumber { 0 };
    std::weak_ptr<JVCameraPresenterDelegate> m_delegate;
    std::shared_ptr<JarvoSmartCamera> m_camera;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dp;
    std::shared_ptr<JarvoSmartSDCardManager> m_sdCardManager;
    std::shared_ptr<JarvoSmartStorageManager> m_storageManager;
    unsigned m_connectState { JVCameraConnectStateIdle };
    unsigned m_playbackState { JVCameraPlaybackStateIdle };
    unsigned m_playMode { 1 };
    std::int64_t m_playbackTime { 0 };
    std::int64_t m_timeLineInterval { 0 };
    StateObserver m_connectStateObserver;
    StateObserver m_playbackStateObserver;
    FlagObserver m_definitionObserver;
    FlagObserver m_muteStateObserver;
    std::optional<JVCameraPlaybackDataModel> m_playbackData;
    std::optional<JVCameraTimeSliceModel> m_currentTimeSlice;
    std::unique_ptr<JVCameraPTZService> m_ptzService;
};

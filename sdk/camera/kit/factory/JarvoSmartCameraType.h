#pragma once
// The contract between a camera object and a P2P camera implementation:
// the config an implementation is made with, the operations it serves
// (JarvoSmartCameraType), the events it raises (JarvoSmartCameraDelegate,
// all optional, on the main queue), and the makers the factory asks.
//
// Thread-safety: see each implementation.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "platform/media/PixelBuffer.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIView.h"

inline constexpr const char* JarvoSmartCameraErrorDomain = "JarvoSmartCameraErrorDomain";

// The step of an operation that failed; the camera object maps each to a
// pending request and a message.
enum class JarvoSmartCameraErrorStep : std::int32_t {
    Connect = 1,
    ConnectCheck = 2,
    Step3 = 3,
    Preview = 4,
    Playback = 5,
    PausePlayback = 6,
    ResumePlayback = 7,
    Mute = 8,
    Talk = 9,
    Snapshot = 10,
    Record = 11,
    SetDefinition = 12,
    GetDefinition = 13,
    RecordDays = 14,
    TimeSlices = 15,
};

struct JarvoSmartCameraConfig {
    std::string devId;
    // May hold several comma-separated identities; the first is used.
    std::string p2pId;
    std::string password;
    Value p2pConfig;
    std::int64_t p2pSpecifiedType { 0 };
    std::string localKey;
    std::string uid;
    // A base station's channel: "subdeviceNodeId", "stationDid", "productId".
    Value subDic;
    std::string traceId;
};

struct JarvoSmartVideoFrameInfo {
    std::int32_t width { 0 };
    std::int32_t height { 0 };
    std::int32_t reserved { 0 };
    std::uint64_t timeSeconds { 0 };
    std::uint64_t timeMs { 0 };
    std::uint64_t frameNumber { 0 };
};

class JarvoSmartCameraType;

// "yyyyMMdd": how a day's recordings are asked for and answered, on both
// sides of camera_didReceiveTimeSliceQueryData_forDay.
inline std::string JarvoSmartCameraDayText(unsigned year, unsigned month, unsigned day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u%02u%02u", year, month, day);
    return text;
}

class JarvoSmartCameraDelegate {
public:
    virtual ~JarvoSmartCameraDelegate() = default;
    virtual void cameraDidConnected(JarvoSmartCameraType&) { }
    virtual void cameraDisconnected(JarvoSmartCameraType&) { }
    virtual void cameraDidConnectPlaybackChannel(JarvoSmartCameraType&) { }
    virtual void cameraDidBeginPreview(JarvoSmartCameraType&) { }
    virtual void cameraDidStopPreview(JarvoSmartCameraType&) { }
    virtual void cameraDidBeginPlayback(JarvoSmartCameraType&) { }
    virtual void cameraDidPausePlayback(JarvoSmartCameraType&) { }
    virtual void cameraDidResumePlayback(JarvoSmartCameraType&) { }
    virtual void cameraDidStopPlayback(JarvoSmartCameraType&) { }
    // A playback that played to its end, without a status.
    virtual void cameraPlaybackDidFinished(JarvoSmartCameraType&) { }
    virtual void camera_playbackDidFinishedWithStatus(JarvoSmartCameraType&, std::int64_t) { }
    virtual void camera_didReceiveFirstFrame(JarvoSmartCameraType&, const UIImagePtr&) { }
    virtual void cameraDidBeginTalk(JarvoSmartCameraType&) { }
    virtual void cameraDidStopTalk(JarvoSmartCameraType&) { }
    virtual void cameraSnapShootSuccess(JarvoSmartCameraType&) { }
    virtual void cameraDidStartRecord(JarvoSmartCameraType&) { }
    virtual void cameraDidStopRecord(JarvoSmartCameraType&) { }
    virtual void camera_didReceiveDefinitionState(JarvoSmartCameraType&, bool) { }
    // The answer to enableHD; the state above also answers getHD, which a
    // new picture size sends, so only this one ends the switch.
    virtual void camera_didSetDefinition(JarvoSmartCameraType&, bool) { }
    virtual void camera_didReceiveRecordDayQueryData(JarvoSmartCameraType&, const std::string& month,
        const std::vector<int>&)
    {
        (void)month;
    }
    virtual void camera_didReceiveTimeSliceQueryData(JarvoSmartCameraType&, const Value&) { }
    // The same answer with the day it is for ("yyyyMMdd"), so that a day
    // asked for earlier is told apart from the one asked for last.
    virtual void camera_didReceiveTimeSliceQueryData_forDay(JarvoSmartCameraType& sender, const Value& slices,
        const std::string& day)
    {
        (void)day;
        camera_didReceiveTimeSliceQueryData(sender, slices);
    }
    virtual void camera_didReceiveMuteState_playMode(JarvoSmartCameraType&, bool, unsigned) { }
    // A failed step without a code of its own.
    virtual void camera_didOccurredError(JarvoSmartCameraType& sender, JarvoSmartCameraErrorStep step)
    {
        camera_didOccurredErrorAtStep(sender, step, std::nullopt);
    }
    // `code`: the implementation's code, or none.
    virtual void camera_didOccurredErrorAtStep(JarvoSmartCameraType&, JarvoSmartCameraErrorStep, std::optional<std::int64_t>) { }
    // A failed query of a day's recordings with the day it was for
    // ("yyyyMMdd"), so that an earlier day's failure is told apart from the
    // day asked for last.
    virtual void camera_didFailTimeSliceQuery_forDay(JarvoSmartCameraType& sender, std::optional<std::int64_t> code,
        const std::string& day)
    {
        (void)day;
        camera_didOccurredErrorAtStep(sender, JarvoSmartCameraErrorStep::TimeSlices, code);
    }
    virtual void camera_resolutionDidChangeWidth_height(JarvoSmartCameraType&, std::int64_t, std::int64_t) { }
    // Undecoded frames; no implementation here raises it.
    virtual void camera_jv_didReceiveFrameData_dataSize_frameInfo(JarvoSmartCameraType&, const std::uint8_t*,
        std::uint32_t, std::int32_t, std::uint64_t)
    {
    }
    virtual void camera_jv_didReceiveVideoFrame(JarvoSmartCameraType&, const SampleBufferRef&, const JarvoSmartVideoFrameInfo&) { }
    virtual void camera_jv_didRecieveAudioRecordDataWithPCM(JarvoSmartCameraType&, const std::uint8_t*, int, int) { }
};

class JarvoSmartCameraType {
public:
    virtual ~JarvoSmartCameraType() = default;
    virtual void destory() = 0;
    // Blocks until the link is up or failed.
    virtual void connect() = 0;
    virtual void enterPlayback() = 0;
    virtual void disConnect() = 0;
    virtual double getCurViewWidth() const = 0;
    virtual double getCurViewHeight() const = 0;
    virtual void startPreview() = 0;
    virtual void startPreviewWithDefinition(unsigned definition) = 0;
    virtual void stopPreview() = 0;
    virtual std::shared_ptr<UIView> videoView() = 0;
    virtual void enableMute_forPlayMode(bool mute, unsigned playMode) = 0;
    virtual void startTalk() = 0;
    virtual void stopTalk() = 0;
    virtual void startRecord() = 0;
    // Records into that file; no event.
    virtual void startRecordWithFilePath(const std::string& path) = 0;
    virtual void stopRecord() = 0;
    virtual UIImagePtr snapShoot() = 0;
    // Optional: writes the picture as PNG to `path` and, when one is given, a
    // small JPEG to `thumbnailPath`; the picture, or null when they were not
    // both written (nothing is then left behind, and `why`, when given,
    // receives the write's error if one failed). nullopt: the
    // implementation does not answer it.
    virtual std::optional<UIImagePtr> snapShootSavedAtPath_thumbnilPath(const std::string&, const std::string&,
        std::optional<NSError>* why = nullptr)
    {
        (void)why;
        return std::nullopt;
    }
    virtual void enableHD(bool hd) = 0;
    virtual void getHD() = 0;
    virtual void queryRecordDaysWithYear_month(unsigned year, unsigned month) = 0;
    virtual void queryRecordTimeSliceWithYear_month_day(unsigned year, unsigned month, unsigned day) = 0;
    virtual void startPlayback_startTime_stopTime(std::int64_t play, std::int64_t start, std::int64_t stop) = 0;
    virtual void pausePlayback() = 0;
    virtual void resumePlayback() = 0;
    virtual void stopPlayback() = 0;
    virtual std::shared_ptr<JarvoSmartCameraDelegate> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<JarvoSmartCameraDelegate> delegate) = 0;
    // A flag kept for the camera object; the implementation reads nothing from it.
    virtual bool isRecvFrame() const = 0;
    virtual void setIsRecvFrame(bool isRecvFrame) = 0;
    virtual bool autoRender() const = 0;
    virtual void setAutoRender(bool autoRender) = 0;
    virtual void setOutLineEnable(bool) { }
    // Optional: the framework's own sound processing; 0 when done.
    virtual int enableAudioProcess(bool) { return -11; }
    // Optional: microphone sound (16-bit mono PCM at any rate) for the
    // camera while talking; 0 when it was taken.
    virtual int sendAudioDataWithPCM_length_sampleRate(const std::uint8_t*, int, int) { return -11; }
    // Optional: the definitions the camera can stream; one of the blocks.
    // The default fails at once: the link has no way to ask.
    virtual void getSupportedDefinitions(std::function<void(const std::vector<unsigned>&)> success,
        std::function<void(const NSError&)> failure)
    {
        (void)success;
        if (failure)
            failure(NSError::errorWithDomain(JarvoSmartCameraErrorDomain, -11, jv_localized("ipc_errmsg_definition_list_unknown")));
    }
    virtual void setDefinition(unsigned definition, std::function<void()> success,
        std::function<void(const NSError&)> failure)
    {
        (void)definition, (void)success;
        if (failure)
            failure(NSError::errorWithDomain(JarvoSmartCameraErrorDomain, -1, jv_localized("ipc_errmsg_definition_set_failed")));
    }
    virtual bool respondsToSetDefinition() const { return false; }
    // The definition the camera streams now (4 HD, 2 SD), both answers on
    // the main queue.
    virtual void getDefinition(std::function<void(unsigned definition)> success, std::function<void(const NSError&)> failure)
    {
        (void)success;
        if (failure)
            failure(NSError::errorWithDomain(JarvoSmartCameraErrorDomain, -1, jv_localized("ipc_errmsg_definition_get_failed")));
    }
    virtual bool respondsToGetDefinition() const { return false; }
};

class JarvoSmartCameraMaker {
public:
    virtual ~JarvoSmartCameraMaker() = default;
    virtual void resetSocket() = 0;
    virtual bool handleP2PType(const std::optional<std::int64_t>& type) const = 0;
    virtual std::shared_ptr<JarvoSmartCameraType> createCameraWithConfig(const JarvoSmartCameraConfig& config,
        std::weak_ptr<JarvoSmartCameraDelegate> delegate) = 0;
};

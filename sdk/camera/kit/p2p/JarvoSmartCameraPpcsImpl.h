#pragma once
// JarvoSmartCameraPpcsImpl: the camera maker of this build (P2P types above
// 1) and the implementation a camera object drives. One instance wraps one
// JVCamera: it brings up the framework modules its type needs (shared
// through JVCameraSDKManager), connects with the credential in the link's
// form (hex MD5 of password "||" local key), relays type 4's signalling as
// protocol 302 through the camera's device object, turns every operation
// into framework calls and every answer into a delegate event on the main
// queue (or an error with its step), and renders decoded frames.
//
//   auto impl = JarvoSmartCameraFactory::cameraWithP2PType(2, config, self);
//   impl->connect();   // blocks; on the camera object's queue
//
// Thread-safety: operations from the camera object's queue or the main
// thread; videoView() on the main thread. Events arrive on the main queue.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/camera/framework/JVCamera.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/factory/JarvoSmartCameraType.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"

class JarvoSmartDevice;

class JarvoSmartCameraPpcsImpl : public JarvoSmartCameraType,
                                 public JVCameraDelegate,
                                 public JarvoSmartDeviceDelegate,
                                 public std::enable_shared_from_this<JarvoSmartCameraPpcsImpl> {
public:
    static constexpr const char* kPasswordSeparator = "||";

    class Maker : public JarvoSmartCameraMaker {
    public:
        // Every camera session of the link ends and drops its sockets.
        void resetSocket() override;
        bool handleP2PType(const std::optional<std::int64_t>& type) const override;
        std::shared_ptr<JarvoSmartCameraType> createCameraWithConfig(const JarvoSmartCameraConfig& config,
            std::weak_ptr<JarvoSmartCameraDelegate> delegate) override;
    };
    // Registers the maker once (the camera object calls it before its first lookup).
    static void registerMaker();

    static std::shared_ptr<JarvoSmartCameraPpcsImpl> initWithConfig(const JarvoSmartCameraConfig& config);
    ~JarvoSmartCameraPpcsImpl() override;

    // The credential the link expects of a camera.
    static std::string credentialOf(const std::string& password, const std::string& localKey);
    // "initStr:p2pKey" when both are there, else "".
    static std::string serverStringOf(const Value& p2pConfig);
    // The pretty JSON of "ices", or "".
    static std::string p2pTokenWithConfig(const Value& p2pConfig);
    // The days a card's month answer names: n for each bit n set, 0 to 31,
    // ascending.
    static std::vector<int> recordDaysOfMask(std::uint32_t mask);

    void destory() override;
    void connect() override;
    void enterPlayback() override;
    void disConnect() override;
    double getCurViewWidth() const override { return m_viewWidth; }
    double getCurViewHeight() const override { return m_viewHeight; }
    void startPreview() override { startPreviewWithDefinition(4); }
    void startPreviewWithDefinition(unsigned definition) override;
    void stopPreview() override;
    std::shared_ptr<UIView> videoView() override;
    void enableMute_forPlayMode(bool mute, unsigned playMode) override;
    void startTalk() override;
    void stopTalk() override;
    void startRecord() override;
    void startRecordWithFilePath(const std::string& path) override;
    void stopRecord() override;
    // Into the app's album of the photo library; answered by an event.
    UIImagePtr snapShoot() override;
    std::optional<UIImagePtr> snapShootSavedAtPath_thumbnilPath(const std::string& path,
        const std::string& thumbnailPath, std::optional<NSError>* why = nullptr) override;
    void enableHD(bool hd) override;
    void getHD() override;
    void queryRecordDaysWithYear_month(unsigned year, unsigned month) override;
    void queryRecordTimeSliceWithYear_month_day(unsigned year, unsigned month, unsigned day) override;
    void startPlayback_startTime_stopTime(std::int64_t play, std::int64_t start, std::int64_t stop) override;
    void pausePlayback() override;
    void resumePlayback() override;
    void stopPlayback() override;
    std::shared_ptr<JarvoSmartCameraDelegate> delegate() const override { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JarvoSmartCameraDelegate> delegate) override { m_delegate = std::move(delegate); }
    bool isRecvFrame() const override { return m_isRecvFrame; }
    void setIsRecvFrame(bool isRecvFrame) override { m_isRecvFrame = isRecvFrame; }
    bool autoRender() const override { return m_autoRender; }
    void setAutoRender(bool autoRender) override { m_autoRender = autoRender; }
    void setOutLineEnable(bool on) override;
    int enableAudioProcess(bool enable) override;
    int sendAudioDataWithPCM_length_sampleRate(const std::uint8_t* pcm, int length, int sampleRate) override;
    void setDefinition(unsigned definition, std::function<void()> success,
        std::function<void(const NSError&)> failure) override;
    bool respondsToSetDefinition() const override { return true; }
    void getDefinition(std::function<void(unsigned definition)> success, std::function<void(const NSError&)> failure) override;
    bool respondsToGetDefinition() const override { return true; }

    const std::shared_ptr<JVCamera>& camera() const { return m_camera; }
    std::int64_t p2pType() const { return m_p2pType; }
    const std::string& recordVideoPath() const { return m_recordVideoPath; }
    bool isPreviewOn() const { return m_camera && m_camera->isLiving(); }
    bool isTalkOn() const { return m_camera && m_camera->isTalking(); }
    bool isRecordOn() const { return m_camera && m_camera->isRecording(); }
    // Playing back and not paused.
    bool isPlaybackOn() const { return m_camera && m_camera->isPlaybacking() && !m_isPaused; }
    // Set by a pause the card took, cleared by a start, a resume or the end.
    bool isPlaybackPaused() const { return m_isPaused; }
    void setPaused(bool paused) { m_isPaused = paused; }

    // JVCameraDelegate (framework threads).
    void device_didVideoFrameRecvedWithSampleBuffer(JVCamera& camera, const SampleBufferRef& sample,
        const tagJarvoVideoFrameInfo* info) override;
    void device_didSessionStatusChangedWithStatus(JVCamera& camera, int status) override;
    void device_didAudioRecordDataReceiveWithPCM(JVCamera& camera, const std::uint8_t* pcm, int length,
        int sampleRate) override;
    // JarvoSmartDeviceDelegate: protocol-302 messages of the camera.
    void device_didReceiveCustomMessage(JarvoSmartDevice& device, const JarvoSmartMQTTMessageModel& message) override;

private:
    explicit JarvoSmartCameraPpcsImpl(const JarvoSmartCameraConfig& config);
    void setUp(const JarvoSmartCameraConfig& config);
    // Runs `event` on the main queue with the delegate, while this lives.
    void onMain(std::function<void(JarvoSmartCameraDelegate&, JarvoSmartCameraType&)> event);
    void dispatchError(JarvoSmartCameraErrorStep step, std::int64_t code);
    // Event "error" {"function", "errCode"[, "ext"]} after each answer of the
    // framework, 0 when it succeeded: the log counts successes as well.
    void throwErrorEventWithFunction_errCode_userInfo(const std::string& function, int code,
        const Value& extra = Value());
    std::shared_ptr<JarvoSmartEAGLView> renderer() const;
    // Pauses and empties the renderer on the main queue, unless a playback
    // or live picture has started since.
    void clearStoppedPlaybackOnMain();

    std::atomic<bool> m_isPaused { false };
    std::atomic<bool> m_isConnecting { false };
    std::atomic<double> m_viewWidth { 0 }, m_viewHeight { 0 };
    std::atomic<bool> m_isRecvFrame { false };
    std::atomic<bool> m_autoRender { true };
    std::atomic<bool> m_isGetFirstFrame { false };
    // A live picture asked for and not stopped since, answered or not: a
    // stop while its answer is on its way still reaches the camera.
    std::atomic<bool> m_previewAsked { false };
    // Which playback start is the current one.
    std::atomic<std::uint64_t> m_playbackGeneration { 0 };
    // Stopped by the user, the card's frames still on their way are not
    // drawn: a snapshot would save a picture the stopped page no longer shows.
    std::atomic<bool> m_playbackStopped { false };
    std::atomic<bool> m_muted { true };
    std::weak_ptr<JarvoSmartCameraDelegate> m_delegate;
    std::shared_ptr<JVCamera> m_camera;
    mutable std::mutex m_lock;
    std::shared_ptr<JarvoSmartEAGLView> m_videoPlayView;
    std::string m_resolution;
    std::string m_recordVideoPath;
    std::int64_t m_p2pType { 0 };
    std::string m_serverString;
    std::string m_devId;
    std::string m_traceId;
    std::shared_ptr<JarvoSmartDevice> m_device; // main thread only
};

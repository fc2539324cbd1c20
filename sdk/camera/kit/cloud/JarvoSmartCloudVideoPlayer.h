#pragma once
// JarvoSmartCloudVideoPlayer: plays a camera's cloud recordings (ranges,
// with the authority and key the cloud manager obtains) and single message
// clips, over one framework camera (JVCamera's cloud playback). It renders
// into its own view while auto-play is on, hands every decoded frame to its
// delegate, records to MP4, takes snapshots and mutes.
//
//   auto player = JarvoSmartCloudVideoPlayer::initWithDeviceId(devId);
//   player->setDelegate(self);
//   std::string buckets = player->configCloudDataTagsV2(prefixReplyJson);
//   player->playCloudDataWithStartTime(start, end, false, authJson, key, onResponse, onFinish);
//
// IMPORTANT: thread-safety. Operations run on the caller's thread. Frames
// reach the delegate on the framework's thread; audio information is moved
// to the main queue. The playback and mute blocks run on framework threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/camera/framework/JVCamera.h"
#include "sdk/camera/framework/JVCameraDelegate.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/factory/JarvoSmartCameraType.h"

struct JarvoSmartAudioFrameInfo {
    std::int32_t sampleRate { 0 };
    std::int32_t channels { 0 };
    std::int32_t bitsPerSample { 0 };
    std::int32_t samples { 0 };
    std::uint64_t timeSeconds { 0 };
    std::uint64_t timeMs { 0 };
    std::uint64_t packetNumber { 0 };
};

class JarvoSmartCloudVideoPlayer;

class JarvoSmartCloudVideoPlayerDelegate {
public:
    virtual ~JarvoSmartCloudVideoPlayerDelegate() = default;
    virtual void cloudVideoPlayer_didReceivedFrame_videoFrameInfo(JarvoSmartCloudVideoPlayer& player,
        const SampleBufferRef& frame, const JarvoSmartVideoFrameInfo& info) = 0;
    virtual void cloudVideoPlayer_didReceivedAudioFrameInfo(JarvoSmartCloudVideoPlayer& player,
        const JarvoSmartAudioFrameInfo& info) = 0;
};

class JarvoSmartCloudVideoPlayer : public JVCameraDelegate,
                                   public std::enable_shared_from_this<JarvoSmartCloudVideoPlayer> {
public:
    using Block = std::function<void(int code)>;

    static std::shared_ptr<JarvoSmartCloudVideoPlayer> initWithDeviceId(const std::string& devId);
    ~JarvoSmartCloudVideoPlayer() override;

    const std::string& devId() const { return m_devId; }
    void setDelegate(std::weak_ptr<JarvoSmartCloudVideoPlayerDelegate> delegate);
    bool isAutoPlay() const { return m_autoPlay; }
    // The event flag of the last play the framework was handed.
    bool isEventPlay() const;
    void setAutoPlay(bool value) { m_autoPlay = value; }

    void destroy();
    int configCloudDataTags(const std::string& tags);
    std::string configCloudDataTagsV2(const std::string& tags);
    void playCloudDataWithStartTime(std::int64_t start, std::int64_t end, bool isEvent, const std::string& authParams,
        const std::string& encryptKey, Block onResponse, Block onFinish);
    int pausePlayCloudVideo();
    int resumePlayCloudVideo();
    int stopPlayCloudVideo();
    int playVideoMessageWithUrl(const std::string& url, std::int32_t startTime, const std::string& encryptKey,
        Block onResponse, Block onFinish);
    int pausePlayVideoMessage();
    int resumePlayVideoMessage();
    int stopPlayVideoMessage();
    int playAudioMessageWithUrl(const std::string& url, std::int32_t startTime, const std::string& encryptKey,
        Block onResponse, Block onFinish);
    int pausePlayAudioMessage();
    int resumePlayAudioMessage();
    int stopPlayAudioMessage();

    std::shared_ptr<JarvoSmartEAGLView> videoView();
    void enableMute(bool mute, std::function<void()> success, std::function<void(const NSError&)> failure);
    bool isMuted() const;
    // Into the record cache; stopRecord then saves it to the app's album of
    // the photo library.
    void startRecord();
    // Into `path`; nothing is remembered or saved.
    void startRecordAtPath(const std::string& path);
    // 0 when saved (or, after startRecordAtPath, when written); -10 when the photo library refused it.
    int stopRecord();
    // The view's picture, saved to the photo library; nothing before a
    // frame or when the library refuses it.
    UIImagePtr snapShoot();
    // PNG at `path`, and a small JPEG at `thumbnailPath` when given;
    // nothing, and no file left, when either cannot be written.
    UIImagePtr snapShootAtPath_thumbnilPath(const std::string& path, const std::string& thumbnailPath);

    void device_didVideoFrameRecvedWithSampleBuffer(JVCamera& camera, const SampleBufferRef& sample,
        const tagJarvoVideoFrameInfo* info) override;
    void device_didAudioPlayWithAudioInfo(JVCamera& camera, const tagJarvoAudioFrameInfo& info) override;

    static constexpr int kSaveFailed = -10;

private:
    explicit JarvoSmartCloudVideoPlayer(std::string devId);
    std::shared_ptr<JVCamera> camera() const;
    std::shared_ptr<JarvoSmartCloudVideoPlayerDelegate> delegate() const;

    std::atomic<bool> m_autoPlay { true };
    std::string m_devId;
    mutable std::mutex m_lock;
    std::weak_ptr<JarvoSmartCloudVideoPlayerDelegate> m_delegate;
    std::shared_ptr<JarvoSmartEAGLView> m_videoRenderView;
    std::shared_ptr<JVCamera> m_camera;
    std::string m_recordVideoPath;
    bool m_counted { false };
};

#pragma once
// JarvoSmartCloudManager: one per camera and page; answers what a
// recordings page asks of the cloud in the order it asks: the plan's
// state, the days with recordings, a day's periods and events, then plays
// a range through its cloud video player with the authority and key the
// cloud gave. The road is time line -> prefixes -> authority -> play: a
// play without a read authority is refused (code -7) and never reaches the
// player.
//
//   auto manager = JarvoSmartCloudManager::initWithDeviceId(devId);
//   manager->loadCloudData([=](JarvoSmartCameraCloudState state) {
//       manager->timeLineWithCloudDay(&manager->cloudDays()->back(), [=](auto pieces) {
//           manager->playCloudVideoWithStartTime(pieces[0].startTime, pieces[0].endTime, false, onResponse, onFinished);
//       }, onError);
//   });
//
// IMPORTANT: thread-safety. Used from the main queue, which alone owns the
// days, the authority and the key; every completion runs there once,
// except the message-clip blocks and delegate frames, which come on the
// player's thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudModels.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudService.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudVideoPlayer.h"

// 0 no plan, 1 running without days, 2 running with days, 3 expired
// without days, 4 expired with days, 5 the check failed.
using JarvoSmartCameraCloudState = std::int32_t;

inline constexpr const char* JarvoSmartCameraCloudErrorDomain = "JarvoSmartCameraCloudErrorDomain";

class JarvoSmartCloudManager;

class JarvoSmartCloudManagerDelegate {
public:
    virtual ~JarvoSmartCloudManagerDelegate() = default;
    virtual void cloudManager_didReceivedFrame_videoFrameInfo(JarvoSmartCloudManager&, const SampleBufferRef&,
        const JarvoSmartVideoFrameInfo&)
    {
    }
    virtual void cloudManager_didReceivedAudioFrameInfo(JarvoSmartCloudManager&, const JarvoSmartAudioFrameInfo&) { }
};

class JarvoSmartCloudManager : public JarvoSmartCloudVideoPlayerDelegate,
                               public std::enable_shared_from_this<JarvoSmartCloudManager> {
public:
    using Block = std::function<void(int code)>;
    using Failure = std::function<void(const NSError&)>;
    static constexpr int kNoAuthority = -7;

    // nullptr for an empty id.
    static std::shared_ptr<JarvoSmartCloudManager> initWithDeviceId(const std::string& devId);
    ~JarvoSmartCloudManager() override;

    const std::string& devId() const { return m_devId; }
    const std::optional<std::vector<JarvoSmartCloudDayModel>>& cloudDays() const { return m_cloudDays; }
    void setDelegate(std::weak_ptr<JarvoSmartCloudManagerDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::string& encryptKey() const { return m_encryptKey; }
    void setEncryptKey(std::string key) { m_encryptKey = std::move(key); }
    const std::string& authJson() const { return m_authJson; }
    void setAuthJson(std::string json) { m_authJson = std::move(json); }
    std::shared_ptr<JarvoSmartCloudService> cloudService();
    const std::shared_ptr<JarvoSmartCloudVideoPlayer>& videoPlayer() const { return m_videoPlayer; }

    void requestCloudState(std::function<void(JarvoSmartCameraCloudState)> completion);
    void loadCloudData(std::function<void(JarvoSmartCameraCloudState)> completion);
    // nullopt on failure; the days stay as they were.
    void reLoadCloudDays(std::function<void(std::optional<std::vector<JarvoSmartCloudDayModel>>)> completion);
    void timeLineWithCloudDay(const JarvoSmartCloudDayModel* day,
        std::function<void(std::vector<JarvoSmartCloudTimePieceModel>)> success, Failure failure);
    void timeEventsWithCloudDay(const JarvoSmartCloudDayModel* day, std::int32_t offset, std::int32_t limit,
        std::function<void(std::vector<JarvoSmartCloudTimeEventModel>)> success, Failure failure);

    // Reads the authority and the key: on the main queue.
    void playCloudVideoWithStartTime(std::int64_t start, std::int64_t end, bool isEvent, Block onResponse,
        Block onFinished);
    // The same with the authority and key the caller took on the main
    // queue; reads nothing the main queue writes, so any queue may call it.
    void playCloudVideoWithStartTime_authJson_encryptKey(std::int64_t start, std::int64_t end, bool isEvent,
        const std::string& authJson, const std::string& encryptKey, Block onResponse, Block onFinished);
    int pausePlayCloudVideo() { return m_videoPlayer->pausePlayCloudVideo(); }
    int resumePlayCloudVideo() { return m_videoPlayer->resumePlayCloudVideo(); }
    int stopPlayCloudVideo() { return m_videoPlayer->stopPlayCloudVideo(); }
    int playVideoMessageWithUrl(const std::string& url, std::int32_t startTime, const std::string& key,
        Block onResponse, Block onFinish)
    {
        return m_videoPlayer->playVideoMessageWithUrl(url, startTime, key, std::move(onResponse), std::move(onFinish));
    }
    int playAudioMessageWithUrl(const std::string& url, std::int32_t startTime, const std::string& key,
        Block onResponse, Block onFinish)
    {
        return m_videoPlayer->playAudioMessageWithUrl(url, startTime, key, std::move(onResponse), std::move(onFinish));
    }
    int pausePlayVideoMessage() { return m_videoPlayer->pausePlayVideoMessage(); }
    int resumePlayVideoMessage() { return m_videoPlayer->resumePlayVideoMessage(); }
    int stopPlayVideoMessage() { return m_videoPlayer->stopPlayVideoMessage(); }
    int pausePlayAudioMessage() { return m_videoPlayer->pausePlayAudioMessage(); }
    int resumePlayAudioMessage() { return m_videoPlayer->resumePlayAudioMessage(); }
    int stopPlayAudioMessage() { return m_videoPlayer->stopPlayAudioMessage(); }
    std::shared_ptr<JarvoSmartEAGLView> videoView() { return m_videoPlayer->videoView(); }
    void enableMute(bool mute, std::function<void()> success, Failure failure)
    {
        m_videoPlayer->enableMute(mute, std::move(success), std::move(failure));
    }
    bool isMuted() const { return m_videoPlayer->isMuted(); }
    void startRecord() { m_videoPlayer->startRecord(); }
    void startRecordAtPath(const std::string& path) { m_videoPlayer->startRecordAtPath(path); }
    int stopRecord() { return m_videoPlayer->stopRecord(); }
    UIImagePtr snapShoot() { return m_videoPlayer->snapShoot(); }
    UIImagePtr snapShootAtPath_thumbnilPath(const std::string& path, const std::string& thumb)
    {
        return m_videoPlayer->snapShootAtPath_thumbnilPath(path, thumb);
    }
    bool autoRender() const { return m_videoPlayer->isAutoPlay(); }
    void setAutoRender(bool value) { m_videoPlayer->setAutoPlay(value); }
    int configCloudDataTags(const std::string& tags) { return m_videoPlayer->configCloudDataTags(tags); }
    std::string configCloudDataTagsV2(const std::string& tags) { return m_videoPlayer->configCloudDataTagsV2(tags); }
    void destroy() { m_cloudDays.reset(); }

    void cloudVideoPlayer_didReceivedFrame_videoFrameInfo(JarvoSmartCloudVideoPlayer&, const SampleBufferRef& frame,
        const JarvoSmartVideoFrameInfo& info) override;
    void cloudVideoPlayer_didReceivedAudioFrameInfo(JarvoSmartCloudVideoPlayer&, const JarvoSmartAudioFrameInfo& info) override;

    // The state a served status text and the day count make.
    static JarvoSmartCameraCloudState stateOf(const std::string& servedStatus);
    static JarvoSmartCameraCloudState raised(JarvoSmartCameraCloudState state, bool hasDays);

private:
    // The event pictures of the camera load with this authority from now on.
    void useAuthorityForPictures(const Value& authority);
    explicit JarvoSmartCloudManager(std::string devId);

    std::string m_devId;
    std::optional<std::vector<JarvoSmartCloudDayModel>> m_cloudDays;
    std::weak_ptr<JarvoSmartCloudManagerDelegate> m_delegate;
    std::string m_encryptKey;
    std::string m_authJson;
    std::shared_ptr<JarvoSmartCloudService> m_cloudService;
    std::shared_ptr<JarvoSmartCloudVideoPlayer> m_videoPlayer;
};

#pragma once
// JVCamera: one connection to a camera over the camera link. connect
// returns when the session is up or has failed (at most 10 s on the
// platform clock); every other call answers through its block, exactly once,
// on the connection's framework thread, with 0 for success or a code below
// 0 (JVLinkCode). Decoded pictures, sound and the session's end go to the
// delegate on that thread too.
//
//   auto camera = JVCamera::initWithDID(p2pId, productId);
//   camera->setDelegate(self);
//   camera->setPassword(credential);
//   if (camera->connectWithUserName("admin", credential, token, traceId) < 0) { ... }
//   camera->startPreviewWithClarityMode(4, [](int code) { ... });
//
// IMPORTANT: thread-safety. Calls are safe from any thread except the
// framework thread itself (connect from there would wait on itself and
// answers kFailed). Blocks and delegate calls run on the framework thread;
// the delegate is held weakly.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "sdk/camera/framework/JVCameraDelegate.h"
#include "sdk/camera/framework/JVCloudClip.h"
#include "sdk/camera/framework/link/JVLinkPacket.h"
#include "sdk/camera/framework/link/JVLinkReassembler.h"
#include "sdk/camera/framework/JVTalkResampler.h"

class JVLinkClient;
class JVCloudPlayback;
class H264Decoder;
class MP4Writer;
class OpusPacketDecoder;
class OpusPacketEncoder;
class AudioPlayback;
class JVAudioSource;

class JVCamera : public std::enable_shared_from_this<JVCamera> {
public:
    using Response = std::function<void(int code)>;
    struct RecordFragment {
        std::int32_t startTime { 0 };
        std::int32_t endTime { 0 };
    };
    // Sound of the link: Opus, 16 kHz mono, 20 ms packets.
    static constexpr int kAudioRate = 16000;

    static std::shared_ptr<JVCamera> initWithDID(const std::string& did, const std::string& productId);
    // A channel of a base station: the link names it "<stationDid>#<nodeId>".
    static std::shared_ptr<JVCamera> initWithSubdeviceNodeId(const std::string& nodeId, const std::string& stationDid,
        const std::string& productId);
    ~JVCamera();

    const std::string& did() const { return m_did; }
    const std::string& productId() const { return m_productId; }
    std::string username() const;
    void setUsername(const std::string& value);
    std::string password() const;
    void setPassword(const std::string& value);
    std::string p2pToken() const;
    void setP2pToken(const std::string& value);
    // A camera that learns its candidates over MQTT (P2P type 4). Only such
    // a camera sends an offer; one without candidates otherwise asks the
    // rendezvous server, whichever modules other cameras have brought up.
    void setUsesMqttSignalling(bool value) { m_mqttSignalling = value; }
    bool usesMqttSignalling() const { return m_mqttSignalling; }
    void setDelegate(std::weak_ptr<JVCameraDelegate> delegate);

    int connectWithUserName(const std::string& user, const std::string& password, const std::string& token,
        const std::string& traceId);
    int connectWithUserNameServerString(const std::string& user, const std::string& password,
        const std::string& serverString, const std::string& traceId);
    void disconnect();

    void startPreviewWithClarityMode(int clarity, Response response);
    void stopPreview(std::function<void()> response);
    void setMute(bool mute, Response response);
    void startAudioTalk(Response response);
    void stopAudioTalk();
    // Response: (clarity, code).
    void setVideoClarity(int clarity, std::function<void(int clarity, int code)> response);
    // Response: (clarity, reserved, code).
    void getVideoClarity(std::function<void(int clarity, int reserved, int code)> response);

    // Seconds since 1970; finish gets the camera's status (0: played to the end).
    void startPlayBackWithStartTime(std::int64_t start, std::int64_t stop, std::int64_t play, Response response,
        std::function<void(int status)> finish);
    void pausePlayBackWithResponse(Response response);
    void resumePlayBackWithResponse(Response response);
    void stopPlayBackWithResponse(std::function<void()> response);
    // "yyyyMM": bit n of the mask = day n has recordings.
    void getSDRecordDaysWithMonth(const std::string& month, std::function<void(std::uint32_t mask, int code)> response);
    // "yyyyMMdd".
    void getSDRecordFragmentsWithDay(const std::string& day,
        std::function<void(const std::vector<RecordFragment>& fragments, int code)> response);

    // Records the stream (from a key frame it asks for) into folder/fileName
    // as MP4 with the camera's sound; 0 when it started.
    int startRecordWithFolderPath(const std::string& folder, const std::string& fileName);
    // 0 when the file is whole.
    int stopRecord();
    // 16-bit mono PCM at any `sampleRate` above 0, brought to the link's
    // rate; sent while talking.
    int sendAudioDataWithPCM(const std::uint8_t* pcm, int length, int sampleRate);
    int enableIVA(bool enable);
    int enableAudioProcess(bool enable);

    bool mute() const { return m_mute; }
    void setMuteFlag(bool mute) { m_mute = mute; }
    bool isLiving() const { return m_living; }
    bool isTalking() const { return m_talking; }
    bool isPlaybacking() const { return m_playbacking; }
    void setIsPlaybacking(bool value) { m_playbacking = value; }
    bool isRecording() const { return m_recording; }
    // The session is up and the transport is TCP (for tests and logs).
    bool usesTcp() const;

    // Cloud-storage playback (JVCloudPlayback): the storage's prefix reply
    // configures the objects; the V2 form answers the buckets to ask a read
    // authority for ("" when the reply names no object). Pictures go to the
    // delegate as recorded frames, with the recording and mute of the live
    // stream. A message's sound clip plays on the same road: its packets
    // go to the speaker (unless muted) and, as audio frame infos, to the
    // delegate.
    int configCloudDataTags(const std::string& tags);
    std::string configCloudDataTagsV2(const std::string& tags);
    void playCloudDataWithStartTime(std::int64_t start, std::int64_t end, bool isEvent, const std::string& authParams,
        const std::string& encryptKey, Response response, std::function<void(int status)> finish);
    void playVideoMessageWithUrl(const std::string& url, std::int64_t startTime, const std::string& encryptKey,
        Response response, std::function<void(int status)> finish);
    void startPlayAudioMessageWithUrl(const std::string& url, std::int64_t startTime, const std::string& encryptKey,
        Response response, std::function<void(int status)> finish);
    int pausePlayCloudData();
    int resumePlayCloudData();
    int stopPlayCloudData();
    bool isCloudPlaying() const;
    // A cloud play begun and not ended, paused or not.
    bool hasCloudPlay() const;
    // Whether the last range asked for was an event's (its clip) rather
    // than a stretch of the time line.
    bool isCloudEventPlay() const { return m_cloudEventPlay; }

private:
    std::shared_ptr<JVCloudPlayback> cloudPlayback();
    void onCloudVideo(const JVCloudClip::Unit& unit, bool show);
    void onCloudAudio(const JVCloudClip::Unit& unit, bool show);
    JVCamera(std::string did, std::string productId);
    int connect(const std::string& token, const std::string& serverString, bool serverForm);
    // Runs `connectNow` inside the connection's full-link trace `traceId`.
    int tracedConnect(const std::string& traceId, const std::function<int()>& connectNow);
    void request(Value message, std::function<void(int code, const Value& answer)> done);
    void onVideo(JVLinkReassembler::Frame&& frame);
    void onAudio(const JVLinkAudioPacket& packet);
    // Decodes one sound packet and plays it unless muted; nothing when it
    // does not decode.
    std::optional<std::vector<int16_t>> decodeAndPlay(const std::uint8_t* data, std::size_t size);
    // The decoded packet and its info, to the delegate.
    void tellAudio(const std::vector<int16_t>& pcm, const tagJarvoAudioFrameInfo& info);
    tagJarvoAudioFrameInfo audioInfo(std::size_t samples, std::uint64_t timeMs, bool playback);
    void onEvent(const Value& event);
    void onLost(int code);
    void startMicrophone();
    void stopMicrophone();
    void sendTalkPcm(const std::int16_t* samples, std::size_t count);
    std::shared_ptr<JVCameraDelegate> delegate() const;

    std::string m_did;
    std::string m_productId;
    std::string m_cameraId;
    std::shared_ptr<DispatchQueue> m_queue;
    mutable std::mutex m_lock;
    std::string m_username { "admin" };
    std::string m_password;
    std::string m_token;
    std::atomic<bool> m_mqttSignalling { false };
    std::weak_ptr<JVCameraDelegate> m_delegate;
    std::shared_ptr<JVLinkClient> m_client; // framework thread only, after connect
    std::string m_offerSession;
    std::atomic<bool> m_mute { false };
    std::atomic<bool> m_living { false };
    std::atomic<bool> m_talking { false };
    // Counts talk starts and stops asked: a start's answer after a later
    // stop opens no microphone.
    std::atomic<std::uint64_t> m_talkAsks { 0 };
    std::atomic<bool> m_playbacking { false };
    std::atomic<bool> m_recording { false };
    std::atomic<bool> m_usesTcp { false };
    // Framework thread only.
    std::unique_ptr<H264Decoder> m_decoder;
    // The size the cloud decoder allows: the header of the clip it decodes.
    std::pair<int, int> m_cloudDecoderSize;
    std::unique_ptr<OpusPacketDecoder> m_audioDecoder;
    std::unique_ptr<OpusPacketEncoder> m_talkEncoder;
    std::shared_ptr<AudioPlayback> m_speaker;
    std::shared_ptr<JVAudioSource> m_microphone;
    std::vector<std::int16_t> m_talkPending;
    // On m_queue.
    JVTalkResampler m_talkResampler { kAudioRate };
    // Talk packets are stamped by their samples from the session's first
    // batch on: a microphone's samples are evenly spaced however late this
    // thread gets to them.
    std::optional<double> m_talkStart;
    std::uint64_t m_talkSamplesStamped { 0 };
    unsigned m_talkSessionStamped { 0 };
    std::atomic<unsigned> m_talkSession { 0 };
    std::unique_ptr<MP4Writer> m_writer;
    std::int64_t m_lastFrameMs { 0 };
    std::uint64_t m_audioPackets { 0 };
    std::function<void(int)> m_playbackFinish;
    std::shared_ptr<JVCloudPlayback> m_cloudPlayback; // under m_lock
    std::uint32_t m_cloudFrames { 0 };
    std::atomic<bool> m_cloudEventPlay { false };
    // The cloud's pictures since their last key frame: a recording started
    // mid-way begins with them, not at the next key frame seconds later.
    struct CloudPicture {
        Bytes data;
        std::int64_t timeMs;
    };
    std::vector<CloudPicture> m_cloudSinceKey;
};

#pragma once
// JVCameraDelegate: what a camera connection tells its owner, on the
// connection's framework thread. The frame information records travel with
// each picture and sound.

#include <cstdint>

#include "platform/media/PixelBuffer.h"

class JVCamera;

// Video: [0] codec (1 = H.264), [1] width, [2] height, [3] 1 for a key
// frame, [4] 1 for a recorded (playback) frame; `data`/`length` the access
// unit it was decoded from; [0] of the 64-bit values is the frame's time in
// seconds since 1970, [1] the same in milliseconds, [2] the frame number.
struct tagJarvoVideoFrameInfo {
    std::int32_t codec { 1 };
    std::int32_t width { 0 };
    std::int32_t height { 0 };
    std::int32_t keyFrame { 0 };
    std::int32_t playback { 0 };
    const std::uint8_t* data { nullptr };
    std::int32_t length { 0 };
    std::uint64_t timeSeconds { 0 };
    std::uint64_t timeMs { 0 };
    std::uint64_t frameNumber { 0 };
};

// Sound: rate, channels, bits per sample, samples per channel; time in
// seconds and milliseconds since 1970 and the packet count; whether it
// belongs to a playback.
struct tagJarvoAudioFrameInfo {
    std::int32_t sampleRate { 0 };
    std::int32_t channels { 0 };
    std::int32_t bitsPerSample { 16 };
    std::int32_t samples { 0 };
    std::uint64_t timeSeconds { 0 };
    std::uint64_t timeMs { 0 };
    std::uint64_t packetNumber { 0 };
    bool playback { false };
};

class JVCameraDelegate {
public:
    virtual ~JVCameraDelegate() = default;
    virtual void device_didVideoFrameRecvedWithSampleBuffer(JVCamera& camera, const SampleBufferRef& sample,
        const tagJarvoVideoFrameInfo* info)
    {
        (void)camera, (void)sample, (void)info;
    }
    virtual void device_didAudioPlayWithAudioInfo(JVCamera& camera, const tagJarvoAudioFrameInfo& info)
    {
        (void)camera, (void)info;
    }
    // Non-zero: the session is lost.
    virtual void device_didSessionStatusChangedWithStatus(JVCamera& camera, int status) { (void)camera, (void)status; }
    // The phone's microphone while talking, 16-bit PCM.
    virtual void device_didAudioRecordDataReceiveWithPCM(JVCamera& camera, const std::uint8_t* pcm, int length,
        int sampleRate)
    {
        (void)camera, (void)pcm, (void)length, (void)sampleRate;
    }
    // The camera's sound as decoded, 16-bit PCM.
    virtual void device_didAudioDataRecvedWithPCM(JVCamera& camera, const std::uint8_t* pcm, int length,
        const tagJarvoAudioFrameInfo& info)
    {
        (void)camera, (void)pcm, (void)length, (void)info;
    }
};

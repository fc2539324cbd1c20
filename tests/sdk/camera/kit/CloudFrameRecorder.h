#pragma once
// Records what a cloud manager's player shows: each frame's stamped time
// and the time its picture's time-code band reads (0 when unreadable),
// and each sound packet's clip length and position. Frames come on the
// framework's thread, sound on the main queue.

#include <mutex>
#include <vector>

#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"
#include "tests/sdk/camera/TimeCodeBand.h"

class CloudFrameRecorder : public JarvoSmartCloudManagerDelegate {
public:
    struct Frame {
        std::uint64_t infoMs;
        std::uint64_t bandMs;
    };
    void cloudManager_didReceivedFrame_videoFrameInfo(JarvoSmartCloudManager&, const SampleBufferRef& frame,
        const JarvoSmartVideoFrameInfo& info) override
    {
        std::optional<TimeCode> code;
        if (frame && frame->imageBuffer())
            code = readTimeCode(*frame->imageBuffer());
        std::lock_guard guard(m_lock);
        m_seen.push_back({ info.timeMs, code ? code->timeMs : 0 });
    }
    struct Sound {
        std::uint64_t lengthMs;
        std::uint64_t positionMs;
        std::int32_t samples;
    };
    void cloudManager_didReceivedAudioFrameInfo(JarvoSmartCloudManager&, const JarvoSmartAudioFrameInfo& info) override
    {
        std::lock_guard guard(m_lock);
        m_sounds.push_back({ info.timeMs, info.packetNumber, info.samples });
    }
    std::vector<Sound> sounds()
    {
        std::lock_guard guard(m_lock);
        return m_sounds;
    }
    std::vector<Frame> all()
    {
        std::lock_guard guard(m_lock);
        return m_seen;
    }

private:
    std::mutex m_lock;
    std::vector<Frame> m_seen;
    std::vector<Sound> m_sounds;
};

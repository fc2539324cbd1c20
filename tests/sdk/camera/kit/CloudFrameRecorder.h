#pragma once
// Records what a cloud manager's player shows: each frame's stamped time
// and the time its picture's time-code band reads (0 when unreadable).
// Frames come on the framework's thread.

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
    std::vector<Frame> all()
    {
        std::lock_guard guard(m_lock);
        return m_seen;
    }

private:
    std::mutex m_lock;
    std::vector<Frame> m_seen;
};

#pragma once
// What a cloud presenter passes on: each frame's stamp and the instant its
// time-code band shows (0 when unreadable). Frames come on the player's
// thread, which reads the presenter's delegate as it plays: a test sets it
// once before the first play, as the pages do, and starts over with
// clear() rather than with a new delegate.

#include <mutex>
#include <vector>

#include "features/camera/cloud/presenter/JVCameraCloudPresenter.h"
#include "tests/sdk/camera/TimeCodeBand.h"

class CloudPresenterFrames : public JVCameraCloudPresenterDelegate {
public:
    struct Frame {
        std::uint64_t infoMs;
        std::uint64_t bandMs;
    };
    void camera_didReceiveVideoFrame_frameInfo(JarvoSmartCloudManager&, const SampleBufferRef& frame,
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
    std::size_t count()
    {
        std::lock_guard guard(m_lock);
        return m_seen.size();
    }
    // Forgets what came so far; what comes next is counted anew.
    void clear()
    {
        std::lock_guard guard(m_lock);
        m_seen.clear();
    }
    // The first frame whose band could be read.
    std::optional<Frame> firstReadable()
    {
        std::lock_guard guard(m_lock);
        for (const auto& f : m_seen)
            if (f.bandMs)
                return f;
        return std::nullopt;
    }

    // The last frame whose band could be read.
    std::optional<Frame> lastReadable()
    {
        std::lock_guard guard(m_lock);
        for (auto f = m_seen.rbegin(); f != m_seen.rend(); ++f)
            if (f->bandMs)
                return *f;
        return std::nullopt;
    }

private:
    std::mutex m_lock;
    std::vector<Frame> m_seen;
};

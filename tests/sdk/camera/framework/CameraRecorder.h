#pragma once
// A JVCameraDelegate that keeps what the framework delivered, for tests
// that wait on it from the main thread.

#include <mutex>
#include <vector>

#include "sdk/camera/framework/JVCamera.h"
#include "tests/sdk/camera/TimeCodeBand.h"

class CameraRecorder : public JVCameraDelegate {
public:
    struct Frame {
        PixelBufferRef picture;
        tagJarvoVideoFrameInfo info;
        std::optional<TimeCode> code;
        bool onFrameworkThread { false };
    };

    void device_didVideoFrameRecvedWithSampleBuffer(JVCamera&, const SampleBufferRef& sample,
        const tagJarvoVideoFrameInfo* info) override
    {
        std::lock_guard lock(m_lock);
        Frame f { sample->imageBuffer(), *info, readTimeCode(*sample->imageBuffer()), !DispatchQueue::isMainThread() };
        f.info.data = nullptr;
        m_frames.push_back(std::move(f));
    }
    void device_didSessionStatusChangedWithStatus(JVCamera&, int status) override
    {
        std::lock_guard lock(m_lock);
        m_statuses.push_back(status);
    }
    void device_didAudioPlayWithAudioInfo(JVCamera&, const tagJarvoAudioFrameInfo& info) override
    {
        std::lock_guard lock(m_lock);
        m_audio.push_back(info);
    }

    std::vector<Frame> frames() const
    {
        std::lock_guard lock(m_lock);
        return m_frames;
    }
    std::size_t frameCount() const
    {
        std::lock_guard lock(m_lock);
        return m_frames.size();
    }
    std::vector<int> statuses() const
    {
        std::lock_guard lock(m_lock);
        return m_statuses;
    }
    std::vector<tagJarvoAudioFrameInfo> audio() const
    {
        std::lock_guard lock(m_lock);
        return m_audio;
    }
    void clear()
    {
        std::lock_guard lock(m_lock);
        m_frames.clear();
        m_audio.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<Frame> m_frames;
    std::vector<int> m_statuses;
    std::vector<tagJarvoAudioFrameInfo> m_audio;
};

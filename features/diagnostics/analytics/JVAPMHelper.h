#pragma once
// JVAPMHelper: the app's metrics for diagnostics: memory in use and free,
// CPU use, frames per second from a display link on the platform clock,
// disk space and the launch time, as short texts.
//
//   auto helper = JVAPMHelper::sharedHelper();
//   helper->setEnable(true);           // 1 s sampler and frame counter
//   helper->memoryUsage();             // "Used:12.3 MB, Free:1.0 MB"
//
// Created with one memory and CPU sample taken and the samplers off; fps
// reads 60 until measured.
//
// Thread-safety: the samplers run on the main queue; the readers may be
// called from any thread (the fields are atomic or behind one lock).

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/crash/JVProcessMetrics.h"

class NSTimer;
class CADisplayLink;

class JVAPMHelper : public std::enable_shared_from_this<JVAPMHelper> {
public:
    static std::shared_ptr<JVAPMHelper> sharedHelper();

    void setEnable(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void startMonitoring() { setEnable(true); }
    void stopMonitoring() { setEnable(false); }

    std::string memoryUsage() const;
    std::string cpuUsage() const;
    std::string fps() const;
    std::string disk() const;
    double cpu() const { return m_cpu; }
    float fpsValue() const { return m_fps; }

    // One memory and CPU sample now.
    void sample();
    // One displayed frame at `timestamp` (seconds, the platform clock).
    void frameTick(double timestamp);
    std::uint64_t framesSeen() const { return m_framesSeen; }

    // "12.3 MB" and the like, 1000-based as file sizes are counted.
    static std::string byteCount(std::uint64_t bytes);

    JVAPMHelper();
    ~JVAPMHelper();

private:
    std::atomic<bool> m_enabled { false };
    std::atomic<double> m_cpu { 0 };
    std::atomic<float> m_fps { 60 };
    std::atomic<std::uint64_t> m_used { 0 }, m_free { 0 };
    std::atomic<std::uint64_t> m_framesSeen { 0 };
    mutable std::mutex m_lock;
    std::map<int, JVProcessMetrics::ThreadTime> m_lastTimes;
    double m_lastSampleAt { 0 };
    double m_lastFrameAt { -1 };
    int m_frames { 0 };
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<CADisplayLink> m_link;
};

#pragma once
// CloudFaceIntakeQueue: camera pictures on their way to the face service,
// looked at one by one on a thread of the queue's own, so an upload never
// waits for the cascade. The queue is bounded: a picture offered while it
// is full is not looked at (the upload still counts; the faces in it are
// missed), so a camera sending fast cannot grow the cloud's memory.
//
//   CloudFaceIntakeQueue queue([&](const auto& job) { faces.intake(job.devId, job.time, job.picture); });
//   if (!queue.offer({ devId, time, jpeg })) log("busy: picture skipped");
//
// Thread-safety: every method from any thread; the handler runs on the
// queue's thread, one job at a time, in the order offered.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/foundation/Bytes.h"

class CloudFaceIntakeQueue {
public:
    struct Job {
        std::string devId;
        std::int64_t time { 0 };
        Bytes picture;
        // The home the camera was in when the picture came (0: none).
        std::int64_t homeId { 0 };
    };
    using Handler = std::function<void(const Job&)>;
    static constexpr std::size_t kCapacity = 8;

    explicit CloudFaceIntakeQueue(Handler handler, std::size_t capacity = kCapacity);
    ~CloudFaceIntakeQueue();
    CloudFaceIntakeQueue(const CloudFaceIntakeQueue&) = delete;
    CloudFaceIntakeQueue& operator=(const CloudFaceIntakeQueue&) = delete;

    // False when full or stopped: the job is dropped.
    bool offer(Job job);
    // Until every job offered has been handled, at most `seconds` (real
    // time: it waits for the queue's thread, not on a clock); false on time-out.
    bool waitIdle(double seconds);
    // Drops the jobs still waiting and ends the thread after the one it runs.
    void stop();

private:
    void run();

    Handler m_handler;
    const std::size_t m_capacity;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_running { false };
    bool m_busy { false };
    bool m_stopped { false };
    std::thread m_thread;
};

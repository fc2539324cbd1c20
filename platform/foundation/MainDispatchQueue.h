#pragma once
// Private to the dispatch implementation: the main queue and the state of the
// main run loop that drains it. Only the adopted main thread drains it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoopPassObserver.h"

class MainDispatchQueue final : public DispatchQueue {
public:
    static MainDispatchQueue& shared();
    static const std::shared_ptr<MainDispatchQueue>& sharedPointer();

    void async(Task task) override;
    void sync(Task task) override;
    bool isCurrent() const override { return isMainThread(); }
    const std::string& label() const override { return m_label; }

    static void adoptCurrentThread();
    static bool isMainThread();

    // The run loop; each does nothing off the main thread.
    void run();
    void stop();
    std::size_t runUntilIdle();
    std::size_t runUntilIdleWithin(double boundSeconds);
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);

    // Wakes runUntil() to look at its condition again: some other thread
    // finished a task.
    void noteProgress();

    static std::atomic<RunLoopPassObserver>& passObserver();

private:
    MainDispatchQueue() = default;
    friend struct MainDispatchQueueMaker;
    bool runOne();

    static std::atomic<std::thread::id> s_mainThread;

    std::string m_label { "main" };
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    bool m_stop { false };
    std::uint64_t m_progress { 0 };
    std::atomic<int> m_waiters { 0 };
};

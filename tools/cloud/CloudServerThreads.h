#pragma once
// CloudServerThreads: the HTTP server's task queue, with threads made as
// connections need them rather than all at start. The library's own pool
// starts one thread per core for every server, and a test's cloud (two
// servers) is started and stopped once per test; under a sanitizer each
// thread's start and end costs a millisecond or two. Here a connection gets
// an idle thread, or a new one while fewer than `most` exist; beyond that it
// waits for one, as in the library's pool.
//
//   server->new_task_queue = [] { return new CloudServerThreads(CPPHTTPLIB_THREAD_POOL_COUNT); };
//
// Thread-safety: enqueue() from any thread; shutdown() once, after which the
// queued tasks have run and every thread has ended.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

class CloudServerThreads : public httplib::TaskQueue {
public:
    // `whenFull` runs (on the caller of enqueue(), outside the lock) when a
    // task must wait for a thread.
    explicit CloudServerThreads(std::size_t most, std::function<void()> whenFull = {});
    ~CloudServerThreads() override;
    CloudServerThreads(const CloudServerThreads&) = delete;
    CloudServerThreads& operator=(const CloudServerThreads&) = delete;

    void enqueue(std::function<void()> task) override;
    void shutdown() override;

    // How many threads were made so far, and how many wait for a task.
    std::size_t threadsMade() const;
    std::size_t idleThreads() const;

private:
    void work();

    const std::size_t m_most;
    const std::function<void()> m_whenFull;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    std::size_t m_made { 0 };
    std::size_t m_idle { 0 };
    bool m_shutdown { false };
};

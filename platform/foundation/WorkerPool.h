#pragma once
// Private to the dispatch implementation: the fixed set of threads that runs
// the global queues and every serial queue. Priority only orders waiting
// tasks; all priorities share the threads.
//
// The pool lives for the whole process. Its threads are detached and the
// pool is never destroyed, so a task posted while static objects are torn
// down at exit finds a valid pool. main() stops it before it returns
// (DispatchQueue::stopWorkersBeforeExit): no new task starts, idle threads
// end and running tasks are waited for; a program that exits elsewhere is
// caught by an exit hook, which can only wait for the statics made before
// the pool.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/foundation/Dispatch.h"

class WorkerPool {
public:
    static WorkerPool& shared();

    void submit(DispatchQueue::Priority priority, Task task);
    std::size_t threadCount() const { return m_threadCount; }
    // True on the pool's own threads.
    static bool isWorkerThread();
    // True once the process has begun to exit: no task starts any more.
    bool isShutDown() const { return m_shutDownFlag.load(); }

    // Stops the pool and waits until every thread has ended or `timeout`
    // has passed, running `whileWaiting` between short waits; true when all
    // ended.
    bool shutDown(double timeoutSeconds, const std::function<void()>& whileWaiting = {});

private:
    WorkerPool();
    void work();

    std::mutex m_lock;
    std::condition_variable m_ready;
    std::condition_variable m_stopped;
    std::size_t m_liveThreads { 0 };
    std::array<std::deque<Task>, 4> m_tasks;
    std::size_t m_threadCount { 0 };
    bool m_shutDown { false };
    std::atomic<bool> m_shutDownFlag { false };
};

#pragma once
// JVTaskRunLoop: the run loop of one thread, for the task library.
//
// Other threads hand a thread work as performs: perform() queues a block
// that runs when that thread next runs its loop. run() serves performs until
// stop() is called or the loop has no source left (no port and no delayed
// perform pending), so a thread that wants to wait for performs adds a port
// first:
//
//   auto loop = JVTaskRunLoop::currentRunLoop();
//   loop->addPort(port);
//   while (!done)
//       loop->run();            // a perform calls loop->stop() when done
//   loop->removePort(port);
//
// The main thread's loop is the platform's main queue: its performs are
// main-queue tasks, its run() and stop() are NSRunLoop::run() and stop().
// A stop() that comes while the loop is not running ends the next run() at
// once.
//
// Thread-safety: perform(), performAfter() and stop() may be called from any
// thread; run(), addPort() and removePort() belong to the loop's thread.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/tasks/NSPort.h"
#include "platform/foundation/Dispatch.h"

class JVTaskRunLoop : public std::enable_shared_from_this<JVTaskRunLoop> {
public:
    explicit JVTaskRunLoop(bool isMain) : m_isMain(isMain) { }

    // The calling thread's loop.
    static std::shared_ptr<JVTaskRunLoop> currentRunLoop();

    bool isMain() const { return m_isMain; }

    void perform(Task task);
    // Performs after `seconds` on the platform clock; pending, it keeps the
    // loop running.
    void performAfter(TimeInterval seconds, Task task);

    void addPort(const std::shared_ptr<NSPort>& port);
    void removePort(const std::shared_ptr<NSPort>& port);

    // True when stop() ended it, false when no source was left.
    bool run();
    void stop();

    // Performs queued and not yet run.
    std::size_t pendingCount() const;

private:
    bool m_isMain;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Task> m_performs;
    std::vector<std::shared_ptr<NSPort>> m_ports;
    std::size_t m_delayedPending { 0 };
    bool m_stopRequested { false };
};

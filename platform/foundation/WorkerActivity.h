#pragma once
// How many tasks the global and serial queues hold or are running now, as
// PeerActivity says it of the peers: a test moves its manual clock only
// once the work in hand is done, so a time-out on the clock never overtakes
// a decode or a link's handling still under way on another thread. Work
// that waits for its time on the clock counts once it falls due, and a task
// blocked on what another thread or the clock brings (an answer the main
// queue hands on, a time-out on the clock) does not count while it waits.
//
//   NSRunLoop::runUntil([] { return WorkerActivity::tasksInHand() == 0; }, 5);
//   { WorkerActivity::Waiting waiting; future.wait_for(limit); }
//
// Thread-safety: safe from any thread; the count may change at once.

#include <cstddef>
#include <mutex>

namespace WorkerActivity {

std::size_t tasksInHand();

// Work handed to a thread of its own off the queues (a load the transfer
// thread is to end) counts from handOver() until handedOn(), once it has
// posted its result to a queue: what no longer waits on a peer is work in
// hand, however long that thread takes to come to it.
void handOver();
void handedOn();

// Shared by a task that blocks and whatever wakes it: wake() counts the
// task again the moment it is woken, so the spell before its thread runs on
// is work in hand, not a quiet moment a test's clock may move in. Wake
// before (or after) making ready what the task waits for; only the first
// wake of a wait counts.
class Wakeup {
public:
    void wake();

private:
    friend class Waiting;
    void begin();
    void end();

    std::mutex m_lock;
    bool m_uncounted { false };
};

// Held by a queue's task for as long as it blocks; nothing off the queues'
// threads. With a Wakeup, the count comes back at its wake.
class Waiting {
public:
    Waiting();
    explicit Waiting(Wakeup& wakeup);
    ~Waiting();
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    bool m_counted;
    Wakeup* m_wakeup { nullptr };
};

} // namespace WorkerActivity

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

namespace WorkerActivity {

std::size_t tasksInHand();

// Held by a queue's task for as long as it blocks; nothing off the queues'
// threads.
class Waiting {
public:
    Waiting();
    ~Waiting();
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    bool m_counted;
};

} // namespace WorkerActivity

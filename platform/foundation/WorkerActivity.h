#pragma once
// How many tasks the global and serial queues hold or are running now, as
// PeerActivity says it of the peers: a test moves its manual clock only
// once the work in hand is done, so a time-out on the clock never overtakes
// a decode or a link's handling still under way on another thread. Work
// that waits for its time on the clock counts once it falls due.
//
//   NSRunLoop::runUntil([] { return WorkerActivity::tasksInHand() == 0; }, 5);
//
// Thread-safety: safe from any thread; the count may change at once.

#include <cstddef>

namespace WorkerActivity {

std::size_t tasksInHand();

} // namespace WorkerActivity

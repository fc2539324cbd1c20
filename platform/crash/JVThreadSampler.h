#pragma once
// JVThreadSampler: the call stack of another thread, taken by sending it a
// real-time signal whose handler walks its own stack into a buffer laid out
// beforehand. The first address is where the thread was interrupted.
//
//   auto stack = JVThreadSampler::sample(mainThread, 100);
//
// The target pays one stack walk per sample; the caller waits for it, a
// bounded number of turns, and gets an empty stack when the target did not
// answer (a thread that blocks the signal, or one that is gone) and for the
// calling thread itself, which is never sampled. A handler
// that runs after its sampler gave up writes into no later sample.
//
// Thread-safety: one sample at a time process-wide (a lock); any thread but
// the target.

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class JVThreadSampler {
public:
    static std::vector<std::uintptr_t> sample(pthread_t thread, std::size_t maxEntries);
    // The signal used (SIGRTMIN + 4).
    static int signalNumber();
};

#pragma once
// JVThreadWalker: the threads of this process and the call stack of each,
// for the thread list of a crash report, which should show every thread
// and not only the one that failed.
//
//   JVThreadWalker::prepare();                          // once, outside any handler
//   JVThreadWalker::Thread threads[JVThreadWalker::kMaxThreads];
//   std::size_t n = JVThreadWalker::listThreads(threads, JVThreadWalker::kMaxThreads);
//   std::uintptr_t frames[JVThreadWalker::kMaxFrames];
//   std::size_t count = JVThreadWalker::walk(threads[0].tid, frames, JVThreadWalker::kMaxFrames);
//
// A thread is asked by a real-time signal (SIGRTMIN + 5) to walk its own
// stack into a buffer laid out beforehand; the first address is where it
// was interrupted. The caller waits for the answer a bounded time on the
// monotonic clock. A thread that blocks the signal is not asked. In a
// process that goes on (Mode::Live) neither is a thread waiting in a
// system call that a signal would end early (poll, epoll_wait, sleeps...):
// its code would see EINTR it may not handle; only a running thread or one
// in read or futex, which the kernel restarts, is walked. One
// that does not answer in time (or has ended) gets no frames; a late
// answer is told apart by its turn number and never lands in another
// thread's walk.
//
// Thread-safety: listThreads() and walk() use only system calls and
// atomics, so a fatal signal's handler may call them. One walk at a time
// process-wide: walk() returns 0 frames when another one is under way.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

class JVThreadWalker {
public:
    static constexpr std::size_t kMaxThreads = 256;
    static constexpr std::size_t kMaxFrames = 128;
    // How long one thread may take to answer.
    static constexpr long kAnswerTimeoutNs = 50'000'000;

    struct Thread {
        pid_t tid { 0 };
        char name[32] {};
    };

    static void prepare();
    static std::size_t listThreads(Thread* out, std::size_t capacity);
    // Fatal: the process is ending, every thread is asked.
    enum class Mode { Fatal, Live };
    static std::size_t walk(pid_t tid, std::uintptr_t* frames, std::size_t capacity, Mode mode);
    static pid_t currentThreadId();
    static int signalNumber();
};

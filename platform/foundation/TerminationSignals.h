#pragma once
// TerminationSignals: how a program ends cleanly on SIGINT or SIGTERM and
// survives a peer closing a socket under it (SIGPIPE), without a signal
// handler ever touching the run loop.
//
//   if (!TerminationSignals::ignoreBrokenPipes()) return -1;
//   TerminationSignals::blockInThisThread();   // before any other thread starts
//   ...
//   TerminationSignals::watch([] { NSRunLoop::stop(); });
//
// Thread-safety: call blockInThisThread() on the main thread before other
// threads start, so that they inherit the mask; watch() once.

#include <functional>

class TerminationSignals {
public:
    // False when SIGPIPE could not be ignored (errno says why).
    static bool ignoreBrokenPipes();
    // Blocks SIGINT and SIGTERM in the calling thread and the threads it
    // starts from now on, so that only watch()'s thread takes them.
    static void blockInThisThread();
    // One thread waits for SIGINT or SIGTERM and then runs `onSignal` there,
    // once.
    static void watch(std::function<void()> onSignal);
};

#pragma once
// TerminationSignals: how a program ends cleanly on SIGINT or SIGTERM and
// survives a peer closing a socket under it (SIGPIPE), without a signal
// handler ever touching the run loop: the handler only wakes one thread,
// which runs the program's response.
//
//   if (!TerminationSignals::ignoreBrokenPipes()) return -1;
//   TerminationSignals::blockInThisThread();   // before any other thread starts
//   ...
//   TerminationSignals::watch([] { NSRunLoop::stop(); });
//
// Whichever thread the signal lands on (threads a library started before
// main never blocked it), the process goes on to its clean exit.
//
// Thread-safety: call blockInThisThread() on the main thread before other
// threads start, so that they inherit the mask; watch() once.

#include <functional>

class TerminationSignals {
public:
    // False when SIGPIPE could not be ignored (errno says why).
    static bool ignoreBrokenPipes();
    // Blocks SIGINT and SIGTERM in the calling thread and the threads it
    // starts from now on, so that a signal does not interrupt their calls.
    static void blockInThisThread();
    // One thread waits for SIGINT or SIGTERM and then runs `onSignal` there,
    // once; a second signal ends the process at once (a stuck exit). False
    // when the signals could not be taken (errno says why); they then keep
    // their default action.
    static bool watch(std::function<void()> onSignal);
};

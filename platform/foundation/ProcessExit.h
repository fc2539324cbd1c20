#pragma once
// ProcessExit: how a program ends while worker threads may still run.
// Function-local statics are destroyed when main returns, in the reverse
// order of their making; a global- or serial-queue task still running then
// reaches objects already gone. So every main() ends through finishMain:
//
//   int status = UIApplicationMain(argc, argv, {}, "AppDelegate");
//   return ProcessExit::finishMain(status);
//
// Thread-safety: call from the main thread, once the program's own work is
// done.

class ProcessExit {
public:
    // Ends the global and serial queues: no task starts any more, and the
    // running ones are waited for (the main queue keeps being drained
    // meanwhile, so a task waiting on it finishes). Then ends the URL
    // loading thread, whose transfers run trust checks. True when every
    // worker has stopped within `timeoutSeconds`. Idempotent.
    static bool stopWorkers(double timeoutSeconds = 5.0);
    // Flushes the standard streams and ends the process at once, leaving
    // the static objects to the threads that may still use them.
    [[noreturn]] static void exitWithoutStatics(int status);
    // stopWorkers(), then `status` to return from main; when a worker would
    // not stop, exitWithoutStatics(status) instead.
    static int finishMain(int status);
};

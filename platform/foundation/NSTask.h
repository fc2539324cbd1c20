#pragma once
// NSTask: runs another program, as the system runs a helper of the app (the
// notification extension). The program gets its arguments as they are, with
// no shell between, standard input from /dev/null and standard output to
// /dev/null; standard error stays the app's. Signals start at their
// defaults and unblocked, whatever this process did with them.
//
//   NSTask::launch("/path/alertext", { "--request-id", "r1", "push.json" }, 35,
//       [](const Result<int>& status) { ... });   // once, on the main queue
//
// The handler gets the exit status, or an error: the program could not be
// started (NSPOSIXErrorDomain, errno), ended by a signal (code 2), or ran
// past `timeLimit` seconds on the platform clock and was killed (code 3).
//
// Thread-safety: launch() from any thread; a thread of its own waits for
// the program, and the handler runs on the main queue.

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

class NSTask {
public:
    static constexpr const char* kErrorDomain = "NSTaskErrorDomain";
    static constexpr int kEndedBySignal = 2;
    static constexpr int kTimedOut = 3;

    static void launch(const std::string& executable, const std::vector<std::string>& arguments, double timeLimit,
        std::function<void(const Result<int>&)> termination);
};

#pragma once
// JVCrashReporter: records crashes and user-reported exceptions as JSON
// reports in a folder of its own, one file each.
//
//   JVCrashReporter::install(applicationSupportDirectory() + "/CrashReports");
//   JVCrashReporter::setUserValue("vc", "HomePage");     // the "user" section
//   JVCrashReporter::reportUserException("JarvoSmart_Error", "reason", {}, true);
//   for (auto& r : JVCrashReporter::storedReports()) upload(r.text);
//
// Fatal signals (SEGV, BUS, ILL, FPE, ABRT, TRAP) are caught on an
// alternate stack, so a stack overflow is caught too. The handler writes
// only through write(2) into a file opened at install, then renames it to
// its final ".json" name: a report is either whole or still "pending". A
// pending file left by a handler that did not finish is skipped and removed
// at the next install, never read. An uncaught C++ exception is recorded by
// the terminate handler with its type and what(); the abort that follows
// adds nothing.
//
// Each report names the crashing thread's frames with their module and the
// offset inside it ("object_name", "object_addr", "instruction_addr",
// "offset"), so `addr2line -e <module> <offset>` names the function.
//
// The thread list holds every thread of the process with its stack
// (JVThreadWalker) for a crash and for a user-reported exception that asks
// for all threads; the failing or reporting thread is "current_thread".
//
// A point-stack provider, when set, puts a thread entry "HandledThread"
// (index 0, not crashed) at the head of a user-reported exception's thread
// list: the stall monitor's busiest main-thread stack.
//
// Thread-safety: install() once, early, from one thread; the rest from any
// thread. setUserValue() may race a crash: the handler then reads either
// text, never a torn one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class JVCrashReporter {
public:
    struct Report {
        std::string id;
        std::string text;
    };
    using PointStack = std::function<std::vector<std::uintptr_t>()>;

    // Installs the handlers and opens the next report's file. Calling again
    // only points the reports elsewhere (tests).
    static bool install(const std::string& directory);
    static bool isInstalled();
    // Whether the previous run of this folder left a crash report.
    static bool crashedLastLaunch();

    // The "user" section: {"system": {key: value}}; at most 255 bytes of text.
    static void setUserValue(const char* key, const std::string& value);
    // The kind of what is being reported, written beside "system" as
    // "excptionType" in every report (the analytics' exception kinds).
    static void setExceptionKind(std::int64_t kind);
    static std::int64_t exceptionKind();
    static void setPointStackProvider(PointStack provider);

    // Writes a report of an exception the program caught; never ends the
    // program. `stack` holds return addresses; empty, the caller's own
    // stack is walked unless `walkStack` is false.
    static bool reportUserException(const std::string& name, const std::string& reason,
        const std::vector<std::uintptr_t>& stack, bool logAllThreads, const std::string& language = {},
        bool walkStack = true);

    // Every whole report, oldest first; files that do not read as a JSON
    // object are removed.
    static std::vector<Report> storedReports();
    // The same for any folder, without installing (tools, tests).
    static std::vector<Report> reportsIn(const std::string& directory);
    static void deleteReports(const std::vector<std::string>& ids);
    static void deleteAllReports();
    static std::string directory();
};

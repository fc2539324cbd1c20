#pragma once
// JarvoSmartAPMDump: hooks the main-thread stall monitor into the APM. At
// the APM's start it starts the monitor on the main thread's run loop and
// follows the app's state (active, resigning, background, terminating);
// each stall the monitor finds becomes a crash-reporter report named after
// its code ("DumpWithMainThreadBlock", ...) whose thread list begins with
// the stack that stayed on top ("HandledThread"). Dumps leave with the
// next crash upload, as "Crash" records of the category "Dump". A stall
// under way is marked in the key-value store ("kStallMarkKey"), so a run
// killed in it is dumped at the next start.
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <string>
#include <vector>

class JarvoSmartAPMDump {
public:
    static void registerSignals();
    static void install();
    static void start();
    static void stop();
    static bool isStarted();
    // Writes one dump through the crash reporter.
    static bool reportDump(long code, const std::string& name, const std::vector<std::uintptr_t>& stack);
};

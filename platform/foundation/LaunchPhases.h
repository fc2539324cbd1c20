#pragma once
// LaunchPhases: when this launch passed its milestones, on the system's
// monotonic clock (the clock a parent process's steady clock reads too),
// so what waits for the first frame can tell where the time went: process
// start and dynamic linking before main, the app's start (its modules and
// root screen), the first layout showing what it waits for, its first draw.
//
//   LaunchPhases::mark(LaunchPhases::Phase::MainEntered);   // first in main()
//   std::puts(LaunchPhases::line().c_str());   // "phases main=... drawn=..."
//
// Only the first mark of each phase counts. Thread-safety: any thread.

#include <optional>
#include <string>

class LaunchPhases {
public:
    enum class Phase { MainEntered, Launched, FirstLayout, FirstDraw };

    // Seconds on the monotonic clock.
    static double now();
    static void mark(Phase phase);
    static void markAt(Phase phase, double seconds);
    static std::optional<double> at(Phase phase);
    // "phases main=S launched=S laidout=S drawn=S", each in monotonic
    // seconds with microseconds, 0 for a phase not reached.
    static std::string line();
};

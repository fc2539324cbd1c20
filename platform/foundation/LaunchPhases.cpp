/*
 * Stores one time per phase in a fixed array of atomics, which at() and line() read without a
 * lock.
 */
#include "platform/foundation/LaunchPhases.h"

#include <time.h>

#include <array>
#include <atomic>
#include <cstdio>

namespace {

// Must cover each Phase enumerator, whose value indexes g_marks unchecked.
constexpr std::size_t kPhases = 4;

// 0: not reached. Plain atomics: nothing to destroy at exit.
std::array<std::atomic<double>, kPhases> g_marks {};

} // namespace

double LaunchPhases::now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void LaunchPhases::mark(Phase phase) { markAt(phase, now()); }

void LaunchPhases::markAt(Phase phase, double seconds)
{
    double unset = 0;
    // Swaps only while the slot is still 0: after a mark at 3.5, one at 4.0 changes nothing.
    g_marks[std::size_t(phase)].compare_exchange_strong(unset, seconds);
}

std::optional<double> LaunchPhases::at(Phase phase)
{
    double seconds = g_marks[std::size_t(phase)].load();
    if (seconds == 0)
        return std::nullopt;
    return seconds;
}

std::string LaunchPhases::line()
{
    char text[160];
    // The indices follow the declaration order of Phase.
    std::snprintf(text, sizeof text, "phases main=%.6f launched=%.6f laidout=%.6f drawn=%.6f",
        g_marks[0].load(), g_marks[1].load(), g_marks[2].load(), g_marks[3].load());
    return text;
}

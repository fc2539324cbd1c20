#pragma once
// ClockStamp: a monotonic reading kept with the clock it was read from. A
// span between readings of two clocks (a test installs or removes a manual
// clock between them) mixes two time lines and means nothing, so
// secondsSince() gives none rather than a span that is not one.
//
//   m_lastHeard = ClockStamp::now();
//   ...
//   auto silent = m_lastHeard.secondsSince();
//   if (silent && *silent >= 5) giveUp();
//
// Thread-safety: a value; reading the clock is safe from any thread.

#include <optional>

#include "platform/foundation/Dispatch.h"

class ClockStamp {
public:
    // Never read: secondsSince() gives none.
    ClockStamp() = default;

    static ClockStamp now()
    {
        const Clock* clock = &Clock::current();
        return ClockStamp(clock, clock->monotonicNow());
    }

    // Seconds from this reading to now, when both are of the clock in force.
    std::optional<TimeInterval> secondsSince() const
    {
        const Clock* clock = &Clock::current();
        if (clock != m_clock)
            return std::nullopt;
        return clock->monotonicNow() - m_at;
    }

private:
    ClockStamp(const Clock* clock, TimeInterval at) : m_clock(clock), m_at(at) { }

    // Clocks are never freed while the process runs (a removed manual clock
    // is kept), so no other clock takes this address.
    const Clock* m_clock { nullptr };
    TimeInterval m_at { 0 };
};

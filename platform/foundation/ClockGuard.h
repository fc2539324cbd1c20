#pragma once
// ClockGuard: "not again within so many seconds" for an object that lives
// as long as the process (a double tap's guard on a shared service). The
// time is kept with the clock it was read from: a time of another clock
// (one installed since, as each test installs its own) says nothing about
// this one, so it holds nothing up.
//
//   ClockGuard guard(0.5);
//   if (!guard.pass())
//       return debounced();
//
// Thread-safety: one thread at a time (the owner's).

#include "platform/foundation/ClockStamp.h"

class ClockGuard {
public:
    explicit ClockGuard(TimeInterval seconds) : m_seconds(seconds) { }

    // True, and the guard starts again from now, unless the last pass was
    // less than the guard's seconds ago on the clock in force.
    bool pass()
    {
        auto since = m_last.secondsSince();
        if (since && *since >= 0 && *since < m_seconds)
            return false;
        m_last = ClockStamp::now();
        return true;
    }

    void reset() { m_last = {}; }

private:
    TimeInterval m_seconds;
    ClockStamp m_last;
};

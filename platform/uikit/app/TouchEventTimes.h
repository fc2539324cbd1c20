#pragma once
// TouchEventTimes: the times a window's touches carry, from the display
// server's own times of its events. The server stamps an event when it
// happens (milliseconds, wrapping every 49 days); a busy app reads a
// moment's events late and all at once, and stamping them then would
// squeeze a quick swipe into an instant or stretch it, so the gesture
// recognizers would see a speed the hand never had. A finger's first touch
// is stamped with the clock's time it is read; its later ones keep the
// server's spacing from there. Without server times the clock's time is
// the stamp.
//
//   case SDL_SYSWMEVENT: serverTime = TouchEventTimes::serverTimeOf(e); break;
//   ...
//   double t = times.stamp(UITouchPhase::Moved, serverTime, Clock::current().monotonicNow());
//
// Thread-safety: main thread only.

#include <cstdint>
#include <optional>

#include "platform/uikit/gestures/UITouch.h"

union SDL_Event;

class TouchEventTimes {
public:
    // The X server's time of the X event SDL hands over (SDL_SYSWMEVENT)
    // just before the mouse event it makes of it; nothing for another
    // event, another display system or a build without X's headers.
    static std::optional<std::uint32_t> serverTimeOf(const SDL_Event& event);

    double stamp(UITouchPhase phase, std::optional<std::uint32_t> serverMilliseconds, double now)
    {
        if (phase == UITouchPhase::Began) {
            m_downAt = now;
            m_downMilliseconds = serverMilliseconds;
            return now;
        }
        if (!serverMilliseconds || !m_downMilliseconds)
            return now;
        // Unsigned, so a wrap between the two still reads as the time between.
        std::uint32_t since = *serverMilliseconds - *m_downMilliseconds;
        // An event from before the finger went down cannot belong to it.
        if (since > UINT32_MAX / 2)
            return now;
        return m_downAt + since / 1000.0;
    }

private:
    double m_downAt { 0 };
    std::optional<std::uint32_t> m_downMilliseconds;
};

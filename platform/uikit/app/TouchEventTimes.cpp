// Compiled alone: Xlib's macros (None, Status, ...) would break its neighbours.
#include "platform/uikit/app/TouchEventTimes.h"

#if __has_include(<SDL2/SDL_syswm.h>) && __has_include(<X11/Xlib.h>)
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

std::optional<std::uint32_t> TouchEventTimes::serverTimeOf(const SDL_Event& event)
{
    // The message's union holds an X event only when the subsystem is X11, so that is checked
    // before it is read.
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    // X events keep their time in different structs, so the type picks the member. Narrowing to 32
    // bits suits stamp(), whose subtraction wraps at that width.
    switch (x.type) {
    case ButtonPress:
    case ButtonRelease: return std::uint32_t(x.xbutton.time);
    case MotionNotify: return std::uint32_t(x.xmotion.time);
    case EnterNotify:
    case LeaveNotify: return std::uint32_t(x.xcrossing.time);
    default: return std::nullopt;
    }
}

#else

std::optional<std::uint32_t> TouchEventTimes::serverTimeOf(const SDL_Event&) { return std::nullopt; }

#endif

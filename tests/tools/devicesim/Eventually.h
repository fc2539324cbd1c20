#pragma once
// Waits for something another thread or process does (a broker starting, a
// frame arriving) by running the main run loop. The cap is real time and
// generous: a loaded machine or a sanitizer build is slow, and a wait that
// succeeds returns as soon as its condition holds.

#include <functional>

#include "platform/foundation/Dispatch.h"

inline constexpr double kEventuallySeconds = 60.0;

inline bool eventually(const std::function<bool()>& done, double seconds = kEventuallySeconds)
{
    return NSRunLoop::runUntil(done, seconds);
}

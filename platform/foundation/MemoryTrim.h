#pragma once
// MemoryTrim: hands the allocator's free pages back to the system a moment
// after a big holder (a web view, a script engine) went, so a closed screen
// leaves no resident memory behind. Calls close together trim once.
//
//   MemoryTrim::soon();   // in the holder's destructor
//
// Thread-safety: any thread; the trim runs on the main queue, on the
// installed clock.

#include <cstdint>

#include "platform/foundation/Dispatch.h"

class MemoryTrim {
public:
    // Long enough for the engines to finish what they free after a
    // screen's teardown (their own finalizers run on later turns).
    static constexpr TimeInterval kDelay = 1.0;

    static void soon();
    // How many trims have run in this process.
    static std::uint64_t trims();
};

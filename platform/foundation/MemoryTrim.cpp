#include "platform/foundation/MemoryTrim.h"

#include <malloc.h>

#include <atomic>

namespace {

// The latest call's number: only its trim runs, so calls close together
// trim once, and a trim lost with a clock a test replaced stops nothing.
std::atomic<std::uint64_t>& latestCall()
{
    static std::atomic<std::uint64_t> latest { 0 };
    return latest;
}

std::atomic<std::uint64_t>& trimCount()
{
    static std::atomic<std::uint64_t> count { 0 };
    return count;
}

} // namespace

void MemoryTrim::soon()
{
    std::uint64_t call = ++latestCall();
    DispatchQueue::main()->after(kDelay, [call] {
        if (call != latestCall().load())
            return;
        // Free pages inside the arenas too, not only the heap's top.
        malloc_trim(0);
        ++trimCount();
    });
}

std::uint64_t MemoryTrim::trims() { return trimCount().load(); }

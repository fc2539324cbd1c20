#pragma once
// CloudFaultPlan: the faults a test has asked for, and the requests held
// by Hold faults.
//
// Thread-safety: every method may be called from any thread; hold() blocks
// its caller (a server thread) until releaseHeld() or shutdown().

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/cloud/CloudFault.h"

class CloudFaultPlan {
public:
    void add(CloudFault fault);
    void clear();

    // The first fault of one of `kinds` that matches the API name or path
    // and the local address; one of its times is used up.
    std::optional<CloudFault> take(std::string_view apiOrPath, std::string_view localAddress,
        std::initializer_list<CloudFault::Kind> kinds);

    // True while a fault of `kind` is left to take.
    bool has(CloudFault::Kind kind) const;

    void hold();
    void releaseHeld();
    std::size_t heldCount() const;
    // Releases every held request now and later ones at once.
    void shutdown();

private:
    static bool matches(const CloudFault& fault, std::string_view apiOrPath, std::string_view localAddress);

    mutable std::mutex m_lock;
    std::condition_variable m_released;
    std::vector<CloudFault> m_faults;
    std::size_t m_held { 0 };
    std::uint64_t m_releaseGeneration { 0 };
    bool m_shutdown { false };
};

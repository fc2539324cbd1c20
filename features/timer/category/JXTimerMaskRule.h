#pragma once
// JXTimerMaskRule: whether the category timer list must be veiled because
// the target's timers cannot run. Proprietary mesh (device kind 6, group
// kind 1) needs the cloud link of the device, or of every cached member of
// the group; SIG mesh (device kind 12, group kind 3) needs the device and
// its cached gateway online, or for a group one such member. A member list
// that could not be read veils too.
//
//   auto facts = JXTimerMaskRule::factsOf(devId);      // from the home cache
//   bool veil = JXTimerMaskRule::deviceNeedsMask(6, facts);
//
// Thread-safety: pure functions; factsOf reads the thread-safe home cache.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct JXTimerMaskFacts {
    bool cached { false };
    std::uint64_t deviceType { 0 };
    bool cloudOnline { false };
    bool online { false };
    bool parentCached { false };
    bool parentOnline { false };
};

class JXTimerMaskRule {
public:
    static bool isProprietaryMesh(std::uint64_t deviceType, std::uint64_t groupType)
    {
        return deviceType == 6 || groupType == 1;
    }
    static bool isSigMesh(std::uint64_t deviceType, std::uint64_t groupType)
    {
        return deviceType == 12 || groupType == 3;
    }

    // The cached record of `devId` and of its gateway; all false when absent.
    static JXTimerMaskFacts factsOf(const std::string& devId);
    static bool deviceNeedsMask(std::uint64_t deviceType, const JXTimerMaskFacts& device);
    // `members`: nullopt when the group's device list failed.
    static bool groupNeedsMask(std::uint64_t groupType, const std::optional<std::vector<JXTimerMaskFacts>>& members);
};

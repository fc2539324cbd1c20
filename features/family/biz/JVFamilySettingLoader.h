#pragma once
// JVFamilySettingLoader: what the home settings page shows, fetched
// together: the home's description (its room count) and its member list,
// joined with a time limit on the platform clock. The completion runs
// once, on the main queue, when both answered or the limit passed,
// whichever comes first; what did not arrive is reported as an error
// (JVFamilyErrors::kTimedOut when it never answered) and the rest is kept.
//
//   loader->load(homeId, [weak](const JVFamilySettingLoader::Outcome& o) { ... });
//
// A second load while one runs is answered on its own; an answer after
// the limit is dropped.
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Objects/JarvoSmartHomeMember.h"

class JVSmartFamilyBiz;

class JVFamilySettingLoader {
public:
    static constexpr TimeInterval kTimeLimit = 10.0;

    struct Outcome {
        // The rooms of the home's description; 0 without one.
        std::int64_t roomCount { 0 };
        std::optional<std::vector<JarvoSmartHomeMemberModel>> members;
        // The first failure of the two, when one failed or never answered.
        std::optional<NSError> error;
    };

    explicit JVFamilySettingLoader(std::shared_ptr<JVSmartFamilyBiz> biz, TimeInterval timeLimit = kTimeLimit)
        : m_biz(std::move(biz)), m_timeLimit(timeLimit) { }

    void load(std::int64_t homeId, std::function<void(const Outcome&)> completion);

private:
    std::shared_ptr<JVSmartFamilyBiz> m_biz;
    TimeInterval m_timeLimit;
};

#pragma once
// JVFamilyMemberLoader: what the member detail shows, step by step on the
// main queue without blocking it: the member list (the member itself and
// the viewer's own record, whose role decides what the viewer may do),
// then the member's linked devices, then, for a custom member seen by the
// owner or an admin, its room and scene rights together. Each step waits
// at most kStepLimit on the platform clock; a step that fails or does not
// answer in time keeps nothing of its own and the load goes on. The
// completion runs once, on the main queue.
//
//   loader.load(homeId, memberId, [weak](const JVFamilyMemberLoader::Outcome& o) { ... });
//
// A newer load replaces an older one: the older one's completion is never
// run and its late answers are dropped.
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/family/biz/JVSmartMemberRecords.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "sdk/device/Objects/JarvoSmartHomeMember.h"

class JVSmartFamilyBiz;

class JVFamilyMemberLoader {
public:
    static constexpr TimeInterval kStepLimit = 10.0;

    struct Outcome {
        std::optional<JarvoSmartHomeMemberModel> member;
        // The signed-in account's own record; absent with `viewerError`.
        std::optional<JarvoSmartHomeMemberModel> viewer;
        std::optional<NSError> viewerError;
        std::optional<std::vector<JVSmartMemberLinkDeviceListModel>> devices;
        std::optional<std::vector<JVSmartMemberAuthRoomModel>> rooms;
        std::optional<std::vector<JVSmartMemberAuthSceneModel>> rules;
    };

    explicit JVFamilyMemberLoader(std::shared_ptr<JVSmartFamilyBiz> biz, TimeInterval stepLimit = kStepLimit)
        : m_biz(std::move(biz)), m_stepLimit(stepLimit) { }

    void load(std::int64_t homeId, std::int64_t memberId, std::function<void(const Outcome&)> completion);
    // Loads started so far; the last one is the one that counts.
    std::uint64_t generation() const { return *m_generation; }

private:
    struct Run;
    void devicesStep(std::shared_ptr<Run> run);
    void rightsStep(std::shared_ptr<Run> run);
    void finish(std::shared_ptr<Run> run);
    bool current(const std::shared_ptr<Run>& run) const;

    std::shared_ptr<JVSmartFamilyBiz> m_biz;
    TimeInterval m_stepLimit;
    std::shared_ptr<std::uint64_t> m_generation { std::make_shared<std::uint64_t>(0) };
};

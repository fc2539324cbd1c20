#pragma once
// JVSceneConditionCatalogue: the cloud's condition catalogue of the current
// home ("jarvo.m.linkage.condition.all" 3.0): the weather kinds and the
// device kinds (faces, lock members) an automation can watch. The last
// answer is kept for the weather list until sign-out or the editor
// closes; a load ends in exactly one of its blocks, on the main queue.
//
//   JVSceneConditionCatalogue::shared()->load(fahrenheit, homeId, [](const auto& c) { ... }, onError);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"

class JVSceneConditionCatalogue {
public:
    static constexpr const char* kApi = "jarvo.m.linkage.condition.all";
    static constexpr const char* kApiVersion = "3.0";

    struct Catalogue {
        std::vector<JarvoSmartSceneDPModel> envConditions;
        std::vector<JarvoSmartSceneDPModel> devConditions;
    };

    static std::shared_ptr<JVSceneConditionCatalogue> shared();

    void load(bool fahrenheit, std::int64_t homeId, std::function<void(const Catalogue&)> success,
        std::function<void(const NSError&)> failure);
    // The weather kinds of the last answer; nullopt before one.
    const std::optional<Catalogue>& last() const { return m_last; }
    // Forgets the last answer, and any answer still on its way; sign-out
    // and closing the editor clear it.
    void clear();

private:
    std::optional<Catalogue> m_last;
    std::uint64_t m_generation { 0 };
    std::shared_ptr<int> m_observerOwner = std::make_shared<int>(0);
};

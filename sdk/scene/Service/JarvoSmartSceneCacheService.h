#pragma once
// JarvoSmartSceneCacheService: the last scene list the app loaded, in
// memory as records (a scene found by id without a cloud call) and on disk
// as the cloud's raw list of one home, so the list can still be shown when
// the cloud fails (docs/protocols.md, 27.4).
//
//   cache->updateSceneList(scenes);
//   cache->updateSceneListToDisk(rawArray, homeId);
//   auto cached = cache->loadSceneListFromDiskWithHomeId(homeId);   // nullopt: no cache
//
// The file, Documents/scene/list313, is sealed with JV-SEAL-1 under a key
// of this installation (JVInstallKey "scene-cache"), never a key built
// into the program; a file that does not open, a foreign one or another
// home's is no cache. Writes replace the file atomically.
//
// Thread-safety: call on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JarvoSmartSceneCacheService {
public:
    using SceneList = std::vector<std::shared_ptr<JarvoSmartSceneModel>>;
    static constexpr const char* kRelativePath = "scene/list313";

    static std::shared_ptr<JarvoSmartSceneCacheService> sharedInstance();

    const std::optional<SceneList>& sceneList() const { return m_sceneList; }
    void updateSceneList(SceneList scenes);
    // The first record with the id; nullptr for an empty id or none.
    std::shared_ptr<JarvoSmartSceneModel> getSceneModelWithSceneId(const std::string& sceneId) const;

    // Write failures are not reported: the cache is only a stand-in.
    void updateSceneListToDisk(const Value& rawScenes, std::int64_t homeId);
    // The home's cached records; nullopt when none (an empty list included).
    std::optional<SceneList> loadSceneListFromDiskWithHomeId(std::int64_t homeId) const;
    // Forgets memory and file (sign-out, tests).
    void clear();

private:
    std::optional<SceneList> m_sceneList;
};

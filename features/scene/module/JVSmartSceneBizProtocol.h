#pragma once
// JVSmartSceneBizProtocol: the scene business other modules reach through
// the service registry (the panels' bridges, the message centre): run a
// scene, find a scene the app knows by id, and load a home's own list.
//
//   if (auto scenes = JVModule::serviceOfProtocol<JVSmartSceneBizProtocol>())
//       if (auto scene = scenes->getSceneModelWithSceneId(id))
//           scenes->executeScenen(scene);
//
// Thread-safety: main thread only; every call with blocks ends in exactly
// one of them, on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVSmartSceneBizProtocol {
public:
    static constexpr const char* kProtocolName = "JVSmartSceneBizProtocol";
    using SceneList = std::vector<std::shared_ptr<JarvoSmartSceneModel>>;
    using Found = std::function<void(const std::shared_ptr<JarvoSmartSceneModel>&)>;
    using Loaded = std::function<void(const SceneList&)>;
    using Failure = std::function<void(const NSError&)>;

    virtual ~JVSmartSceneBizProtocol() = default;
    // Runs the scene with its run card.
    virtual void executeScenen(const std::shared_ptr<JarvoSmartSceneModel>& scene) = 0;
    // The kept scene of that id; nullptr for none or no id.
    virtual std::shared_ptr<JarvoSmartSceneModel> getSceneModelWithSceneId(const std::string& sceneId) = 0;
    // As above, loading the current home's list first when none is kept;
    // `complete` hears nullptr for no id, an unknown id or a failed load.
    virtual void modelWithSceneId_complete(const std::string& sceneId, Found complete) = 0;
    // The current home's own scenes and automations as last loaded.
    virtual SceneList getSceneListFromDataSource() = 0;
    virtual bool isManualScene(const JarvoSmartSceneModel& scene) = 0;
    // A home's own list; home 0 fails without asking the cloud.
    virtual void getSceneListWithHomeId_withSuccess_failure(std::int64_t homeId, Loaded success, Failure failure) = 0;
};

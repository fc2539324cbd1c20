#pragma once
// JVSmartSceneBizProtocolImpl: JVSmartSceneBizProtocol over the scene
// index (JVSmartSceneDataSource), the run card and the scene business
// object (JVSmartSceneHomeBiz).
//
// Thread-safety: main thread only.

#include "features/scene/module/JVSmartSceneBizProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartSceneBizProtocolImpl : public NSObject, public JVSmartSceneBizProtocol {
    JV_CLASS(JVSmartSceneBizProtocolImpl, NSObject)
public:
    void executeScenen(const std::shared_ptr<JarvoSmartSceneModel>& scene) override;
    std::shared_ptr<JarvoSmartSceneModel> getSceneModelWithSceneId(const std::string& sceneId) override;
    void modelWithSceneId_complete(const std::string& sceneId, Found complete) override;
    SceneList getSceneListFromDataSource() override;
    bool isManualScene(const JarvoSmartSceneModel& scene) override;
    void getSceneListWithHomeId_withSuccess_failure(std::int64_t homeId, Loaded success, Failure failure) override;
};

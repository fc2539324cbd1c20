#pragma once
// JVSmartSceneProtocolImpl: the scene module's service (JVSmartSceneProtocol)
// over the scene kit, the run card and the tab's list store.
//
// Thread-safety: main thread only.

#include "features/scene/module/JVJXHomeSceneActionUtil.h"
#include "features/scene/module/JVSmartSceneProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSceneTransitionAnimation;

class JVSmartSceneProtocolImpl : public NSObject, public JVSmartSceneProtocol {
    JV_CLASS(JVSmartSceneProtocolImpl, NSObject)
public:
    void executeScene(const std::shared_ptr<JarvoSmartSceneModel>& scene, Done done, Failure failure) override;
    void resetScenes(const SceneList& scenes) override;
    // As JVJXHomeSceneActionUtil opens it.
    bool editScene(const std::shared_ptr<JarvoSmartSceneModel>& scene) override;
    static constexpr const char* kEventEditAutomation = JVJXHomeSceneActionUtil::kEventEditAutomation;
    // The editor's animator of JVJXHomeSceneActionUtil.
    static std::shared_ptr<JVSceneTransitionAnimation> editorAnimation();
    // A rule with a geofence needs location services and the "always"
    // permission before it is edited; otherwise the user is told how and
    // the answer is NO.
    static bool checkLocationAuthorAvailiableWithSceneModel(const JarvoSmartSceneModel& scene);
    bool addScene(Added added) override;
    bool addAutoScene(Added added) override;
    std::shared_ptr<JarvoSmartSceneModel> sceneWithId(const std::string& sceneId) override;
    void homeScenes(std::function<void(const SceneList&)> success, Failure failure) override;
    void setAutomationEnabled(const std::string& sceneId, bool enable, Done done, Failure failure) override;
    std::optional<NSError> addSceneDeviceAction(const std::string& devId, std::optional<std::int64_t> taskPosition,
        const std::string& executor, const Value& executorProperty, const Value& extraProperty,
        const Value& actionDisplayNew) override;
};

#pragma once
// JarvoSmartScene: the kit's handle on one scene or automation: create,
// save, delete, run, enable, disable, and the recommended scenes' run,
// removal and save (docs/protocols.md, section 27).
//
//   auto scene = JarvoSmartScene::sceneWithSceneModel(model);   // nullptr without an id
//   scene->executeSceneWithSuccess(done, failed);
//
// Running picks its road with JVSceneRunRoad. A LAN send that fails ends
// the run with error 1501 ("system_error", the channel's cause kept): the
// gateway may have run the scene all the same, so the cloud is not asked
// to run it again. A gateway the kit does not hold sends nothing and the
// cloud runs the scene. No run writes into the cached records.
//
// Thread-safety: call on the main thread; every operation ends in exactly
// one of its blocks there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "sdk/scene/Objects/JVSceneRunRoad.h"

class JVSceneService;

class JarvoSmartScene : public std::enable_shared_from_this<JarvoSmartScene> {
public:
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;
    using SceneSuccess = std::function<void(const std::shared_ptr<JarvoSmartSceneModel>&)>;
    using Preconditions = std::vector<std::shared_ptr<JarvoSmartScenePreConditionModel>>;
    using Conditions = std::vector<std::shared_ptr<JarvoSmartSceneConditionModel>>;
    using Actions = std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>;

    static constexpr int kLanGatewaySceneType = 17;
    static constexpr int kLanNewLocalSceneType = 19;
    static constexpr std::int64_t kMqttNewLocalSceneProtocol = 403;

    static std::shared_ptr<JarvoSmartScene> sceneWithSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& model);
    explicit JarvoSmartScene(std::shared_ptr<JarvoSmartSceneModel> model);

    const std::shared_ptr<JarvoSmartSceneModel>& sceneModel() const { return m_sceneModel; }

    // The expression as creating and saving send it: a tap-to-run scene's
    // without its "conditions".
    static Value ruleExprForSave(const JarvoSmartSceneModel& model);
    static void addNewSceneWithSceneModel(const JarvoSmartSceneModel& model, std::int64_t homeId,
        SceneSuccess success, Failure failure);
    // The older creating form: an automation is created enabled.
    static void addNewSceneWithName(const std::string& name, std::int64_t homeId, const std::string& background,
        bool showFirstPage, const Preconditions& preConditions, const Conditions& conditions, const Actions& actions,
        std::uint64_t matchType, SceneSuccess success, Failure failure);

    void modifySceneWithSceneModel(const JarvoSmartSceneModel& model, Done success, Failure failure);
    // The older saving form keeps this scene's enabled state.
    void modifySceneWithName(const std::string& name, const std::string& background, bool showFirstPage,
        const Preconditions& preConditions, const Conditions& conditions, const Actions& actions,
        std::uint64_t matchType, Done success, Failure failure);
    void deleteSceneWithSuccess(Done success, Failure failure);
    void executeSceneWithSuccess(Done success, Failure failure);
    // Runs a record as a new local scene: on the gateway of its first
    // device action (LAN 19 when linked, MQTT 403 otherwise), in the cloud
    // when that action has no gateway.
    void executeNewLocalScene(const JarvoSmartSceneModel& record, Done success, Failure failure);
    void enableSceneWithSuccess(Done success, Failure failure);
    void disableSceneWithSuccess(Done success, Failure failure);
    void triggerRecommendSceneWithHomeId(std::int64_t homeId, Done success, Failure failure);
    void removeRecommendSceneWithHomeId(std::int64_t homeId, Done success, Failure failure);
    void saveRecommendSceneWithHomeId(std::int64_t homeId, SceneSuccess success, Failure failure);
    void cancelRequest();

    // The road facts (tests give their own).
    void setRoadFacts(JVSceneRunRoad::Facts facts) { m_facts = std::move(facts); }
    // The road of the last run.
    JVSceneRunPlan::Road lastRoad() const { return m_lastRoad; }

private:
    std::shared_ptr<JVSceneService> service();
    static std::shared_ptr<JVSceneService> sharedSaveService();
    void runInCloud(Done success, Failure failure);
    void runLocally(const JVSceneRunPlan& plan, Done success, Failure failure);
    std::int64_t recommendId(const Failure& failure) const;

    std::shared_ptr<JarvoSmartSceneModel> m_sceneModel;
    std::shared_ptr<JVSceneService> m_service;
    JVSceneRunRoad::Facts m_facts;
    JVSceneRunPlan::Road m_lastRoad { JVSceneRunPlan::Road::Cloud };
};

#include "sdk/scene/Objects/JarvoSmartScene.h"

#include <charconv>

#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "sdk/scene/Model/JVSceneError.h"
#include "sdk/scene/Model/JVSceneRuleExpr.h"
#include "sdk/scene/Service/JVSceneService.h"
#include "sdk/scene/Service/JarvoSmartSceneCacheService.h"

namespace {

Value ruleIdParams(const JarvoSmartSceneModel& model)
{
    return Value::dict({ { "ruleId", model.sceneId } });
}

JarvoSmartSceneModel freshRecord(const std::string& name, const std::string& background, bool showFirstPage,
    const JarvoSmartScene::Preconditions& preConditions, const JarvoSmartScene::Conditions& conditions,
    const JarvoSmartScene::Actions& actions, std::uint64_t matchType)
{
    JarvoSmartSceneModel record;
    record.name = name;
    record.background = background;
    record.stickyOnTop = showFirstPage;
    record.preConditions = preConditions;
    record.conditions = conditions;
    record.actions = actions;
    record.matchType = matchType;
    return record;
}

} // namespace

std::shared_ptr<JarvoSmartScene> JarvoSmartScene::sceneWithSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& model)
{
    if (!model || model->sceneId.empty())
        return nullptr;
    return std::make_shared<JarvoSmartScene>(model);
}

JarvoSmartScene::JarvoSmartScene(std::shared_ptr<JarvoSmartSceneModel> model)
    : m_sceneModel(std::move(model))
    , m_facts(JVSceneRunRoad::kitFacts())
{
}

std::shared_ptr<JVSceneService> JarvoSmartScene::service()
{
    if (!m_service)
        m_service = std::make_shared<JVSceneService>();
    return m_service;
}

std::shared_ptr<JVSceneService> JarvoSmartScene::sharedSaveService()
{
    static auto& service = *new auto(std::make_shared<JVSceneService>());
    return service;
}

void JarvoSmartScene::cancelRequest()
{
    if (m_service)
        m_service->cancel();
    m_service.reset();
}

Value JarvoSmartScene::ruleExprForSave(const JarvoSmartSceneModel& model)
{
    Value expr = JVSceneRuleExpr::build(model);
    if (JVSceneRuleExpr::hasTapToRunCondition(model))
        expr.set("conditions", Value());
    return expr;
}

void JarvoSmartScene::addNewSceneWithSceneModel(const JarvoSmartSceneModel& model, std::int64_t homeId,
    SceneSuccess success, Failure failure)
{
    sharedSaveService()->addSmartSceneWithHomeId(homeId, Value::dict({ { "ruleExpr", ruleExprForSave(model) } }),
        std::move(success), std::move(failure));
}

void JarvoSmartScene::addNewSceneWithName(const std::string& name, std::int64_t homeId, const std::string& background,
    bool showFirstPage, const Preconditions& preConditions, const Conditions& conditions, const Actions& actions,
    std::uint64_t matchType, SceneSuccess success, Failure failure)
{
    JarvoSmartSceneModel record = freshRecord(name, background, showFirstPage, preConditions, conditions, actions, matchType);
    // A new automation starts enabled; an older form that sent it disabled
    // left every automation made with it switched off.
    record.enabled = true;
    sharedSaveService()->addSmartSceneWithHomeId(homeId, Value::dict({ { "ruleExpr", JVSceneRuleExpr::build(record) } }),
        std::move(success), std::move(failure));
}

void JarvoSmartScene::modifySceneWithSceneModel(const JarvoSmartSceneModel& model, Done success, Failure failure)
{
    sharedSaveService()->modifySmartSceneWithParams(Value::dict({ { "ruleExpr", ruleExprForSave(model) } }),
        [success](const std::shared_ptr<JarvoSmartSceneModel>&) {
            if (success)
                success();
        },
        std::move(failure));
}

void JarvoSmartScene::modifySceneWithName(const std::string& name, const std::string& background, bool showFirstPage,
    const Preconditions& preConditions, const Conditions& conditions, const Actions& actions, std::uint64_t matchType,
    Done success, Failure failure)
{
    JarvoSmartSceneModel record = freshRecord(name, background, showFirstPage, preConditions, conditions, actions, matchType);
    record.sceneId = m_sceneModel->sceneId;
    // Saving must not switch the automation off.
    record.enabled = m_sceneModel->enabled;
    sharedSaveService()->modifySmartSceneWithParams(Value::dict({ { "ruleExpr", JVSceneRuleExpr::build(record) } }),
        [success](const std::shared_ptr<JarvoSmartSceneModel>&) {
            if (success)
                success();
        },
        std::move(failure));
}

void JarvoSmartScene::deleteSceneWithSuccess(Done success, Failure failure)
{
    service()->deleteSmartSceneWithParams(ruleIdParams(*m_sceneModel), std::move(success), std::move(failure));
}

void JarvoSmartScene::enableSceneWithSuccess(Done success, Failure failure)
{
    service()->enableSceneWithParams(ruleIdParams(*m_sceneModel), std::move(success), std::move(failure));
}

void JarvoSmartScene::disableSceneWithSuccess(Done success, Failure failure)
{
    service()->disableSceneWithParams(ruleIdParams(*m_sceneModel), std::move(success), std::move(failure));
}

void JarvoSmartScene::runInCloud(Done success, Failure failure)
{
    service()->exeuteSmartSceneWithParams(ruleIdParams(*m_sceneModel), std::move(success), std::move(failure));
}

void JarvoSmartScene::executeSceneWithSuccess(Done success, Failure failure)
{
    auto cached = JarvoSmartSceneCacheService::sharedInstance()->getSceneModelWithSceneId(m_sceneModel->sceneId);
    JVSceneRunPlan plan = JVSceneRunRoad::plan(*m_sceneModel, cached.get(), m_facts);
    m_lastRoad = plan.road;
    if (plan.road == JVSceneRunPlan::Road::Cloud)
        return runInCloud(std::move(success), std::move(failure));
    runLocally(plan, std::move(success), std::move(failure));
}

void JarvoSmartScene::executeNewLocalScene(const JarvoSmartSceneModel& record, Done success, Failure failure)
{
    JarvoSmartSceneModel local = record;
    local.newLocalScene = true;
    JVSceneRunPlan plan = JVSceneRunRoad::plan(local, nullptr, m_facts);
    m_lastRoad = plan.road;
    if (plan.road == JVSceneRunPlan::Road::Cloud)
        return service()->exeuteSmartSceneWithParams(ruleIdParams(record), std::move(success), std::move(failure));
    runLocally(plan, std::move(success), std::move(failure));
}

void JarvoSmartScene::runLocally(const JVSceneRunPlan& plan, Done success, Failure failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto gateway = JarvoSmartDevice::deviceWithDeviceId(plan.gatewayId);
    // A send that fails is the run's failure: the gateway may have run the
    // scene all the same, so the cloud must not run it a second time.
    auto lanFailed = [failed](const NSError& cause) { failed(JVSceneError::localSendFailed(cause)); };
    if (!gateway) {
        // Nothing was sent: the cloud runs it.
        runInCloud(done, failed);
        return;
    }
    switch (plan.road) {
    case JVSceneRunPlan::Road::GatewayLan:
        gateway->publishMessageInLanWithBody(Value::dict({ { "sid", plan.localSceneId }, { "gid", plan.localSceneId } }),
            kLanGatewaySceneType, [done](const Value&) { done(); }, lanFailed);
        return;
    case JVSceneRunPlan::Road::GatewayLanAndCloud:
        // The gateway's part goes ahead; only the cloud's outcome is told.
        gateway->publishMessageInLanWithBody(Value::dict({ { "sid", plan.localSceneId }, { "gid", plan.localSceneId } }),
            kLanGatewaySceneType, [](const Value&) {}, [](const NSError&) {});
        runInCloud(done, failed);
        return;
    case JVSceneRunPlan::Road::NewLocalLan:
        gateway->publishMessageInLanWithBody(Value::dict({ { "sceneId", plan.localSceneId } }), kLanNewLocalSceneType,
            [done](const Value&) { done(); }, lanFailed);
        return;
    case JVSceneRunPlan::Road::NewLocalMqtt:
        gateway->publishCustomMessageWithData(Value::dict({ { "sceneId", plan.localSceneId } }),
            kMqttNewLocalSceneProtocol, done, failed);
        return;
    case JVSceneRunPlan::Road::Cloud:
        runInCloud(done, failed);
        return;
    }
}

std::int64_t JarvoSmartScene::recommendId(const Failure& failure) const
{
    const std::string& text = m_sceneModel->sceneId;
    std::int64_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || end != text.data() + text.size() || id == 0) {
        JVOnceOnMain::fail(failure, JVSceneError::make("Error scene"));
        return 0;
    }
    return id;
}

void JarvoSmartScene::triggerRecommendSceneWithHomeId(std::int64_t homeId, Done success, Failure failure)
{
    if (std::int64_t id = recommendId(failure))
        service()->triggerRecommendSceneWithSceneId(id, homeId, std::move(success), std::move(failure));
}

void JarvoSmartScene::removeRecommendSceneWithHomeId(std::int64_t homeId, Done success, Failure failure)
{
    if (std::int64_t id = recommendId(failure))
        service()->removeRecommendSceneWithSceneId(id, homeId, std::move(success), std::move(failure));
}

void JarvoSmartScene::saveRecommendSceneWithHomeId(std::int64_t homeId, SceneSuccess success, Failure failure)
{
    if (std::int64_t id = recommendId(failure))
        service()->saveRecommendSceneWithSceneId(id, homeId, JVSceneRuleExpr::build(*m_sceneModel), std::move(success),
            std::move(failure));
}

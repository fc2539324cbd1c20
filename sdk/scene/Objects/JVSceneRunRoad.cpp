#include "sdk/scene/Objects/JVSceneRunRoad.h"

#include "sdk/device/Model/JVRecordText.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVHomeCacheService.h"

std::string JVSceneRunRoad::idText(const Value& value)
{
    if (value.isInteger())
        return std::to_string(value.intValue());
    return jv_recordScalarText(value);
}

JVSceneRunRoad::Facts JVSceneRunRoad::kitFacts()
{
    Facts facts;
    facts.device = [](const std::string& devId) {
        JVSceneGatewayFacts f;
        auto device = devId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(devId);
        auto model = device ? device->deviceModel() : nullptr;
        if (!model)
            return f;
        f.cached = true;
        f.lanLinked = device->onlineMode() == 0;
        f.parentId = model->parentId();
        return f;
    };
    facts.firstMemberOfGroup = [](const std::string& groupId) -> std::string {
        auto group = JarvoSmartGroup::groupWithGroupId(groupId);
        auto model = group ? group->groupModel() : nullptr;
        if (!model)
            return {};
        auto members = JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(model->groupIdValue());
        return members.empty() || !members.front() ? std::string() : members.front()->devId();
    };
    return facts;
}

JVSceneRunPlan JVSceneRunRoad::plan(const JarvoSmartSceneModel& scene, const JarvoSmartSceneModel* cached,
    const Facts& facts)
{
    JVSceneRunPlan plan;
    if (scene.newLocalScene || (cached && cached->newLocalScene)) {
        const auto& actions = scene.actions.empty() && cached ? cached->actions : scene.actions;
        std::string deviceId;
        for (const auto& action : actions) {
            if (action->actionExecutor == "dpIssue") {
                deviceId = action->entityId;
                break;
            }
            if (action->actionExecutor == "deviceGroupDpIssue") {
                deviceId = facts.firstMemberOfGroup(action->entityId);
                break;
            }
        }
        std::string gatewayId = deviceId.empty() ? std::string() : facts.device(deviceId).parentId;
        JVSceneGatewayFacts gateway = gatewayId.empty() ? JVSceneGatewayFacts {} : facts.device(gatewayId);
        // A gateway the kit does not hold cannot be reached: the cloud runs it.
        if (!gateway.cached)
            return plan;
        plan.road = gateway.lanLinked ? JVSceneRunPlan::Road::NewLocalLan : JVSceneRunPlan::Road::NewLocalMqtt;
        plan.gatewayId = gatewayId;
        plan.localSceneId = scene.sceneId;
        return plan;
    }
    std::string gatewayId, sid;
    bool allLocal = true;
    for (const auto& action : scene.actions) {
        const Value& extra = action->extraProperty;
        bool local = extra.contains("gwId") && extra.contains("sid");
        allLocal = allLocal && local;
        if (local && gatewayId.empty() && sid.empty()) {
            gatewayId = idText(extra["gwId"]);
            sid = idText(extra["sid"]);
        }
    }
    if (gatewayId.empty() || sid.empty())
        return plan;
    JVSceneGatewayFacts gateway = facts.device(gatewayId);
    if (!gateway.cached || !gateway.lanLinked)
        return plan;
    plan.road = allLocal ? JVSceneRunPlan::Road::GatewayLan : JVSceneRunPlan::Road::GatewayLanAndCloud;
    plan.gatewayId = gatewayId;
    plan.localSceneId = sid;
    return plan;
}

/*
 * Decides whether the phone can send a scene's actions itself, and sends them. The checks work
 * only on a Facts value, which kitFacts() fills from the kit and a test can fill by hand.
 * shouldExecuteSceneInLocalLan() is asked first; executeSceneInLocalLan() then passes each
 * supported action to executeAction(), which picks the transport by executor and group type.
 * Failures return one by one with the action's entity id.
 */
#include "features/scene/run/JVSmartSceneLocalLanExecutor.h"

#include <cmath>

#include "foundation/date/NSDateJVHelpers.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Reachability.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "sdk/mesh/group/JarvoSmartBleMeshGroup.h"
#include "sdk/scene/Model/JVSceneError.h"

namespace {

// Two separate numberings: the kinds are compared with a device's deviceType, the group types with
// a group model's type(). The value 1 is kBleKind in the first and kMeshGroupType in the second.
constexpr std::uint64_t kBleKind = 1;
constexpr std::uint64_t kMeshKind = 6;
constexpr std::uint64_t kSigMeshKind = 12;
constexpr std::uint64_t kMeshGroupType = 1;
constexpr std::uint64_t kSigMeshGroupType = 3;

std::string gatewayOf(const JarvoSmartSceneActionModel& action)
{
    // The id may be stored as a number or as text: 42 and "42" both give "42". Anything else gives
    // an empty string, which callers treat as no gateway.
    const Value& gwId = action.extraProperty["gwId"];
    if (gwId.isInteger())
        return std::to_string(gwId.intValue());
    return gwId.isString() ? gwId.stringValue() : std::string();
}

std::vector<std::shared_ptr<JarvoSmartDeviceModel>> membersOf(const std::shared_ptr<JarvoSmartGroup>& group)
{
    auto model = group ? group->groupModel() : nullptr;
    if (!model)
        return {};
    return JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(model->groupIdValue());
}

} // namespace

JVSmartSceneLocalLanExecutor::Facts JVSmartSceneLocalLanExecutor::kitFacts()
{
    Facts facts;
    // Devices and group members are looked up at each call, while mqttConnected and onWifi below
    // are read once, when the facts are made. Fetch new facts for each run.
    facts.device = [](const std::string& devId) -> std::optional<Device> {
        auto device = devId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(devId);
        auto model = device ? device->deviceModel() : nullptr;
        if (!model)
            return std::nullopt;
        Device d;
        d.deviceType = model->deviceType();
        d.online = model->isOnline();
        d.cloudOnline = model->isCloudOnline();
        d.localOnline = model->isLocalOnline();
        d.meshBleOnline = model->isMeshBleOnline();
        d.onlineMode = device->onlineMode();
        return d;
    };
    facts.groupMembers = [](const std::string& groupId) {
        std::vector<std::string> ids;
        for (const auto& member : membersOf(JarvoSmartGroup::groupWithGroupId(groupId)))
            if (member)
                ids.push_back(member->devId());
        return ids;
    };
    auto channel = jvDeviceKitChannel();
    facts.mqttConnected = channel && channel->connectState() == 2;
    facts.onWifi = Reachability::reachabilityForInternetConnection()->isReachableViaWiFi();
    return facts;
}

bool JVSmartSceneLocalLanExecutor::isSupportedActionExecutor(const std::string& executor)
{
    return executor == "dpIssue" || executor == "deviceGroupDpIssue" || executor == "irIssueVii";
}

bool JVSmartSceneLocalLanExecutor::deviceIsLocal(const std::optional<Device>& device)
{
    // A device the cache does not hold stops nothing; its send does nothing.
    if (!device)
        return true;
    // A cloud connection alone does not count as local. With online and cloudOnline true,
    // localOnline must be true as well; with cloudOnline false, online is enough.
    if (device->deviceType == kBleKind)
        return device->online && (!device->cloudOnline || device->localOnline);
    // For mesh kinds only the Bluetooth mesh state decides; online and onlineMode are not looked
    // at.
    if (device->deviceType == kMeshKind || device->deviceType == kSigMeshKind)
        return device->meshBleOnline;
    return device->onlineMode == 0;
}

// True when no action stands against a local run. Some branches clear the flag and others return
// at once, but the result is the same. A scene without actions would give true, which is why
// shouldExecuteSceneInLocalLan() rejects it beforehand.
bool JVSmartSceneLocalLanExecutor::isAllActionLocalOnLine(const JarvoSmartSceneModel& scene, const Facts& facts)
{
    bool local = true;
    for (const auto& action : scene.actions) {
        if (!action)
            continue;
        const std::string& executor = action->actionExecutor;
        if (!isSupportedActionExecutor(executor)) {
            local = false;
            continue;
        }
        if (executor == "deviceGroupDpIssue") {
            // One member out of reach rules out the whole group. A group with no known members
            // passes, as there is nothing to object.
            for (const auto& member : facts.groupMembers(action->entityId))
                if (!deviceIsLocal(facts.device(member))) {
                    local = false;
                    break;
                }
        } else if (executor == "dpIssue") {
            if (!deviceIsLocal(facts.device(action->entityId)))
                return false;
        } else {
            std::string gateway = gatewayOf(*action);
            auto device = gateway.empty() ? std::nullopt : facts.device(gateway);
            // A missing or uncached gateway does not block the local road; executeAction() then
            // reports "Error device" for that action.
            if (device && device->onlineMode != 0)
                return false;
        }
    }
    return local;
}

// A looser test than isAllActionLocalOnLine(): one online device, member or gateway is enough.
// Here an uncached device counts as not online, whereas deviceIsLocal() lets it pass.
bool JVSmartSceneLocalLanExecutor::hasLocalOnlineDeviceInScene(const JarvoSmartSceneModel& scene, const Facts& facts)
{
    auto online = [&](const std::string& devId) {
        auto device = devId.empty() ? std::nullopt : facts.device(devId);
        return device && device->online;
    };
    for (const auto& action : scene.actions) {
        if (!action || !isSupportedActionExecutor(action->actionExecutor))
            continue;
        if (action->actionExecutor == "deviceGroupDpIssue") {
            for (const auto& member : facts.groupMembers(action->entityId))
                if (online(member))
                    return true;
        } else if (action->actionExecutor == "dpIssue") {
            if (online(action->entityId))
                return true;
        } else if (online(gatewayOf(*action))) {
            return true;
        }
    }
    return false;
}

bool JVSmartSceneLocalLanExecutor::shouldExecuteSceneInLocalLan(const JarvoSmartSceneModel& scene, const Facts& facts)
{
    if (scene.actions.empty())
        return false;
    if (isAllActionLocalOnLine(scene, facts))
        return true;
    // The fallback for a phone on Wi-Fi whose MQTT channel is down. Take a lamp that is online
    // with onlineMode 1: the strict check above fails, yet the scene goes local if mqttConnected
    // is false and onWifi is true. With MQTT connected it is left to the other roads.
    if (facts.mqttConnected || !facts.onWifi || !hasLocalOnlineDeviceInScene(scene, facts))
        return false;
    // Sending skips unsupported executors, so a single one keeps the scene off this road instead
    // of being lost without a word.
    for (const auto& action : scene.actions)
        if (!action || !isSupportedActionExecutor(action->actionExecutor))
            return false;
    return true;
}

// Sends are started in scene order, and none waits for the success callback of the one before.
void JVSmartSceneLocalLanExecutor::executeSceneInLocalLan(const JarvoSmartSceneModel& scene, SendFailure failed)
{
    for (const auto& action : scene.actions)
        if (action && isSupportedActionExecutor(action->actionExecutor))
            executeAction(*action, failed);
}

// Time and user id are passed in rather than read here, so the same arguments give the same body.
Value JVSmartSceneLocalLanExecutor::infraredBody(const std::string& gatewayId, const Value& dps, std::int64_t now,
    const std::string& uid)
{
    return Value::dict({ { "devId", gatewayId }, { "dps", dps }, { "t", now }, { "uid", uid } });
}

void JVSmartSceneLocalLanExecutor::executeAction(const JarvoSmartSceneActionModel& action, SendFailure failed)
{
    const Value& dps = action.executorProperty;
    std::string entityId = action.entityId;
    // Copies the entity id, because the answer may come after the action is gone, and moves to the
    // main queue, where the sheet lives. Infrared failures also carry the action's id, not the
    // gateway's, so the sheet can match the row.
    auto fail = [failed, entityId](const NSError& error) {
        if (failed)
            DispatchQueue::main()->async([failed, entityId, error] { failed(entityId, error); });
    };
    auto unknown = [fail] { fail(JVSceneError::make("Error device")); };
    if (action.actionExecutor == "deviceGroupDpIssue") {
        auto group = JarvoSmartGroup::groupWithGroupId(action.entityId);
        auto model = group ? group->groupModel() : nullptr;
        if (!model)
            return unknown();
        if (model->type() == kMeshGroupType) {
            auto meshGroup = JarvoSmartBleMeshGroup::meshGroupWithGroupId(model->groupIdValue());
            auto meshModel = meshGroup ? meshGroup->meshGroupModel() : nullptr;
            auto mesh = JarvoSmartBleMesh::current();
            if (!meshModel || !mesh)
                return unknown();
            // The address is sent in decimal, leading zeros dropped.
            std::string localId = std::to_string(std::strtoll(meshModel->localId().c_str(), nullptr, 10));
            // The captured mesh is not used in the callbacks; it keeps the object alive for as
            // long as they are held. The other sends below do the same with their group or device.
            mesh->multiPublishWithLocalId(localId, meshModel->pcc(), dps, [mesh] {}, [mesh, fail](const NSError& e) { fail(e); });
            return;
        }
        if (model->type() == kSigMeshGroupType) {
            // This branch takes the group id from the action's text as a decimal number; text
            // without leading digits gives 0.
            auto meshGroup = JarvoSmartBleMeshGroup::meshGroupWithGroupId(std::strtoll(action.entityId.c_str(), nullptr, 10));
            if (!meshGroup)
                return unknown();
            meshGroup->publishDps(dps, [meshGroup] {}, [meshGroup, fail](const NSError& e) { fail(e); });
            return;
        }
        // Members are told one by one and their failures are dropped, so a single unreachable
        // member does not fail the group's row.
        for (const auto& member : membersOf(group))
            if (auto device = member ? JarvoSmartDevice::deviceWithDeviceId(member->devId()) : nullptr)
                device->publishDps(dps, [device] {}, [device](const NSError&) {});
        // The members' own reports settle the row; the group's send failing means none was told.
        group->publishDps(dps, [group] {}, [group, fail](const NSError& e) { fail(e); });
        return;
    }
    if (action.actionExecutor == "dpIssue") {
        auto device = JarvoSmartDevice::deviceWithDeviceId(action.entityId);
        if (!device)
            return unknown();
        device->publishDps(dps, kLocalFirstMode, [device] {}, [device, fail](const NSError& e) { fail(e); });
        return;
    }
    if (action.actionExecutor == "irIssueVii") {
        std::string gatewayId = gatewayOf(action);
        auto gateway = gatewayId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(gatewayId);
        // The body needs a gateway and values, so either one missing is reported as "Error device"
        // before anything is sent.
        if (!gateway || dps.isNil() || !gateway->deviceModel())
            return unknown();
        std::string uid = JarvoUser::isLogin() ? JarvoUser::sharedInstance()->uid() : std::string();
        // Whole seconds, rounded down: 1700.9 is sent as 1700.
        auto now = static_cast<std::int64_t>(std::floor(JV_TimestampSEC()));
        gateway->publishMessageInLanWithBody(infraredBody(gatewayId, dps, now, uid), kLanInfraredType,
            [gateway](const Value&) {}, [gateway, fail](const NSError& e) { fail(e); });
    }
}

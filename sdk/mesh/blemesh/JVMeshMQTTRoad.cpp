/*
 * Sends mesh data points over MQTT, or through a cloud request when the channel is not connected,
 * and subscribes to the mesh topics. publish() checks its input and the cached mesh record, then
 * takes one of the two roads; bodyFor() shapes what the MQTT road carries. After a cloud publish
 * succeeds, showCloudPublished() updates the cached device later on the main queue. The counter
 * behind nextPublishS() is shared by all callers and has its own lock.
 */
#include "sdk/mesh/blemesh/JVMeshMQTTRoad.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <openssl/rand.h>

#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/mqtt/JarvoSmartPublishMessageModel.h"
#include "platform/foundation/Dispatch.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"

namespace JVMeshMQTTRoad {

namespace {

NSError systemError()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error"));
}

std::int64_t nextPublishS()
{
    static std::mutex lock;
    static std::uint32_t counter = 0;
    std::lock_guard l(lock);
    // The counter starts at a random point and is drawn again when it reaches 0xFFFFFF. The
    // remainder is at most 0xFFFFFE, so the numbers returned stay below 0xFFFFFF; in between, each
    // call gets the previous number plus one.
    if (counter == 0 || counter == 0xFFFFFF) {
        std::uint32_t r = 0;
        RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r);
        counter = r % 0xFFFFFF;
    }
    return counter++;
}

} // namespace

Value bodyFor(const Value& dps, const std::string& nodeId, const std::string& pcc, bool multi, std::int64_t protocol)
{
    if (protocol != 5)
        return dps;
    // The empty node id is tested before multi, so the form for every node is chosen even when
    // multi is set.
    if (nodeId.empty())
        return Value::dict({ { "ctype", 1 }, { "dps", dps }, { "pcc", pcc } });
    return Value::dict({ { "cid", nodeId }, { "ctype", multi ? 2 : 0 }, { "dps", dps }, { "pcc", pcc } });
}

void publish(const Value& dps, const std::string& nodeId, const std::string& meshId, const std::string& pcc,
    const std::string& pv, bool multi, std::int64_t protocol, Success success, Failure failure)
{
    // Both blocks are wrapped before the first check, so early failures reach the caller the same
    // way as late ones. The originals are moved from and must not be used below.
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto mesh = JVHomeCacheService::sharedInstance()->getMeshModelWithMeshId(meshId);
    // The cached mesh record supplies the local key for MQTT and the home id for the cloud road,
    // so without it neither road can be taken.
    if (dps.isNilOrNull() || pv.empty() || !mesh || mesh->localKey().empty()) {
        failed(systemError());
        return;
    }
    auto channel = jvDeviceKitChannel();
    if (channel && channel->connectState() == 2) {
        Value body = bodyFor(dps, nodeId, pcc, multi, protocol);
        JV_BLEMESH_LOG_INFO(" pusblishMeshDps ------ " + body.toJSON() + " ----- pv: " + pv + " -- ");
        JarvoSmartPublishMessageModel model;
        model.setBody(body);
        // The envelope names the channel it is sealed for: the mesh's topic.
        model.setDevId(meshId);
        model.setLocalKey(mesh->localKey());
        model.setTime(std::floor(jvsdk_serverTimeIntervalSince1970()));
        model.setProtocol(protocol);
        // The version travels as a number: "2.2" becomes 2.2.
        model.setPv(std::strtod(pv.c_str(), nullptr));
        model.setPublishR(0);
        model.setPublishS(nextPublishS());
        channel->publishMessageWithMessageModel(model, "smart/mb/out/" + meshId, done, failed);
        return;
    }
    // The cloud request names a single device id, so a group or an empty node id has no way
    // through and fails.
    if (multi || nodeId.empty()) {
        failed(systemError());
        return;
    }
    unsigned node = JVBLEMeshNodeId::fromCloud(nodeId);
    std::shared_ptr<JarvoSmartDeviceModel> target;
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(mesh->homeId()))
        if (device->deviceType() == 6 && node != 0 && JVBLEMeshNodeId::fromRecord(device->nodeId()) == node) {
            target = device;
            break;
        }
    if (!target) {
        failed(systemError());
        return;
    }
    JV_BLEMESH_LOG_INFO("mesh publish through the cloud: " + target->devId() + " " + dps.toJSON());
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.device.dp.publish",
        Value::dict({ { "gwId", meshId }, { "devId", target->devId() }, { "dps", dps.toJSON() }, { "pcc", pcc } }), "1.0",
        [request, done, devId = target->devId(), dps](const Value&) {
            done();
            JV_BLEMESH_LOG_INFO("mesh publish went through the cloud: " + devId);
            showCloudPublished(devId, dps);
        },
        [request, failed](const NSError& error) { failed(error); });
}

void showCloudPublished(const std::string& devId, const Value& dps)
{
    // The device is looked up and its points are read after the delay, so a device removed
    // meanwhile is skipped and values that arrived during the wait are kept in the merge.
    DispatchQueue::main()->after(kCloudPublishedDelay, [devId, dps] {
        auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
        if (!device || !dps.isDictionary())
            return;
        Value merged = device->dps().isDictionary() ? device->dps() : Value::dict();
        Value changed = Value::dict();
        for (const auto& [key, value] : dps.dictionaryValue())
            if (merged.contains(key)) {
                merged.set(key, value);
                changed.set(key, value);
            }
        if (changed.count() == 0)
            return;
        device->setDps(merged);
        JVSDKNotification::jvsdk_postNotificationName_object(kNotificationDeviceDpsUpdate,
            JVNotificationPayload::make(Value::dict({ { "gwId", devId }, { "devId", devId }, { "dps", changed } })));
    });
}

void subscribeAllMeshTopic()
{
    if (!JarvoSmartUser::sharedInstance()->isLogin())
        return;
    auto channel = jvDeviceKitChannel();
    // Each mesh is subscribed with its own local key and numeric version, the same two values
    // publish() puts in its message for that mesh.
    for (const auto& mesh : JVHomeCacheService::sharedInstance()->getAllMeshList())
        channel->subscribeToTopic("smart/mb/in/" + mesh->meshId(),
            Value::dict({ { "gwId", mesh->meshId() }, { "localKey", mesh->localKey() },
                { "pv", std::strtod(mesh->pv().c_str(), nullptr) } }),
            nullptr, nullptr);
}

} // namespace JVMeshMQTTRoad

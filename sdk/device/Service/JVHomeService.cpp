#include "sdk/device/Service/JVHomeService.h"

#include "foundation/sdk/JVSDKNotification.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Service/JVDeviceKitLog.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheArchive.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMeshOnlineStatus.h"

JV_REGISTER_CLASS(JVHomeService);

void JVHomeService::loadHomeDataWithHomeId(std::int64_t homeId, Done success, Failure failure)
{
    auto cache = JVHomeCacheService::sharedInstance();
    auto home = cache->getHomeInfoWithHomeId(homeId);
    bool customMember = home && home->role() < 0;
    Value none = Value::dict();
    addApiRequest("jarvo.m.my.group.mesh.list", none, "2.0");
    addApiRequest("jarvo.m.location.get", Value::dict({ { "gid", homeId } }), "3.0");
    addApiRequest("jarvo.m.my.group.device.group.list", none, "3.0");
    addApiRequest("jarvo.m.my.group.device.list", none, "1.0");
    if (customMember)
        addApiRequest("jarvo.m.my.rule.device.list", none, "1.0");
    addApiRequest("jarvo.m.device.ref.info.my.list", Value::dict({ { "zigbeeGroup", true } }), "5.0");
    addApiRequest("jarvo.m.my.group.device.relation.list", none, "2.0");
    addApiRequest("jarvo.m.my.group.device.sort.list", none, "1.0");
    addApiRequest("jarvo.m.my.shared.device.group.list", none, "2.0");
    addApiRequest("jarvo.m.my.shared.device.list", none, "1.0");

    auto self = sharedFromThis<JVHomeService>();
    JVSessionTag tag = JVSessionTag::current();
    // The cloud may hear a device's report after answering; what the app
    // heard since asking is newer than the answer.
    JVReportedDps::Mark askedAt = JVReportedDps::shared().mark();
    sendRequest(Value::dict({ { "gid", homeId } }),
        [self, tag, homeId, askedAt, success, failure](const std::vector<JVApiMergeModel>& models) {
            DispatchQueue::global()->async([self, tag, homeId, askedAt, models, success, failure] {
                if (!tag.isCurrent()) {
                    self->failForEndedSession(failure);
                    return;
                }
                auto cache = JVHomeCacheService::sharedInstance();
                JVSessionScope scope(tag);
                Value results = Value::array();
                for (const auto& model : models) {
                    if (!model.success()) {
                        // What came before stays in the cache; this result ends the load.
                        JVHomeCacheArchive::applyHomeDetail(*cache, homeId, results, askedAt);
                        cache->drain();
                        self->askMeshRelations(tag, homeId, results);
                        NSError error = model.error().value_or(NSError("JarvoSmartErrorDomain", 1501, "batch result failed"));
                        DispatchQueue::main()->async([failure, error] { if (failure) failure(error); });
                        return;
                    }
                    results.append(model.archive());
                }
                JVHomeCacheArchive::applyHomeDetail(*cache, homeId, results, askedAt);
                cache->drain();
                if (!tag.isCurrent()) {
                    // Whatever the load queued was dropped; nothing of it is kept.
                    self->failForEndedSession(failure);
                    return;
                }
                self->askMeshRelations(tag, homeId, results);
                cache->subscribeAllTopic();
                JVSDKNotification::jvsdk_postNotificationName(kNotificationCheckBLEDevice);
                DispatchQueue::main()->async([success] { if (success) success(); });
                if (auto status = JVHomeCacheArchive::writeHomeDetail(tag, homeId, results); !status)
                    JV_DEVICE_LOG_WARN("home detail archive not written: " + status.error().message());
            });
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
            JVSDKNotification::jvsdk_postNotificationName(kNotificationGatewayListRefreshedFailed);
        });
}

void JVHomeService::failForEndedSession(const Failure& failure)
{
    JV_DEVICE_LOG_INFO("home detail dropped: the session that asked for it has ended");
    NSError error("JarvoSmartErrorDomain", kErrorSessionEnded, "the account changed during the load");
    DispatchQueue::main()->async([failure, error] { if (failure) failure(error); });
}

void JVHomeService::updateDeviceAndGroupOrder(const Value& orderList, std::int64_t homeId, Done success,
    Failure failure)
{
    requestWithApiName("jarvo.m.my.group.device.sort.list.update",
        Value::dict({ { "gid", homeId }, { "displayContent", orderList.toJSON() } }), "1.0",
        [homeId, success](const Value& result) {
            if (!success)
                return;
            JVHomeCacheService::sharedInstance()->updateDeviceOrGroupOrder(result, homeId);
            success();
        },
        failure);
}

void JVHomeService::askMeshRelations(const JVSessionTag& tag, std::int64_t homeId, const Value& results)
{
    std::string meshId;
    for (const Value& result : results.arrayValue())
        if (result["a"].stringValue() == "jarvo.m.my.group.mesh.list" && result["result"].isDictionary()) {
            const Value& meshes = result["result"]["mesh"];
            if (meshes.isArray() && meshes.count() > 0)
                meshId = meshes[0]["meshId"].stringValue();
        }
    if (meshId.empty())
        return;
    // Sent from the main queue like every call; the mesh table reads the
    // cache, which it may do there.
    auto self = sharedFromThis<JVHomeService>();
    DispatchQueue::main()->async([self, tag, meshId, homeId] {
        self->requestWithApiName("jarvo.m.mesh.relation.list", Value::dict({ { "meshId", meshId } }), "1.0",
            [tag, homeId](const Value& relations) {
                if (tag.isCurrent())
                    JVMeshOnlineStatus::sharedInstance()->updateMeshOnlineStatus(relations, homeId);
            },
            [](const NSError& error) {
                JV_DEVICE_LOG_WARN("mesh relations not loaded: " + error.message());
            });
    });
}

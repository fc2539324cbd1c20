#include "features/scene/action/JVSceneActionService.h"

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

NSError actionAnswerError(const std::string& what)
{
    return NSError("JVSceneActionErrorDomain", 1501, what);
}

} // namespace

std::shared_ptr<JVSceneActionService> JVSceneActionService::shared()
{
    static auto service = std::make_shared<JVSceneActionService>();
    return service;
}

std::shared_ptr<JarvoSmartRequest> JVSceneActionService::request()
{
    // One request object per call: a call belongs to the session it began in.
    return std::make_shared<JarvoSmartRequest>();
}

void JVSceneActionService::getActionGroupListAndDeviceListWithHomeId(std::int64_t homeId,
    std::function<void(const JVSceneActionTargets&)> success, Failure failure)
{
    auto call = request();
    call->requestWithApiName("jarvo.m.linkage.dev.group.list", Value::dict({ { "gid", homeId } }), "3.0",
        [success, failure, call](const Value& result) {
            if (!result.isDictionary()) {
                if (failure)
                    failure(actionAnswerError("the cloud did not answer the devices of the home"));
                return;
            }
            JVSceneActionTargets targets;
            auto cache = JVHomeCacheService::sharedInstance();
            for (const auto& id : result["deviceIds"].arrayValue()) {
                targets.deviceIds.push_back(id.stringValue());
                if (auto device = cache->getDeviceInfoWithDevId(id.stringValue()))
                    targets.deviceList.push_back(device);
            }
            for (const auto& id : result["groupIds"].arrayValue()) {
                targets.groupIds.push_back(id.stringValue());
                if (auto group = cache->getGroupInfoWithGroupId(id.intValue()))
                    targets.groupList.push_back(group);
            }
            targets.extendsDictionary = result["exts"].isDictionary() ? result["exts"] : Value::dict();
            if (success)
                success(targets);
        },
        [failure, call](const NSError& error) {
            if (failure)
                failure(error);
        });
}

namespace {

void cachedDevices(const std::shared_ptr<JarvoSmartRequest>& call, const char* api, const Value& post, const Value& query,
    std::function<void(const JVSceneActionService::Devices&)> success, JVSceneActionService::Failure failure)
{
    call->requestWithApiName(api, post, query, "1.0",
        [success, call](const Value& result) {
            JVSceneActionService::Devices devices;
            auto cache = JVHomeCacheService::sharedInstance();
            for (const auto& entry : result.arrayValue())
                if (auto device = cache->getDeviceInfoWithDevId(entry["devId"].stringValue()))
                    devices.push_back(device);
            if (success)
                success(devices);
        },
        [failure, call](const NSError& error) {
            if (failure)
                failure(error);
        });
}

} // namespace

void JVSceneActionService::getLockDeviceListWithHomeId(std::int64_t homeId, std::function<void(const Devices&)> success,
    Failure failure)
{
    cachedDevices(request(), "jarvo.m.linkage.cond.dev.list", Value::dict({ { "type", 11 } }), Value::dict({ { "gid", homeId } }),
        std::move(success), std::move(failure));
}

void JVSceneActionService::getFaceDeviceListWithHomeId(std::int64_t homeId, std::function<void(const Devices&)> success,
    Failure failure)
{
    cachedDevices(request(), "jarvo.m.linkage.face.dev.list", Value::dict({ { "gid", homeId } }), Value::dict(), std::move(success),
        std::move(failure));
}

void JVSceneActionService::getActionDeviceDPListWithDevId(const std::string& devId, std::function<void(const Functions&)> success,
    Failure failure)
{
    auto call = request();
    call->requestWithApiName("jarvo.m.linkage.function.list", Value::dict({ { "devId", devId } }), "1.0",
        [success, call](const Value& result) {
            if (success)
                success(JarvoSmartSceneFeatureModel::listFromJSON(result));
        },
        [failure, call](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVSceneActionService::getActionGroupDPListWithGroupId(const std::string& groupId,
    std::function<void(const Functions&)> success, Failure failure)
{
    auto call = request();
    call->requestWithApiName("jarvo.m.linkage.function.list", Value::dict({ { "groupId", groupId } }), "1.0",
        [success, call](const Value& result) {
            if (success)
                success(JarvoSmartSceneFeatureModel::listFromJSON(result));
        },
        [failure, call](const NSError& error) {
            if (failure)
                failure(error);
        });
}

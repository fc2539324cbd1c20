/*
 * Asks the cloud for the functions of one device or one group and turns the JSON answer into
 * feature models. Both methods call the same API and differ in the id they send.
 */
#include "features/scene/action/JVSceneActionService.h"

#include "sdk/base/api/JarvoSmartRequest.h"

std::shared_ptr<JVSceneActionService> JVSceneActionService::shared()
{
    // Allocated once and never deleted, so the service stays usable while other statics are
    // destroyed at exit.
    static auto& service = *new auto(std::make_shared<JVSceneActionService>());
    return service;
}

std::shared_ptr<JarvoSmartRequest> JVSceneActionService::request()
{
    // One request object per call: a call belongs to the session it began in.
    return std::make_shared<JarvoSmartRequest>();
}

void JVSceneActionService::getActionDeviceDPListWithDevId(const std::string& devId, std::function<void(const Functions&)> success,
    Failure failure)
{
    auto call = request();
    // Both blocks capture `call`, as this method's own reference to the request ends when it
    // returns.
    call->requestWithApiName("jarvo.m.linkage.function.list", Value::dict({ { "devId", devId } }), "1.0",
        [success, call](const Value& result) {
            // An empty block is allowed; the answer is then dropped without being parsed.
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

/*
 * Both public calls differ only in the key they send, devId or groupId, and share functionList,
 * which issues the request and parses the answer into feature models.
 */
#include "features/scene/action/JVEditFeatureService.h"

#include "sdk/base/api/JarvoSmartRequest.h"

void JVEditFeatureService::functionList(const Value& params, std::function<void(const Functions&)> success, Failure failure)
{
    // One request object per call: a call belongs to the session it began in.
    auto call = std::make_shared<JarvoSmartRequest>();
    // Both blocks hold the request, so it outlives this function's own pointer for as long as
    // either block is kept. Either callback may be empty, so each is tested before use.
    call->requestWithApiName("jarvo.m.linkage.function.list", params, "1.0",
        [success, call](const Value& result) {
            if (success)
                success(JarvoSmartSceneFeatureModel::listFromJSON(result));
        },
        [failure, call](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVEditFeatureService::getActionDeviceDPListWithDevId(const std::string& devId, std::function<void(const Functions&)> success,
    Failure failure)
{
    functionList(Value::dict({ { "devId", devId } }), std::move(success), std::move(failure));
}

void JVEditFeatureService::getActionGroupDPListWithGroupId(const std::string& groupId,
    std::function<void(const Functions&)> success, Failure failure)
{
    functionList(Value::dict({ { "groupId", groupId } }), std::move(success), std::move(failure));
}

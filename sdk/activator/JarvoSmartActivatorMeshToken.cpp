// The pairing token of a proprietary mesh node, asked with the node's
// options and the home of its mesh.

#include "foundation/sdk/NSDateJVSDK.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Service/JVHomeCacheService.h"

void JarvoSmartActivator::getTokenWithMeshId(const std::string& meshId, const std::string& nodeId,
    const std::string& productId, const std::string& uuid, const std::string& authKey, const std::string& version,
    TokenSuccess success, Failure failure)
{
    auto mesh = JVHomeCacheService::sharedInstance()->getMeshModelWithMeshId(meshId);
    std::int64_t gid = mesh ? mesh->homeId() : 0;
    Value params = Value::dict({ { "options",
        Value::dict({ { "meshId", meshId }, { "nodeId", nodeId }, { "encryptedAuthKey", authKey }, { "uuid", uuid },
            { "productKey", productId }, { "ver", version } }) } });
    if (std::string zone = jvsdk_timeZone(); !zone.empty())
        params.set("timeZone", zone);
    // Its own request object, kept until the one answer.
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName(kTokenApi, params, Value::dict({ { "gid", gid } }), "1.0",
        [request, success, failure](const Value& result) { answerToken(result, success, failure); },
        [request, failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

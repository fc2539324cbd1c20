/*
 * Fetches the recommended room names through one shared request object and checks the shape of the
 * reply before passing it on.
 */
#include "features/family/room/JVSmartRoomRequestBiz.h"

#include <mutex>

#include "foundation/sdk/NSErrorJVSDK.h"

JV_REGISTER_CLASS(JVSmartRoomRequestBiz);

std::shared_ptr<JVSmartRoomRequestBiz> JVSmartRoomRequestBiz::sharedInstance()
{
    static std::once_flag once;
    // The pointer is allocated and never deleted, so the instance outlives static destruction at
    // exit.
    static std::shared_ptr<JVSmartRoomRequestBiz>& instance = *new std::shared_ptr<JVSmartRoomRequestBiz>();
    std::call_once(once, [] { instance = std::make_shared<JVSmartRoomRequestBiz>(); });
    return instance;
}

void JVSmartRoomRequestBiz::getRecommendRoomInfo(Completion completion)
{
    requestWithApiName(kApiName, Value(), "1.0",
        [completion](const Value& result) {
            // An empty completion is accepted; the request is still sent and its answer dropped.
            if (!completion)
                return;
            if (!result.isArray())
                return completion(Value(), jvsdk_errorWithCodeString("", "the recommended rooms are not a list"));
            completion(result, std::nullopt);
        },
        [completion](const NSError& error) {
            if (completion)
                completion(Value(), error);
        });
}

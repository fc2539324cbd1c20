#include "sdk/scene/Service/JVSceneCoverService.h"

#include "platform/foundation/Dispatch.h"

JV_REGISTER_CLASS(JVSceneCoverService);

void JVSceneCoverService::getSmartSceneBackgroundCoverWithsuccess_failure(Raw success, Failure failure)
{
    coverList("1.0", std::move(success), std::move(failure));
}

void JVSceneCoverService::getSmartSceneCustomStyleListWithSuccess_failure(Raw success, Failure failure)
{
    coverList("2.0", std::move(success), std::move(failure));
}

void JVSceneCoverService::coverList(const char* version, Raw success, Failure failure)
{
    // The answer reaches its block on a turn of its own, after whatever
    // else the delivering turn does.
    requestWithApiName("jarvo.m.linkage.res.cover.list", Value::dict(), version,
        [success](const Value& result) {
            DispatchQueue::main()->async([success, result] {
                if (success)
                    success(result);
            });
        },
        [failure](const NSError& error) {
            DispatchQueue::main()->async([failure, error] {
                if (failure)
                    failure(error);
            });
        });
}

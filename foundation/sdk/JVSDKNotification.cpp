/*
 * The shorter calls fill in a null object or empty user info and end in the longest one, the
 * single place where a post is queued.
 */
#include "foundation/sdk/JVSDKNotification.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"

void JVSDKNotification::jvsdk_postNotificationName(std::string name)
{
    jvsdk_postNotificationName_object_userInfo(std::move(name), nullptr, Value());
}

void JVSDKNotification::jvsdk_postNotificationName_object(std::string name, std::shared_ptr<NSObject> object)
{
    jvsdk_postNotificationName_object_userInfo(std::move(name), std::move(object), Value());
}

void JVSDKNotification::jvsdk_postNotificationName_object_userInfo(std::string name,
    std::shared_ptr<NSObject> object, Value userInfo)
{
    // The block owns the name, object and user info, so they stay alive until the main queue runs
    // it.
    DispatchQueue::main()->async([name = std::move(name), object = std::move(object), userInfo = std::move(userInfo)] {
        NSNotificationCenter::defaultCenter().post(name, object, userInfo);
    });
}

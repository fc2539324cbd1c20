#pragma once
// Posting notifications for the SDK. Every post is queued on the main queue,
// even from the main thread, so observers always run on the main thread and
// never inside the caller's own call.
//
// Thread-safety: callable from any thread.

#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVSDKNotification {
public:
    static void jvsdk_postNotificationName(std::string name);
    static void jvsdk_postNotificationName_object(std::string name, std::shared_ptr<NSObject> object);
    static void jvsdk_postNotificationName_object_userInfo(std::string name, std::shared_ptr<NSObject> object,
        Value userInfo);
};

#pragma once
// JVSmartPushConfirmProtocol: confirming a received push to the cloud and
// fetching the pushes the cloud still holds as unconfirmed, as requests
// ready to post. The app and the notification extension both use it; the
// design's spelling "comfirm" is kept.
//
// Each call ends in exactly one of its blocks (none when that block is
// empty). The confirmation's blocks and the fetch's failure run on the
// main queue; the fetch's success runs on the notification centre's queue.

#include <functional>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "platform/foundation/Value.h"
#include "sdk/base/push/JVPushNotificationRequest.h"

class JVSmartPushConfirmProtocol {
public:
    static constexpr const char* kProtocolName = "JVSmartPushConfirmProtocol";
    using ConfirmSuccess = std::function<void(bool accepted)>;
    // An empty list stands for nil: nothing left to post.
    using FetchSuccess = std::function<void(std::vector<UNNotificationRequest> requests)>;
    using Failure = std::function<void(const NSError& error)>;

    virtual ~JVSmartPushConfirmProtocol() = default;
    // `accepted`: the cloud took the receipt and a user is signed in.
    virtual void comfirmRemoteNotificationReceived(const Value& payload, ConfirmSuccess success, Failure failure) = 0;
    // `received` may be nil (the app's catch-up). Leaves out the received
    // push and whatever the notification centre shows already.
    virtual void fetchUnconfirmedRemoteNotificationWithReceived(const Value& received, JVPushContentProcess process,
        FetchSuccess success, Failure failure) = 0;
};

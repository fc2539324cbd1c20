#pragma once
// JVSmartPushNotificationBaseService: the push-receipt service
// ("jarvo.m.push.msg.confirm" and "jarvo.m.push.msg.fetch" 2.0,
// docs/protocols.md section 25). It echoes the delivery's serial number and
// sign; the cloud checks them.
//
//   JVSmartPushNotificationBaseService::shareInstance()->comfirmRemoteNotificationReceived(payload,
//       [](bool accepted) { ... }, [](const NSError& error) { ... });
//
// The fetch reads the delivered list of UNUserNotificationCenter's current
// centre (the app group's), so a push already on screen, under its request
// identifier, record id or message id, is not handed back again.
//
// Thread-safety: call from any thread; see JVSmartPushConfirmProtocol for
// where the blocks run. Keeps no state between calls.

#include <memory>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/push/JVSmartPushConfirmProtocol.h"

class JVSmartPushNotificationBaseService : public JarvoSmartRequest, public JVSmartPushConfirmProtocol {
    JV_CLASS(JVSmartPushNotificationBaseService, JarvoSmartRequest)
public:
    static constexpr const char* kConfirmApi = "jarvo.m.push.msg.confirm";
    static constexpr const char* kFetchApi = "jarvo.m.push.msg.fetch";
    static constexpr const char* kVersion = "2.0";
    static constexpr const char* kLogModule = "JVSmartPushConfirmModule";

    using Failure = JVSmartPushConfirmProtocol::Failure;
    using Success = JarvoSmartRequest::Success;

    static std::shared_ptr<JVSmartPushNotificationBaseService> shareInstance();

    void comfirmRemoteNotificationReceived(const Value& payload, ConfirmSuccess success, Failure failure) override;
    void fetchUnconfirmedRemoteNotificationWithReceived(const Value& received, JVPushContentProcess process,
        FetchSuccess success, Failure failure) override;

    // The push-shaped payload of one fetched record; nil when the record is
    // not a dictionary or is empty.
    static Value unconfirmedNotificationUserInfoFromDictionary(const Value& record);
    // The fetch's filter: requests from the answer, in its order, without
    // the received serial number and without any of the `known` keys.
    static std::vector<UNNotificationRequest> requestsToPost(const Value& answer, const Value& received,
        const std::vector<std::string>& known, const JVPushContentProcess& process);
};

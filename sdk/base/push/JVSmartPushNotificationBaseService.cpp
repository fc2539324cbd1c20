#include "sdk/base/push/JVSmartPushNotificationBaseService.h"

#include <algorithm>

#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/account/JarvoSmartUser.h"

JV_REGISTER_CLASS(JVSmartPushNotificationBaseService);

namespace {

std::string textOf(const Value& payload, const char* key)
{
    const Value& v = payload[key];
    return v.isString() ? v.stringValue() : std::string();
}

void addKnown(std::vector<std::string>& known, const Value& v)
{
    if (v.isString() && !v.stringValue().empty())
        known.push_back(v.stringValue());
}

bool isKnown(const std::vector<std::string>& known, const std::string& key)
{
    return !key.empty() && std::find(known.begin(), known.end(), key) != known.end();
}

} // namespace

std::shared_ptr<JVSmartPushNotificationBaseService> JVSmartPushNotificationBaseService::shareInstance()
{
    static auto& instance = *new auto(std::make_shared<JVSmartPushNotificationBaseService>());
    return instance;
}

void JVSmartPushNotificationBaseService::comfirmRemoteNotificationReceived(const Value& payload,
    ConfirmSuccess success, Failure failure)
{
    Value params = Value::dict({ { "pushSerialNum", textOf(payload, "pushSerialNum") },
        { "pushSign", textOf(payload, "pushSign") }, { "msgId", textOf(payload, "msgId") } });
    requestWithApiName(kConfirmApi, params, kVersion,
        [success](const Value& result) {
            if (success)
                success(result.boolValue() && JarvoSmartUser::sharedInstance()->isLogin());
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

Value JVSmartPushNotificationBaseService::unconfirmedNotificationUserInfoFromDictionary(const Value& record)
{
    if (!record.isDictionary() || record.count() == 0)
        return Value();
    Value alert = Value::dict({});
    if (!record["title"].isNil())
        alert.set("title", record["title"]);
    if (!record["msg"].isNil())
        alert.set("body", record["msg"]);
    Value aps = Value::dict({ { "alert", alert },
        { "sound", record["sound"].isNil() ? Value("default") : record["sound"] }, { "mutable-content", 1 } });
    Value payload = Value::dict({ { "aps", aps } });
    auto user = JarvoSmartUser::sharedInstance();
    if (user->isLogin())
        payload.set("uid", user->uid());
    for (auto [from, to] : { std::pair { "link", "link" }, { "msgId", "pushRecordId" },
             { "pushSerialNum", "pushSerialNum" }, { "ts", "ts" } }) {
        if (!record[from].isNil())
            payload.set(to, record[from]);
    }
    return payload;
}

std::vector<UNNotificationRequest> JVSmartPushNotificationBaseService::requestsToPost(const Value& answer,
    const Value& received, const std::vector<std::string>& known, const JVPushContentProcess& process)
{
    std::vector<UNNotificationRequest> out;
    if (!answer.isArray())
        return out;
    std::string receivedSerial = textOf(received, "pushSerialNum");
    for (const auto& record : answer.arrayValue()) {
        auto request = jv_notificationRequestFromUserInfo(unconfirmedNotificationUserInfoFromDictionary(record), process);
        if (!request)
            continue;
        const Value& info = request->content.userInfo;
        std::string serial = textOf(info, "pushSerialNum");
        if (!serial.empty() && serial == receivedSerial)
            continue;
        if (isKnown(known, request->identifier) || isKnown(known, textOf(info, "pushRecordId"))
            || isKnown(known, textOf(info, "msgId")))
            continue;
        out.push_back(std::move(*request));
    }
    return out;
}

void JVSmartPushNotificationBaseService::fetchUnconfirmedRemoteNotificationWithReceived(const Value& received,
    JVPushContentProcess process, FetchSuccess success, Failure failure)
{
    Value params = Value::dict({ { "pushSerialNum", textOf(received, "pushSerialNum") },
        { "pushSign", textOf(received, "pushSign") } });
    requestWithApiName(kFetchApi, params, kVersion,
        [received, process, success](const Value& answer) {
            JVLOG(0, kLogModule, "push_extension fetch success");
            if (!success)
                return;
            UNUserNotificationCenter::currentNotificationCenter()->getDeliveredNotificationsWithCompletionHandler(
                [answer, received, process, success](std::vector<UNNotification> delivered) {
                    std::vector<std::string> known;
                    for (const auto& n : delivered) {
                        addKnown(known, Value(n.request.identifier));
                        addKnown(known, n.request.content.userInfo["pushRecordId"]);
                        addKnown(known, n.request.content.userInfo["msgId"]);
                    }
                    success(requestsToPost(answer, received, known, process));
                });
        },
        [failure](const NSError& error) {
            JVLOG(0, kLogModule, "push_extension fetch failure");
            if (failure)
                failure(error);
        });
}

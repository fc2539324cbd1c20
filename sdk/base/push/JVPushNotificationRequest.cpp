#include "sdk/base/push/JVPushNotificationRequest.h"

#include <cstdio>
#include <cstdlib>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"

std::optional<UNNotificationRequest> jv_notificationRequestFromUserInfo(const Value& payload,
    const JVPushContentProcess& process)
{
    if (!payload.isDictionary() || payload["aps"].isNil())
        return std::nullopt;
    const Value& aps = payload["aps"];
    UNNotificationRequest request;
    request.content.userInfo = payload;
    request.content.title = aps["alert"]["title"].stringValue();
    request.content.body = aps["alert"]["body"].stringValue();
    const Value& sound = aps["sound"];
    request.content.sound = sound.isString() && !sound.stringValue().empty() ? sound.stringValue() : "default";
    if (process)
        process(request.content);
    const Value& record = payload["pushRecordId"];
    if (record.isString() && !record.stringValue().empty()) {
        request.identifier = record.stringValue();
    } else {
        char millis[32];
        std::snprintf(millis, sizeof millis, "%.0f", NSDate::now().timeIntervalSince1970() * 1000.0);
        request.identifier = millis;
    }
    return request;
}

void jv_pushTimePrefix(UNMutableNotificationContent& content)
{
    const Value& ts = content.userInfo["ts"];
    if (!ts.isString() || ts.stringValue().empty())
        return;
    double seconds = std::strtod(ts.stringValue().c_str(), nullptr) / 1000.0;
    std::string time = NSDateFormatter::localizedStringFromDate(NSDate::dateWithTimeIntervalSince1970(seconds), NSDateFormatter::Style::None,
        NSDateFormatter::Style::Short);
    content.title = "[" + time + "]" + content.title;
}

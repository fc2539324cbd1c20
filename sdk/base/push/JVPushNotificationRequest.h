#pragma once
// Turning a push payload into a local notification request, and the time
// prefix that the extension and the app put in front of the title of a
// push they post late.
//
//   auto request = jv_notificationRequestFromUserInfo(payload, jv_pushTimePrefix);
//   if (request) centre->addNotificationRequest(*request, nullptr);
//
// Payload keys: "aps" {"alert" {"title", "body"}, "sound"}, "pushRecordId"
// (the request's identifier), "ts" (milliseconds since 1970 as text);
// docs/protocols.md, section 25.
//
// Thread-safety: pure functions.

#include <functional>
#include <optional>

#include "platform/foundation/UNUserNotificationCenter.h"
#include "platform/foundation/Value.h"

using JVPushContentProcess = std::function<void(UNMutableNotificationContent&)>;

// nullopt when the payload is not a dictionary or has no "aps". The
// identifier is "pushRecordId", else the current time in milliseconds.
std::optional<UNNotificationRequest> jv_notificationRequestFromUserInfo(const Value& payload,
    const JVPushContentProcess& process);

// "[<short time>]" in front of the title when the payload's "ts" is a
// non-empty text; any other "ts" leaves the content as it is.
void jv_pushTimePrefix(UNMutableNotificationContent& content);

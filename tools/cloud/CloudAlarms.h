#pragma once
// CloudAlarms: what the local cloud does with a device's security alarm and
// with a notice of its own. An alarm becomes an alarm message ("msgType" 1,
// its source the device) in the message centre of every account that sees
// the device, a push to each of them (CloudPushCalls: switches and
// do-not-disturb periods decide), and a security message (protocol 802,
// "bizType" "securityMsg") on the user topic of each signed-in account.
// An alarm may reach only some of them, and leave the security message
// out. A notice becomes a home message (2) or a notice (3) and its push.
//
//   CloudAlarms::raise(cloud, CloudAlarm { .devId = "bf01", .title = "Door opened", .eventType = "Door contact" });
//
// Thread-safety: as LocalCloud.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class LocalCloud;

struct CloudAlarm {
    std::string devId;
    // The home the alarm is of; none: the device's own now. While the
    // device is in another home (or none), the alarm reaches nobody.
    std::optional<std::int64_t> homeId;
    std::string title;
    // "et": what happened, as the device names it.
    std::string eventType;
    // Seconds since 1970; 0: the cloud's now.
    double time { 0 };
    std::string link;
    // 0 a plain alarm; the message centre shows kinds apart.
    std::int64_t alarmType { 0 };
    // Empty: every account that sees the device.
    std::function<bool(const std::string& uid)> reaches;
    // A device's own notice (it went offline) is no security message.
    bool securityMessage { true };
    // The message's picture list ("attachPics", ";" between entries) and
    // icon (empty: the device's own, as its tile shows it).
    std::string pictures;
    std::string icon;
    // A camera's clip ("attachVideos") or sound ("attachAudios"), "address@key".
    std::vector<std::string> videos;
    std::vector<std::string> audios;
    // Empty: a new id. A camera message keeps its own, so that removing it
    // from the message centre removes it from the camera too.
    std::string id;
    // Empty: the push leads where the message's link does. A ring's push
    // opens its call ("videoCall"), while the listed ring, long over,
    // names the camera its clip is of.
    std::string pushLink;
};

class CloudAlarms {
public:
    // The accounts the alarm reached (its message was listed for them).
    static std::vector<std::string> raise(LocalCloud& cloud, const CloudAlarm& alarm);
    // `msgType` 2 (home message) or 3 (notice). Answers the message listed.
    // A home message without an icon of its own shows the home's.
    static Value notice(LocalCloud& cloud, const std::string& uid, std::int64_t msgType, const std::string& title,
        const std::string& content, const std::string& link = {}, const std::string& icon = {});
};

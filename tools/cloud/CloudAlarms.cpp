#include "tools/cloud/CloudAlarms.h"

#include <atomic>
#include <cmath>
#include <set>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSTimeZone.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudPushCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

std::atomic<std::int64_t> gNextMessage { 1 };

std::string nextMessageId()
{
    return "msg-" + std::to_string(gNextMessage++);
}

// "yyyy-MM-dd HH:mm:ss" in the account's zone, as the message centre shows it.
std::string dateTimeText(LocalCloud& cloud, const std::string& uid, double seconds)
{
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
    if (auto account = cloud.store().account(uid)) {
        if (auto zone = NSTimeZone::timeZoneWithName(account->timezoneId))
            formatter.setTimeZone(*zone);
    }
    return formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(seconds));
}

std::vector<std::string> accountsSeeing(LocalCloud& cloud, const CloudDevice& device)
{
    CloudHomeStore homes(cloud.store());
    std::set<std::string> candidates;
    if (auto home = cloud.store().home(device.homeId))
        candidates.insert(home->ownerUid);
    for (const auto& session : cloud.store().liveSessions())
        candidates.insert(session.uid);
    std::vector<std::string> out;
    for (const auto& uid : candidates)
        if (homes.visibleDevice(device.devId, uid))
            out.push_back(uid);
    return out;
}

} // namespace

std::vector<std::string> CloudAlarms::raise(LocalCloud& cloud, const CloudAlarm& alarm)
{
    auto device = cloud.store().device(alarm.devId);
    if (!device || (alarm.homeId && device->homeId != *alarm.homeId))
        return {};
    auto home = cloud.store().home(device->homeId);
    double at = alarm.time > 0 ? alarm.time : cloud.now();
    auto seconds = static_cast<std::int64_t>(std::floor(at));
    std::vector<std::string> reached = accountsSeeing(cloud, *device);
    std::string icon = alarm.icon;
    if (icon.empty())
        icon = CloudHomeStore(cloud.store()).deviceJSON(*device)["iconUrl"].stringValue();
    if (alarm.reaches)
        std::erase_if(reached, [&](const std::string& uid) { return !alarm.reaches(uid); });
    auto listOf = [](const std::vector<std::string>& urls) {
        Value list = Value::array();
        for (const auto& url : urls)
            list.append(url);
        return list;
    };
    for (const auto& uid : reached) {
        Value message = Value::dict({ { "id", alarm.id.empty() ? nextMessageId() : alarm.id }, { "msgType", 1 }, { "msgSrcId", device->devId },
            { "msgTypeContent", alarm.title }, { "msgContent", device->name + ": " + alarm.eventType },
            { "dateTime", dateTimeText(cloud, uid, at) }, { "time", seconds }, { "icon", icon }, { "hasNotRead", true },
            { "alarmType", alarm.alarmType }, { "actionURL", alarm.link }, { "attachPics", alarm.pictures } });
        if (!alarm.videos.empty())
            message.set("attachVideos", listOf(alarm.videos));
        if (!alarm.audios.empty())
            message.set("attachAudios", listOf(alarm.audios));
        cloud.messages().addMessage(uid, message);
        Value pushed = message;
        if (!alarm.pushLink.empty())
            pushed.set("actionURL", alarm.pushLink);
        cloud.pushes().pushMessage(uid, pushed);
        if (auto* publisher = cloud.publisher(); publisher && alarm.securityMessage) {
            publisher->publishToAccount(uid, 802, "", Value::dict({ { "bizType", "securityMsg" }, { "title", alarm.title },
                { "dn", device->name }, { "et", alarm.eventType }, { "gn", home ? home->name : std::string() },
                { "t", dateTimeText(cloud, uid, at) }, { "link", alarm.link }, { "devId", device->devId } }));
        }
    }
    return reached;
}

Value CloudAlarms::notice(LocalCloud& cloud, const std::string& uid, std::int64_t msgType, const std::string& title,
    const std::string& content, const std::string& link, const std::string& icon)
{
    double at = cloud.now();
    const std::string shown = !icon.empty() ? icon : msgType == 2 ? CloudPictures::url(cloud, "message_home.png") : std::string();
    Value message = Value::dict({ { "id", nextMessageId() }, { "msgType", msgType }, { "msgSrcId", "" },
        { "msgTypeContent", title }, { "msgContent", content }, { "dateTime", dateTimeText(cloud, uid, at) },
        { "time", static_cast<std::int64_t>(std::floor(at)) }, { "icon", shown }, { "hasNotRead", true },
        { "alarmType", 0 }, { "actionURL", link }, { "attachPics", "" } });
    cloud.messages().addMessage(uid, message);
    cloud.pushes().pushMessage(uid, message);
    return message;
}

#include "tools/cloud/CloudMessageCalls.h"

#include "tools/cloud/CloudCameraMessages.h"

#include <algorithm>
#include <functional>
#include <set>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSTimeZone.h"
#include "tools/cloud/LocalCloud.h"

namespace {

std::set<std::string> split(const std::string& joined)
{
    std::set<std::string> out;
    std::size_t at = 0;
    while (at <= joined.size()) {
        std::size_t end = joined.find(',', at);
        if (end == std::string::npos)
            end = joined.size();
        if (end > at)
            out.insert(joined.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

Value page(const std::vector<Value>& list, const Value& p)
{
    std::int64_t limit = p["limit"].intValue();
    std::int64_t offset = p["offset"].intValue();
    Value datas = Value::array();
    for (std::int64_t i = std::max<std::int64_t>(offset, 0);
         i < std::int64_t(list.size()) && (limit <= 0 || i < offset + limit); ++i)
        datas.append(list[std::size_t(i)]);
    return Value::dict({ { "datas", datas }, { "totalCount", std::int64_t(list.size()) } });
}

} // namespace

void CloudMessageCalls::addMessage(const std::string& uid, const Value& message)
{
    std::lock_guard l(m_lock);
    auto& list = m_messages[uid];
    // Newest first; of messages with one time, the last added first.
    auto at = std::find_if(list.begin(), list.end(),
        [&](const Value& m) { return m["time"].intValue() <= message["time"].intValue(); });
    list.insert(at, message);
}

void CloudMessageCalls::clearMessages(const std::string& uid)
{
    std::lock_guard l(m_lock);
    m_messages.erase(uid);
}

void CloudMessageCalls::removeEverywhere(const std::set<std::string>& ids)
{
    if (ids.empty())
        return;
    std::lock_guard l(m_lock);
    for (auto& [uid, list] : m_messages)
        std::erase_if(list, [&](const Value& m) { return ids.count(m["id"].stringValue()) > 0; });
}

std::vector<Value> CloudMessageCalls::messagesOf(const std::string& uid) const
{
    std::lock_guard l(m_lock);
    auto it = m_messages.find(uid);
    return it == m_messages.end() ? std::vector<Value> {} : it->second;
}

namespace {

// The messages with their time texts in the caller's zone.
std::vector<Value> inCallersZone(std::vector<Value> messages, const CloudCallContext& call)
{
    auto zone = NSTimeZone::timeZoneWithName(call.common["timeZoneId"].stringValue());
    if (!zone)
        return messages;
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
    formatter.setTimeZone(*zone);
    for (auto& m : messages)
        if (m["time"].isNumber() && m["dateTime"].isString())
            m.set("dateTime", formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(double(m["time"].intValue()))));
    return messages;
}

} // namespace

std::shared_ptr<CloudMessageCalls> CloudMessageCalls::registerInto(LocalCloud& cloud)
{
    auto self = std::make_shared<CloudMessageCalls>();
    std::weak_ptr<CloudMessageCalls> weak = self;
    auto listOf = [weak](CloudCallContext& call) {
        auto me = weak.lock();
        return me ? me->messagesOf(call.session->uid) : std::vector<Value> {};
    };

    cloud.registerApi("jarvo.m.msg.list", CloudApiEntry { { "2.0", "3.0", "4.0", "5.0", "5.1" }, true, [listOf](CloudCallContext& call) {
        const Value& p = call.params;
        std::vector<Value> all = inCallersZone(listOf(call), call);
        if (call.version == "2.0") {
            Value list = Value::array();
            for (const auto& m : all)
                list.append(m);
            return CloudReply::ok(list);
        }
        if (p["limit"].intValue() < 0 || p["offset"].intValue() < 0)
            return CloudReply::error("PARAM_ERROR", "limit and offset cannot be negative");
        std::vector<Value> chosen;
        for (const auto& m : all) {
            if (call.version != "3.0" && m["msgType"].intValue() != p["msgType"].intValue())
                continue;
            if (call.version == "5.0" && m["msgSrcId"].stringValue() != p["msgSrcId"].stringValue())
                continue;
            // 5.1: the source only when one is named; without one, every message of the kind.
            if (call.version == "5.1" && !p["msgSrcId"].isNil() && m["msgSrcId"].stringValue() != p["msgSrcId"].stringValue())
                continue;
            chosen.push_back(m);
        }
        return CloudReply::ok(page(chosen, p));
    } });

    cloud.registerApi("jarvo.m.msg.maxtime", CloudApiEntry { { "1.0" }, true, [listOf](CloudCallContext& call) {
        std::int64_t newest = 0;
        for (const auto& m : listOf(call))
            newest = std::max(newest, m["time"].intValue());
        return CloudReply::ok(newest);
    } });

    cloud.registerApi("jarvo.m.msg.new", CloudApiEntry { { "1.0" }, true, [listOf](CloudCallContext& call) {
        bool unread[4] = {};
        for (const auto& m : listOf(call)) {
            std::int64_t kind = m["msgType"].intValue();
            if (kind >= 1 && kind <= 3 && m["hasNotRead"].boolValue())
                unread[kind] = true;
        }
        return CloudReply::ok(Value::dict({ { "alarm", unread[1] }, { "family", unread[2] }, { "notification", unread[3] } }));
    } });

    auto markRead = [weak](CloudCallContext& call, const std::function<bool(const Value&)>& chosen) {
        auto me = weak.lock();
        if (!me)
            return CloudReply::error("SYSTEM_ERROR", "the cloud is stopping");
        std::lock_guard l(me->m_lock);
        for (auto& m : me->m_messages[call.session->uid]) {
            if (m["msgType"].intValue() == call.params["msgType"].intValue() && chosen(m))
                m.set("hasNotRead", false);
        }
        return CloudReply::ok(true);
    };

    cloud.registerApi("jarvo.m.msg.read.batch", CloudApiEntry { { "1.0" }, true, [markRead](CloudCallContext& call) {
        if (!call.params["msgType"].isInteger() || !call.params["ids"].isString())
            return CloudReply::error("PARAM_ERROR", "msgType and ids (\"a,b\") are needed");
        auto ids = split(call.params["ids"].stringValue());
        return markRead(call, [&](const Value& m) { return ids.count(m["id"].stringValue()) > 0; });
    } });

    cloud.registerApi("jarvo.m.msg.read.all", CloudApiEntry { { "1.0" }, true, [markRead](CloudCallContext& call) {
        if (!call.params["msgType"].isInteger())
            return CloudReply::error("PARAM_ERROR", "msgType is needed");
        return markRead(call, [](const Value&) { return true; });
    } });

    cloud.registerApi("jarvo.m.msg.remove", CloudApiEntry { { "1.0", "2.0" }, true, [weak](CloudCallContext& call) {
        const Value& p = call.params;
        auto ids = split(p["ids"].stringValue());
        auto sources = call.version == "1.0" ? std::set<std::string> {} : split(p["msgSrcIds"].stringValue());
        if (ids.empty() && sources.empty())
            return CloudReply::error("PARAM_ERROR", "ids (or msgSrcIds) are needed");
        auto me = weak.lock();
        if (!me)
            return CloudReply::error("SYSTEM_ERROR", "the cloud is stopping");
        // Nothing goes unless every named message is the caller's to remove:
        // a success would tell the app a message is gone that stays.
        if (call.version == "1.0" && !CloudCameraMessages::refusedFor(call.cloud, call.session->uid, ids).empty())
            return CloudReply::error("PERMISSION_DENIED", "a named message is not the account's to remove");
        if (call.version == "1.0")
            CloudCameraMessages::removeFor(call.cloud, call.session->uid, ids);
        std::lock_guard l(me->m_lock);
        auto& list = me->m_messages[call.session->uid];
        std::erase_if(list, [&](const Value& m) {
            if (call.version == "2.0" && m["msgType"].intValue() != p["msgType"].intValue())
                return false;
            return ids.count(m["id"].stringValue()) > 0 || sources.count(m["msgSrcId"].stringValue()) > 0;
        });
        return CloudReply::ok(true);
    } });
    return self;
}

#include "tools/cloud/CloudFeedbackCalls.h"

#include <cstdlib>
#include <ctime>

#include "tools/cloud/CloudOwnership.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/CloudNumberForms.h"

namespace {

std::string threadKey(const std::string& hdId, std::int64_t hdType)
{
    return std::to_string(hdType) + "/" + hdId;
}

// The subject's title, or nothing when the account may not write about it.
std::optional<std::string> subjectTitle(CloudCallContext& call, const std::string& hdId, std::int64_t hdType)
{
    if (hdType == 1 && hdId == "app")
        return std::string("App");
    // 2: a device; 8: a device that failed to pair (the pairing pages' threads).
    if (hdType == 2 || hdType == 8)
        if (auto device = CloudOwnership::ownedDevice(call, hdId))
            return device->name;
    return std::nullopt;
}

// "yyyy-MM-dd HH:mm:ss" in UTC, as the threads' list shows it.
std::string feedbackDateTime(double seconds)
{
    std::time_t t = std::time_t(seconds);
    std::tm parts {};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

} // namespace

void CloudFeedbackCalls::add(const std::string& uid, const std::string& hdId, std::int64_t hdType, Value message)
{
    std::lock_guard l(m_lock);
    message.set("id", m_nextId++);
    m_threads[uid][threadKey(hdId, hdType)].push_back(std::move(message));
}

void CloudFeedbackCalls::addReply(const std::string& uid, const std::string& hdId, std::int64_t hdType,
    const std::string& content, double ctime)
{
    add(uid, hdId, hdType, Value::dict({ { "type", 1 }, { "ctime", CloudNumberForms::integerTime(ctime) }, { "content", content } }));
}

std::vector<Value> CloudFeedbackCalls::thread(const std::string& uid, const std::string& hdId,
    std::int64_t hdType) const
{
    std::lock_guard l(m_lock);
    auto user = m_threads.find(uid);
    if (user == m_threads.end())
        return {};
    auto it = user->second.find(threadKey(hdId, hdType));
    return it == user->second.end() ? std::vector<Value> {} : it->second;
}

std::shared_ptr<CloudFeedbackCalls> CloudFeedbackCalls::registerInto(LocalCloud& cloud)
{
    auto self = std::make_shared<CloudFeedbackCalls>();
    std::weak_ptr<CloudFeedbackCalls> weak = self;

    cloud.registerApi("s.m.feedback.typelist", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        Value devices = Value::array();
        for (const auto& device : CloudOwnership::devicesOf(call))
            devices.append(Value::dict({ { "hdId", device.devId }, { "hdType", 2 }, { "title", device.name } }));
        return CloudReply::ok(Value::array({
            Value::dict({ { "type", "App" },
                { "list", Value::array({ Value::dict({ { "hdId", "app" }, { "hdType", 1 }, { "title", "App" } }) }) } }),
            Value::dict({ { "type", "Devices" }, { "list", devices } }),
        }));
    } });

    cloud.registerApi("s.m.feedback.talklist", CloudApiEntry { { "1.0" }, true, [weak](CloudCallContext& call) {
        auto me = weak.lock();
        Value list = Value::array();
        if (!me)
            return CloudReply::ok(list);
        std::map<std::string, std::vector<Value>> threads;
        {
            std::lock_guard l(me->m_lock);
            threads = me->m_threads[call.session->uid];
        }
        for (const auto& [key, messages] : threads) {
            if (messages.empty())
                continue;
            std::int64_t hdType = std::strtoll(key.c_str(), nullptr, 10);
            std::string hdId = key.substr(key.find('/') + 1);
            const Value& last = messages.back();
            list.append(Value::dict({ { "hdId", hdId }, { "hdType", hdType },
                { "title", subjectTitle(call, hdId, hdType).value_or(hdId) }, { "content", last["content"] },
                { "dateTime", feedbackDateTime(last["ctime"].doubleValue()) } }));
        }
        return CloudReply::ok(list);
    } });

    cloud.registerApi("s.m.feedback.dialog.list", CloudApiEntry { { "1.0" }, true, [weak](CloudCallContext& call) {
        const Value& p = call.params;
        if (!p["limit"].isString() || !p["ctime"].isString() || !p["hdType"].isNumber())
            return CloudReply::error("PARAM_ERROR", "limit and ctime travel as text, hdType as a number");
        auto me = weak.lock();
        Value list = Value::array();
        if (!me)
            return CloudReply::ok(Value::dict({ { "list", list } }));
        auto messages = me->thread(call.session->uid, p["hdId"].stringValue(), p["hdType"].intValue());
        std::size_t limit = std::size_t(std::max(0L, std::strtol(p["limit"].stringValue().c_str(), nullptr, 10)));
        std::size_t from = messages.size() > limit ? messages.size() - limit : 0;
        for (std::size_t i = from; i < messages.size(); ++i)
            list.append(messages[i]);
        return CloudReply::ok(Value::dict({ { "list", list } }));
    } });

    cloud.registerApi("s.m.feedback.dialog.add", CloudApiEntry { { "2.0" }, true, [weak](CloudCallContext& call) {
        const Value& p = call.params;
        std::string content = p["content"].stringValue();
        std::string hdId = p["hdId"].stringValue();
        std::int64_t hdType = p["hdType"].intValue();
        if (content.empty() || !p["ctime"].isString() || !p.contains("contact"))
            return CloudReply::error("PARAM_ERROR", "content, ctime (text) and contact are needed");
        if (!subjectTitle(call, hdId, hdType))
            return CloudOwnership::refused();
        if (auto me = weak.lock())
            me->add(call.session->uid, hdId, hdType,
                Value::dict({ { "type", 0 },
                    { "ctime", CloudNumberForms::integerTime(std::strtod(p["ctime"].stringValue().c_str(), nullptr)) },
                    { "content", content }, { "contact", p["contact"].stringValue() } }));
        return CloudReply::ok(true);
    } });
    return self;
}

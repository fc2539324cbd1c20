/*
 * Builds the post data for four cloud calls in static functions or inline, sends it through one
 * shared request object and shapes each reply before the caller's block sees it. The reply blocks
 * capture only the caller's success block and not this object, so they don't depend on its
 * lifetime.
 */
#include "sdk/camera/kit/message/JarvoSmartCameraMessage.h"

#include <cstdio>

JarvoSmartCameraMessage::JarvoSmartCameraMessage(std::string devId, std::optional<NSTimeZone> timeZone)
    : m_devId(std::move(devId))
    , m_timeZone(timeZone ? std::move(timeZone) : std::optional<NSTimeZone>(NSTimeZone::systemTimeZone()))
    , m_request(std::make_shared<JarvoSmartRequest>())
{
}

Value JarvoSmartCameraMessage::daysPostData(const std::string& devId, long year, long month, const NSTimeZone& zone)
{
    // Two longs of up to 20 characters, the dash and the terminator need 42 bytes at most. The
    // month isn't padded: month 3 goes out as "3", not "03".
    char text[48];
    std::snprintf(text, sizeof text, "%ld-%ld", year, month);
    return Value::dict({ { "json", Value::dict({ { "msgSrcId", devId }, { "month", text }, { "timeZone", zone.name() } }) } });
}

Value JarvoSmartCameraMessage::removePostData(const std::vector<std::string>& ids)
{
    std::string joined;
    // The comma goes before an id once something has been joined, so "a" and "b" give "a,b" and no
    // ids give an empty string.
    for (const auto& id : ids)
        joined += (joined.empty() ? "" : ",") + id;
    return Value::dict({ { "ids", joined } });
}

Value JarvoSmartCameraMessage::listPostData(const std::string& devId, const std::vector<std::string>& codes, long offset,
    long limit, std::int64_t startTime, std::int64_t endTime)
{
    Value json = Value::dict({ { "msgSrcId", devId }, { "msgType", 4 }, { "limit", std::int64_t(limit) },
        { "offset", std::int64_t(offset) }, { "startTime", startTime }, { "endTime", endTime },
        // The build carries the picture coder: attachments may stay sealed.
        { "keepOrig", true } });
    // Without codes the key is left out altogether instead of being sent as an empty list.
    if (!codes.empty()) {
        Value list = Value::array();
        for (const auto& code : codes)
            list.append(code);
        json.set("msgCodes", list);
    }
    return Value::dict({ { "json", json } });
}

void JarvoSmartCameraMessage::messageDaysForYear_month(long year, long month, std::function<void(const Value&)> success,
    Failure failure)
{
    // The constructor fills in a zone when none is given, so it can be missing only after
    // setTimeZone was handed nothing.
    if (m_devId.empty() || !m_timeZone)
        return;
    m_request->requestWithApiName("jarvo.m.msg.days.by.json", daysPostData(m_devId, year, month, *m_timeZone), "2.0",
        [success](const Value& result) {
            // A reply that isn't an array still counts as success and arrives as an empty array,
            // so callers can iterate without checking the type.
            if (success)
                success(result.isArray() ? result : Value::array());
        },
        std::move(failure));
}

void JarvoSmartCameraMessage::messagesWithMessageCodes(const std::vector<std::string>& codes, long offset, long limit,
    std::int64_t startTime, std::int64_t endTime, std::function<void(std::vector<JarvoSmartCameraMessageModel>)> success,
    Failure failure)
{
    if (m_devId.empty())
        return;
    m_request->requestWithApiName("jarvo.m.msg.list.by.json", listPostData(m_devId, codes, offset, limit, startTime, endTime),
        "1.0",
        [success](const Value& result) {
            if (success)
                success(JarvoSmartCameraMessageModel::messageModesWithDataArray(result["datas"]));
        },
        std::move(failure));
}

void JarvoSmartCameraMessage::removeMessagesWithMessageIds(const std::vector<std::string>& ids,
    std::function<void()> success, Failure failure)
{
    // Unlike the other calls, this one needs no device id, since the message ids are all it sends.
    // An empty list is sent too.
    m_request->requestWithApiName("jarvo.m.msg.remove", JarvoSmartCameraMessage::removePostData(ids), "1.0",
        [success](const Value&) {
            if (success)
                success();
        },
        std::move(failure));
}

void JarvoSmartCameraMessage::getMessageSchemes(std::function<void(std::vector<JarvoSmartCameraMessageSchemeModel>)> success,
    Failure failure)
{
    if (m_devId.empty())
        return;
    // The device id sits at the top level here, not inside a "json" dictionary as in the day and
    // list calls.
    m_request->requestWithApiName("jarvo.m.ipc.msg.sort.tag.get", Value::dict({ { "devId", m_devId } }), "1.0",
        [success](const Value& result) {
            if (success)
                success(JarvoSmartCameraMessageSchemeModel::messageSchemeModesWithDataArray(result));
        },
        std::move(failure));
}

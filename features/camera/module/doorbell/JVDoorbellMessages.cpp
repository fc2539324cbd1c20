/*
 * Reads rings and call messages out of loosely typed payloads, and builds the call messages to
 * send. Ids, types and events must be strings before they are read, so malformed input ends as
 * nullopt or false. Nothing is kept between calls.
 */
#include "features/camera/module/doorbell/JVDoorbellMessages.h"

#include "foundation/helpers/NSObjectJVConvert.h"

std::optional<JVDoorbellMessages::Ring> JVDoorbellMessages::ringOf(const Value& payload)
{
    if (!payload.isDictionary())
        return std::nullopt;
    const Value& devId = payload["devId"];
    const Value& etype = payload["etype"];
    if (!devId.isString() || devId.stringValue().empty() || !etype.isString())
        return std::nullopt;
    Ring ring;
    ring.devId = devId.stringValue();
    if (etype.stringValue() == "doorbell")
        return ring;
    if (etype.stringValue() != "ac_doorbell")
        return std::nullopt;
    ring.kind = Ring::Kind::FullScreen;
    // A ring without a time ends 25 s after 1970: it shows nothing.
    std::int64_t time = jv_int(payload["time"]);
    // Tested before adding, since signed overflow is undefined: a time of 1700000000 gives
    // 1700000025, while one less than 25 below INT64_MAX gives INT64_MAX.
    ring.outTime = time > INT64_MAX - kRingSeconds ? INT64_MAX : time + kRingSeconds;
    return ring;
}

Value JVDoorbellMessages::callEvent(const std::string& event, const std::string& devId)
{
    return Value::dict({ { "type", "ac_doorbell" }, { "data", Value::dict({ { "event", event }, { "devId", devId } }) } });
}

bool JVDoorbellMessages::isAcceptedElsewhere(const Value& data)
{
    if (!data.isDictionary() || !data["type"].isString() || data["type"].stringValue() != "ac_doorbell")
        return false;
    const Value& inner = data["data"];
    return inner.isDictionary() && inner["event"].isString() && inner["event"].stringValue() == "accept";
}

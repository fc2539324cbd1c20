#include "features/camera/station/JVMultiPlaybackRules.h"

#include <algorithm>

#include "foundation/helpers/NSObjectJVConvert.h"

namespace JVMultiPlaybackRules {

Range visibleRange(std::size_t page, std::size_t pageSize, std::size_t count)
{
    std::size_t first = page * pageSize;
    if (pageSize == 0 || first >= count)
        return { std::min(first, count), 0 };
    return { first, std::min(pageSize, count - first) };
}

Join join(const ChannelFacts& facts)
{
    if (!facts.exists)
        return Join::Missing;
    if (!facts.hasP2pType || facts.p2pType <= 1)
        return Join::NotCompatible;
    if (!facts.online)
        return Join::Offline;
    if (facts.asleep)
        return Join::Asleep;
    if (facts.connecting)
        return Join::Waiting;
    if (facts.connected)
        return Join::Connected;
    return Join::Connect;
}

std::string joinText(Join join)
{
    switch (join) {
    case Join::NotCompatible:
        return "ipc_multi_view_not_compatiable";
    case Join::Offline:
        return "title_device_offline";
    case Join::Asleep:
        return "ipc_errmsg_device_sleep_tip";
    default:
        return {};
    }
}

bool shouldStart(bool connected, bool started, bool seek, bool finished)
{
    return connected && (!started || seek || finished);
}

Value timesliceForTime(std::int64_t t, const Value& slices)
{
    if (!slices.isArray() || slices.count() == 0)
        return Value();
    if (jv_int(slices[slices.count() - 1]["endTime"]) < t)
        return Value();
    for (std::size_t i = 0; i < slices.count(); ++i) {
        const Value& record = slices[i];
        if (jv_int(record["startTime"]) > t)
            return Value();
        if (jv_int(record["endTime"]) > t)
            return record;
    }
    return Value();
}

std::optional<Value> slicesOfDay(const Value& slices, std::int64_t dayStart)
{
    Value kept = Value::array({});
    if (!slices.isArray())
        return kept;
    for (std::size_t i = 0; i < slices.count(); ++i) {
        const Value& record = slices[i];
        if (jv_int(record["endTime"]) > dayStart && jv_int(record["startTime"]) < dayStart + kDaySeconds)
            kept.append(record);
    }
    if (slices.count() > 0 && kept.count() == 0)
        return std::nullopt;
    return kept;
}

} // namespace JVMultiPlaybackRules

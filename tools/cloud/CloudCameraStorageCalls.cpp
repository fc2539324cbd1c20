/*
 * Registers the cloud-storage calls with the local cloud, each as a handler that reads its
 * parameters, checks the caller's access to the camera and answers from CloudCameraStorage. The
 * small parsers at the top turn loosely typed parameters (numbers or text, lists or JSON text)
 * into plain values, and an empty result from them becomes a parameter error, or a default where
 * the parameter is optional. A client would normally ask for days, then periods, then the objects
 * behind their prefixes, and fetch the secret and a read authority to open them. Handlers keep no
 * state between calls; plans, clips and authorities live in the cloud's store.
 */
#include "tools/cloud/CloudCameraStorageCalls.h"

#include <cstdlib>
#include <set>

#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudCameraAccess.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// The camera named by "devId" when the caller is a member of its home.

// "+08:00", "-05:30" or "+0800" as seconds east of GMT.
std::optional<int> storageOffsetOf(const std::string& text)
{
    // Drops the sign and any colons, so "+08:00" and "+0800" both leave "0800". The substr start
    // is 0 for empty text because substr(1) would throw there; the check below then refuses it.
    std::string digits;
    for (char c : text.substr(text.empty() ? 0 : 1))
        if (c != ':')
            digits += c;
    if (text.empty() || (text[0] != '+' && text[0] != '-') || digits.size() != 4
        || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // Safe from stoi exceptions because exactly four decimal digits were checked above. For
    // "-05:30" this gives 5 and 30, so 19800 seconds, returned as -19800.
    int hours = std::stoi(digits.substr(0, 2)), minutes = std::stoi(digits.substr(2));
    if (hours > 14 || minutes > 59)
        return std::nullopt;
    int seconds = hours * 3600 + minutes * 60;
    return text[0] == '-' ? -seconds : seconds;
}

// Formats the calendar day of a time already shifted into the caller's zone; no zone is applied
// here. The sum starts its years in March, so January and February get one added to the year when
// printed. Day 0 gives era 4, yoe 369, doy 306 and mp 10, hence "1970-01-01".
std::string storageDayText(std::int64_t localSeconds)
{
    // Rounds towards the earlier day, as plain division would round towards zero: -1 becomes day
    // -1 (1969-12-31), not day 0.
    std::int64_t days = localSeconds >= 0 ? localSeconds / 86400 : (localSeconds - 86399) / 86400;
    // Civil date from days since 1970 (Howard Hinnant's algorithm).
    std::int64_t z = days + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", (long long)(y + (m <= 2)), (long long)m, (long long)d);
    return text;
}

// Accepts a number or decimal text. The text must be used up to its end, so "12x" and "" give
// nothing instead of 12 or 0.
std::optional<std::int64_t> storageInteger(const Value& value)
{
    if (value.isNumber())
        return value.intValue();
    if (value.isString()) {
        const std::string& text = value.stringValue();
        char* end = nullptr;
        long long n = std::strtoll(text.c_str(), &end, 10);
        if (!text.empty() && end && *end == 0)
            return n;
    }
    return std::nullopt;
}

// "timeGT" and "timeLT", both given.
std::optional<std::pair<std::int64_t, std::int64_t>> storageRange(const Value& params)
{
    // One missing or unreadable bound refuses the whole range; there is no open-ended form. The
    // order of the two is not checked here.
    auto from = storageInteger(params["timeGT"]), to = storageInteger(params["timeLT"]);
    if (!from || !to)
        return std::nullopt;
    return std::pair { *from, *to };
}

// A list given as a list or as its JSON text.
Value storageListOf(const Value& value)
{
    // Anything that is neither form yields a default Value, so callers test isArray() on the
    // result to tell a bad parameter from an empty list.
    if (value.isArray())
        return value;
    if (value.isString())
        if (auto parsed = Value::fromJSON(value.stringValue()); parsed && parsed->isArray())
            return *parsed;
    return Value();
}

} // namespace

void CloudCameraStorageCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.customer.user.instance.served.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string instance = call.params["instanceId"].stringValue();
        if (instance.empty())
            return cloudParamError("\"instanceId\" names the camera");
        // This call gets an instance id, not a device id, so the plans are searched for the one
        // whose "uuid" matches. The access check has to wait until the match supplies the devId.
        for (const auto& [devId, plan] : call.cloud.store().documents(CloudCameraStorage::kPlans)) {
            if (plan["uuid"].stringValue() != instance)
                continue;
            if (auto refused = cloudCameraRefusal(call, homes, devId))
                return *refused;
            return CloudReply::ok(Value::dict({ { "servedStatus", plan["status"] }, { "instanceId", instance } }));
        }
        return CloudReply::error("SERVED_NOT_EXISTED", "the camera has no cloud storage");
    });

    registerHomeStoreApi(cloud, "jarvo.m.ipc.storage.info.day.count", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (auto refused = cloudCameraRefusal(call, homes, devId))
            return *refused;
        auto offset = storageOffsetOf(call.params["timeZone"].stringValue());
        if (!offset)
            return cloudParamError("\"timeZone\" is an offset such as +08:00");
        // Days in the caller's zone, oldest first.
        std::vector<std::pair<std::string, std::int64_t>> days;
        // Pieces come oldest first, so those of one day are adjacent and comparing with the last
        // entry is enough to group them. A piece counts wholly towards the day it starts in: one
        // from 23:50 to 00:10 adds 1200 seconds to the first day.
        for (const auto& piece : CloudCameraStorage::pieces(call.cloud, devId)) {
            std::string day = storageDayText(piece.start + *offset);
            if (days.empty() || days.back().first != day)
                days.push_back({ day, 0 });
            days.back().second += piece.end - piece.start;
        }
        Value list = Value::array();
        for (const auto& [day, seconds] : days)
            list.append(Value::dict({ { "uploadDay", day }, { "sumDuration", seconds } }));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.ipc.storage.secret.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (auto refused = cloudCameraRefusal(call, homes, devId))
            return *refused;
        // Read after the access check, since the answer holds the key that the camera's segments
        // are sealed under.
        auto plan = CloudCameraStorage::plan(call.cloud, devId);
        if (!plan)
            return CloudReply::error("SERVED_NOT_EXISTED", "the camera has no cloud storage");
        return CloudReply::ok(Value::dict({ { "encryptKey", (*plan)["secret"] } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.ipc.storage.timeline.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (auto refused = cloudCameraRefusal(call, homes, devId))
            return *refused;
        auto range = storageRange(call.params);
        if (!range)
            return cloudParamError("\"timeGT\" and \"timeLT\" are seconds since 1970");
        auto [from, to] = *range;
        Value list = Value::array();
        // Keeps pieces that overlap the range, even partly, and returns them uncut. Touching is
        // not overlap: a piece 100-160 is left out of the range 160-200, because its end is not
        // greater than 160.
        for (const auto& piece : CloudCameraStorage::pieces(call.cloud, devId))
            if (piece.start < to && piece.end > from)
                list.append(Value::dict({ { "startTime", piece.start }, { "endTime", piece.end }, { "prefix", piece.prefix } }));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.ipc.storage.prefixs.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (auto refused = cloudCameraRefusal(call, homes, devId))
            return *refused;
        Value prefixes = storageListOf(call.params["prefixs"]);
        if (!prefixes.isArray())
            return cloudParamError("\"prefixs\" is a list of prefixes");
        Value list = Value::array();
        // Repeated prefixes are answered once, at their first place. Prefixes without a record are
        // skipped, so the answer can be shorter than the request and must be matched by content,
        // not by index.
        std::set<std::string> seen;
        for (const auto& prefix : prefixes.arrayValue())
            if (seen.insert(prefix.stringValue()).second)
                if (auto record = CloudCameraStorage::prefixRecord(call.cloud, devId, prefix.stringValue()))
                    list.append(*record);
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.ipc.storage.event.timerange.query", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (auto refused = cloudCameraRefusal(call, homes, devId))
            return *refused;
        auto range = storageRange(call.params);
        if (!range)
            return cloudParamError("\"timeGT\" and \"timeLT\" are seconds since 1970");
        auto [from, to] = *range;
        // A negative or missing offset means 0; a missing or negative limit means no limit, while
        // 0 returns only the total.
        std::int64_t offset = std::max<std::int64_t>(0, storageInteger(call.params["offset"]).value_or(0));
        std::int64_t limit = storageInteger(call.params["limit"]).value_or(-1);
        Value datas = Value::array();
        std::int64_t total = 0;
        for (const auto& event : CloudCameraStorage::events(call.cloud, devId)) {
            // Only the event's start decides, and both bounds are included, unlike the overlap
            // test of the timeline call.
            if (event.start < from || event.start > to)
                continue;
            // The count goes up before either paging test, so the total covers the full range and
            // not just the page. With ten matches, offset 2 and limit 3, the third to fifth are
            // returned and the total is 10.
            if (total++ < offset || (limit >= 0 && std::int64_t(datas.count()) >= limit))
                continue;
            datas.append(Value::dict({ { "describe", CloudCameraStorage::describe(event.type) },
                { "startTime", event.start }, { "endTime", event.end },
                { "snapshotUrl", call.cloud.url(std::string(CloudCameraStorage::kSnapshotPrefix) + devId + "/" + std::to_string(event.start)) },
                { "v", 2 } }));
        }
        return CloudReply::ok(Value::dict({ { "datas", datas }, { "totalCount", total } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.ipc.storage.read.authority.get", { "1.0", "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (auto refused = cloudCameraRefusal(call, homes, devId))
            return *refused;
        if (!CloudCameraStorage::plan(call.cloud, devId))
            return CloudReply::error("SERVED_NOT_EXISTED", "the camera has no cloud storage");
        // Only version 2.0 names buckets. A single foreign name refuses the whole request, before
        // any authority is issued.
        if (call.version == "2.0") {
            Value buckets = storageListOf(call.params["buckets"]);
            if (!buckets.isArray())
                return cloudParamError("\"buckets\" is a list of bucket names");
            for (const auto& bucket : buckets.arrayValue())
                if (bucket.stringValue() != CloudCameraStorage::kBucket)
                    return CloudReply::error("PERMISSION_DENIED", "no such bucket for this camera");
        }
        // The authority is issued for this caller and this camera.
        return CloudReply::ok(CloudCameraStorage::issueAuthority(call.cloud, cloudUidOf(call), devId));
    });
}

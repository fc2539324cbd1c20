/*
 * Converts the service's JSON into plain period and home values and does the clock arithmetic on
 * "HH:mm" texts. The list parsers skip entries that are not dictionaries and keep the rest in
 * their order.
 */
#include "features/messages/dnd/JVDNDTimerModel.h"

// The length test comes first and makes the fixed indexes valid. "07:30" gives 7 * 60 + 30 = 450,
// and the largest result is 1439 for "23:59"; "7:30" and "24:00" give nullopt.
std::optional<int> JVDNDTimerModel::minutesOf(const std::string& time)
{
    if (time.size() != 5 || time[2] != ':')
        return std::nullopt;
    for (std::size_t i : { 0u, 1u, 3u, 4u })
        if (time[i] < '0' || time[i] > '9')
            return std::nullopt;
    int hour = (time[0] - '0') * 10 + (time[1] - '0');
    int minute = (time[3] - '0') * 10 + (time[4] - '0');
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return hour * 60 + minute;
}

bool JVDNDTimerModel::endAtNextDay() const
{
    auto start = minutesOf(startTime);
    auto end = minutesOf(endTime);
    // From "23:00" to "07:00" compares 420 with 1380 and is true. If either time is malformed the
    // answer is false.
    return start && end && *end < *start;
}

JVDNDTimerModel JVDNDTimerModel::fromJSON(const Value& json)
{
    JVDNDTimerModel m;
    m.timerId = json["id"].intValue();
    m.startTime = json["startTime"].stringValue();
    m.endTime = json["endTime"].stringValue();
    m.loops = json["loops"].stringValue();
    m.timezoneId = json["timezoneId"].stringValue();
    m.timezone = json["timezone"].stringValue();
    const Value& devIds = json["devIds"];
    Value parsed = devIds;
    if (devIds.isString()) {
        auto decoded = Value::fromJSON(devIds.stringValue());
        // Text that cannot be decoded becomes an empty Value, so the period itself survives, only
        // without devices.
        parsed = decoded ? *decoded : Value();
    }
    for (const auto& id : parsed.arrayValue())
        if (id.isString())
            m.devIds.push_back(id.stringValue());
    return m;
}

std::vector<JVDNDTimerModel> JVDNDTimerModel::listFromJSON(const Value& array)
{
    std::vector<JVDNDTimerModel> out;
    for (const auto& item : array.arrayValue())
        if (item.isDictionary())
            out.push_back(fromJSON(item));
    return out;
}

std::vector<JVDNDFamilyModel> JVDNDFamilyModel::listFromJSON(const Value& array)
{
    std::vector<JVDNDFamilyModel> out;
    for (const auto& item : array.arrayValue()) {
        if (!item.isDictionary())
            continue;
        JVDNDFamilyModel home;
        home.locationName = item["locationName"].stringValue();
        home.ownerId = item["ownerId"].intValue();
        for (const auto& d : item["devices"].arrayValue())
            if (d.isDictionary())
                home.devices.push_back(JVDNDDeviceModel { d["devId"].stringValue(), d["deviceName"].stringValue() });
        // A home without devices is kept too; the editor looks at each home's device list itself.
        out.push_back(std::move(home));
    }
    return out;
}

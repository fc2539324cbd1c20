/*
 * Reads a panel's timer configuration into properties and translates between keys and display
 * texts by position: rangeKeys[i] belongs to rangeValues[i]. Lookups by key first find the index
 * and then go through valueAtIndex, which checks the bounds. A miss therefore reaches the caller
 * as nullopt, and the operations text shows it as an empty value.
 */
#include "features/timer/model/JVDeviceProperty.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

JVDeviceProperty JVDeviceProperty::propertyWithDict(const Value& entry)
{
    JVDeviceProperty p;
    p.name = entry["dpName"].stringValue();
    p.dpId = jvsdk_toString(entry["dpId"]).value_or("");
    p.seledted = jvsdk_toInt(entry["selected"]);
    p.repeat = jvsdk_toInt(entry["repeat"]);
    // Anything but an array leaves the default empty list, so key lookups on this property find
    // nothing.
    if (entry["rangeKeys"].isArray())
        p.rangeKeys = entry["rangeKeys"];
    for (const Value& text : entry["rangeValues"].arrayValue())
        p.rangeValues.push_back(text.stringValue());
    return p;
}

std::vector<JVDeviceProperty> JVDeviceProperty::propertiesOf(const Value& config)
{
    std::vector<JVDeviceProperty> out;
    for (const Value& entry : config.arrayValue()) {
        if (!entry.isDictionary())
            continue;
        JVDeviceProperty p = propertyWithDict(entry);
        if (p.dpId.empty())
            continue;
        // A repeated id overwrites the earlier entry in its place: ids 1, 2, 1 give two
        // properties, the first holding the third entry's data.
        bool replaced = false;
        for (auto& kept : out)
            if (kept.dpId == p.dpId) {
                kept = p;
                replaced = true;
            }
        if (!replaced)
            out.push_back(std::move(p));
    }
    return out;
}

std::optional<Value> JVDeviceProperty::keyAtIndex(std::int64_t index) const
{
    const auto& keys = rangeKeys.arrayValue();
    if (index < 0 || std::size_t(index) >= keys.size())
        return std::nullopt;
    return keys[std::size_t(index)];
}

std::optional<std::string> JVDeviceProperty::valueAtIndex(std::int64_t index) const
{
    if (index < 0 || std::size_t(index) >= rangeValues.size())
        return std::nullopt;
    return rangeValues[std::size_t(index)];
}

std::optional<Value> JVDeviceProperty::defaultKey() const
{
    return keyAtIndex(seledted);
}

std::int64_t JVDeviceProperty::indexOfKey(const Value& key) const
{
    const auto& keys = rangeKeys.arrayValue();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return std::int64_t(i);
    // valueForKey passes this straight to valueAtIndex, whose check for negative indexes turns it
    // into nullopt.
    return -1;
}

std::optional<std::string> JVDeviceProperty::valueForKey(const Value& key) const
{
    return valueAtIndex(indexOfKey(key));
}

std::string JVTimerOperationsText(const std::vector<JVDeviceProperty>& properties, const Value& dps)
{
    std::string text;
    for (const auto& p : properties) {
        // With keys true, false and texts "On", "Off", a timer holding false gives "Power:Off ",
        // one without the point gives "Power:On ", and one holding an unlisted key gives "Power:
        // ".
        std::optional<std::string> shown = dps.contains(p.dpId) ? p.valueForKey(dps[p.dpId]) : p.valueAtIndex(0);
        text += p.name + ":" + shown.value_or("") + " ";
    }
    return text;
}

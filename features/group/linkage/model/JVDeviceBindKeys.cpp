#include "features/group/linkage/model/JVDeviceBindKeys.h"

#include <algorithm>
#include <set>
#include <utility>

#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

namespace JVDeviceBindKeys {

namespace {

// "%@" of a value: numbers and texts alike.
std::string text(const Value& v)
{
    return v.isString() ? v.stringValue() : v.isNilOrNull() ? std::string() : v.stringValue();
}

std::int64_t leadingInteger(const std::string& s)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    std::int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = value * 10 + (s[i] - '0');
    return negative ? -value : value;
}

std::size_t utf8Length(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

bool isSwitchKey(const std::string& code, std::uint64_t deviceType, bool exactAll)
{
    if (deviceType == kMeshNodeType)
        return code.find("sub_switch_") != std::string::npos;
    if (code.find("switch_") == std::string::npos)
        return false;
    return exactAll ? code != "switch_all" : code.find("switch_all") == std::string::npos;
}

std::vector<JVDeviceBindSwitchModel> switchKeys(const std::vector<JarvoSmartSchemaModel>& schema, const Value& dpNames,
    std::uint64_t deviceType)
{
    std::vector<JarvoSmartSchemaModel> kept;
    for (const auto& point : schema)
        if (isSwitchKey(point.code, deviceType, true))
            kept.push_back(point);
    std::stable_sort(kept.begin(), kept.end(),
        [](const auto& a, const auto& b) { return leadingInteger(a.dpId) < leadingInteger(b.dpId); });
    const std::string prefix = deviceType == kMeshNodeType ? "sub_switch_" : "switch_";
    std::vector<JVDeviceBindSwitchModel> keys;
    for (const auto& point : kept) {
        JVDeviceBindSwitchModel key;
        std::string suffix = point.code.size() > prefix.size() ? point.code.substr(prefix.size()) : std::string();
        key.iconName = "jv_device_bind_icon_dp_" + std::to_string(kept.size()) + "_" + suffix;
        std::string own = dpNames[point.dpId].stringValue();
        key.name = own.empty() ? point.name : own;
        key.dpId = point.dpId;
        keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<JVDeviceBindSwitchModel> switchKeys(const JarvoSmartDeviceModel& device)
{
    return switchKeys(device.schemaArray(), device.dpName(), device.deviceType());
}

std::vector<Value> freeKeys(const Value& answer, const std::string& devId, std::uint64_t deviceType)
{
    std::set<std::pair<std::string, std::string>> used;
    for (const Value& group : answer["mcGroups"].arrayValue())
        for (const Value& member : group["groupDetail"].arrayValue())
            // A member without its device is one of the device's own keys.
            used.insert({ member.contains("devId") ? text(member["devId"]) : devId, text(member["dpId"]) });
    for (const Value& rule : answer["parentRules"].arrayValue())
        for (const Value& point : rule["dpList"].arrayValue())
            used.insert({ devId, text(point["dpId"]) });
    std::vector<Value> free;
    for (const Value& point : answer["datapoints"].arrayValue())
        if (isSwitchKey(point["code"].stringValue(), deviceType, false) && !used.count({ devId, text(point["dpId"]) }))
            free.push_back(point);
    return free;
}

std::vector<JVDeviceBindKeyListSectionModel> keyListSections(const Value& answer, const std::string& devId,
    std::uint64_t deviceType, const std::vector<JarvoSmartSchemaModel>& schema, const Value& dpNames)
{
    auto row = [&](const Value& source, bool enable, unsigned type) {
        JVDeviceBindKeyListModel model;
        model.devId = devId;
        model.dpId = text(source["dpId"]);
        model.groupName = source["groupName"].stringValue();
        std::string own = dpNames[model.dpId].stringValue();
        model.name = own.empty() || model.dpId.empty() ? source["name"].stringValue() : own;
        if (source["groupDetail"].isArray())
            model.groupDetail = source["groupDetail"];
        if (source["dpList"].isArray())
            model.dpList = source["dpList"];
        model.enable = enable;
        model.type = type;
        return model;
    };
    std::vector<JVDeviceBindKeyListSectionModel> sections;
    if (!answer.isDictionary())
        return sections;
    if (auto free = freeKeys(answer, devId, deviceType); !free.empty()) {
        JVDeviceBindKeyListSectionModel section;
        section.sectionName = jv_localized("jv_device_bind_key");
        for (const Value& point : free)
            section.itemList.push_back(row(point, true, 0));
        sections.push_back(std::move(section));
    }
    if (!answer["mcGroups"].arrayValue().empty()) {
        JVDeviceBindKeyListSectionModel section;
        section.sectionName = jv_localized("jv_device_bind_set_multi_control");
        std::set<std::string> meshKeys;
        for (const auto& point : schema)
            if (point.code.find("sub_switch_") != std::string::npos)
                meshKeys.insert(point.dpId);
        for (const Value& group : answer["mcGroups"].arrayValue()) {
            bool shown = deviceType != kMeshNodeType;
            for (const Value& member : group["groupDetail"].arrayValue())
                shown = shown || meshKeys.count(text(member["dpId"]));
            if (shown)
                section.itemList.push_back(row(group, false, 1));
        }
        sections.push_back(std::move(section));
    }
    if (!answer["parentRules"].arrayValue().empty()) {
        JVDeviceBindKeyListSectionModel section;
        section.sectionName = jv_localized("jv_device_bind_set_auto");
        for (const Value& rule : answer["parentRules"].arrayValue())
            section.itemList.push_back(row(rule, false, 2));
        sections.push_back(std::move(section));
    }
    return sections;
}

std::string shortened(const std::string& value, std::size_t limit)
{
    if (utf8Length(value) <= limit)
        return value;
    std::size_t characters = 0, at = 0;
    for (; at < value.size(); ++at) {
        if ((static_cast<unsigned char>(value[at]) & 0xC0) != 0x80) {
            if (characters == limit)
                break;
            ++characters;
        }
    }
    return value.substr(0, at) + "...";
}

} // namespace JVDeviceBindKeys

#include "features/family/biz/JVSmartMemberRecords.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"

namespace {

// Ids come as numbers or decimal texts.
std::int64_t idOf(const Value& value)
{
    if (value.isString()) {
        const std::string& text = value.stringValue();
        std::int64_t id = 0;
        for (char c : text) {
            if (c < '0' || c > '9')
                return 0;
            id = id * 10 + (c - '0');
        }
        return id;
    }
    return value.intValue();
}

std::string textOf(const Value& value)
{
    return value.isString() ? value.stringValue() : value.isNilOrNull() ? std::string() : value.toJSON();
}

} // namespace

JVSmartMemberAuthRoomModel JVSmartMemberAuthRoomModel::fromJSON(const Value& json)
{
    return { json["name"].stringValue(), idOf(json["roomId"]), json["auth"].boolValue(), json["type"].intValue() };
}

std::vector<JVSmartMemberAuthRoomModel> JVSmartMemberAuthRoomModel::listFromJSON(const Value& list, bool roomsOnly)
{
    std::vector<JVSmartMemberAuthRoomModel> out;
    for (const auto& entry : list.arrayValue()) {
        auto room = fromJSON(entry);
        if (!roomsOnly || room.type == 1)
            out.push_back(std::move(room));
    }
    return out;
}

JVSmartMemberAuthSceneModel JVSmartMemberAuthSceneModel::fromJSON(const Value& json)
{
    return { json["name"].stringValue(), textOf(json["ruleId"]), json["background"].stringValue(),
        json["displayColor"].stringValue(), json["auth"].boolValue(), json["ruleGenre"].intValue() };
}

std::vector<JVSmartMemberAuthSceneModel> JVSmartMemberAuthSceneModel::listFromJSON(const Value& list)
{
    std::vector<JVSmartMemberAuthSceneModel> out;
    for (const auto& entry : list.arrayValue())
        out.push_back(fromJSON(entry));
    return out;
}

JVSmartMemberLinkDeviceModel JVSmartMemberLinkDeviceModel::fromJSON(const Value& json)
{
    return { textOf(json["devId"]), json["deviceName"].stringValue(), json["room"].stringValue(),
        json["relation"].boolValue(), json["icon"].stringValue() };
}

std::optional<std::string> JVSmartMemberLinkDeviceListModel::produceNameDic(const std::string& productType)
{
    if (productType == "jjaf")
        return jv_localized("security_products");
    return std::nullopt;
}

std::vector<JVSmartMemberLinkDeviceListModel> JVSmartMemberLinkDeviceListModel::groupsFromJSON(const Value& byType)
{
    std::vector<JVSmartMemberLinkDeviceListModel> groups;
    for (const auto& [type, devices] : byType.dictionaryValue()) {
        JVSmartMemberLinkDeviceListModel group;
        group.productType = produceNameDic(type);
        for (const auto& device : devices.arrayValue())
            group.deviceList.push_back(JVSmartMemberLinkDeviceModel::fromJSON(device));
        if (!group.deviceList.empty())
            groups.push_back(std::move(group));
    }
    std::reverse(groups.begin(), groups.end());
    return groups;
}

namespace JVSmartMemberRights {

std::vector<std::int64_t> grantedRoomIds(const std::vector<JVSmartMemberAuthRoomModel>& rooms)
{
    std::vector<std::int64_t> ids;
    for (const auto& room : rooms)
        if (room.auth)
            ids.push_back(room.roomId);
    return ids;
}

std::vector<std::string> grantedRuleIds(const std::vector<JVSmartMemberAuthSceneModel>& rules)
{
    std::vector<std::string> ids;
    for (const auto& rule : rules)
        if (rule.auth)
            ids.push_back(rule.ruleId);
    return ids;
}

template<class T> static bool sameSet(std::vector<T> a, std::vector<T> b)
{
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    std::sort(b.begin(), b.end());
    b.erase(std::unique(b.begin(), b.end()), b.end());
    return a == b;
}

bool sameIds(std::vector<std::int64_t> a, std::vector<std::int64_t> b)
{
    return sameSet(std::move(a), std::move(b));
}

bool sameIds(std::vector<std::string> a, std::vector<std::string> b)
{
    return sameSet(std::move(a), std::move(b));
}

} // namespace JVSmartMemberRights

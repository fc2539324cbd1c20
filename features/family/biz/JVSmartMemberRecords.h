#pragma once
// The member screens' records of a custom member's rights (rooms, and
// scenes or automations) and of the devices linked to a member, read from
// the cloud's JSON, plus the comparisons the rights pages make.
//
//   auto rooms = JVSmartMemberAuthRoomModel::listFromJSON(result, true);
//   bool changed = !JVSmartMemberRights::sameIds(baseline, JVSmartMemberRights::grantedRoomIds(rooms));
//
// Plain values; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One room and whether the member may use it; the screens show type 1 only.
struct JVSmartMemberAuthRoomModel {
    std::string name;
    std::int64_t roomId { 0 };
    bool auth { false };
    std::int64_t type { 0 };

    static JVSmartMemberAuthRoomModel fromJSON(const Value& json);
    // `roomsOnly` keeps the entries of type 1 alone, in order.
    static std::vector<JVSmartMemberAuthRoomModel> listFromJSON(const Value& list, bool roomsOnly);
};

// One scene rule and whether the member may use it.
struct JVSmartMemberAuthSceneModel {
    static constexpr std::int64_t kScene = 1, kAutomation = 2;
    std::string name;
    std::string ruleId;
    std::string background;
    std::string displayColor;
    bool auth { false };
    std::int64_t ruleGenre { 0 };

    static JVSmartMemberAuthSceneModel fromJSON(const Value& json);
    static std::vector<JVSmartMemberAuthSceneModel> listFromJSON(const Value& list);
};

struct JVSmartMemberLinkDeviceModel {
    std::string devId;
    std::string deviceName;
    std::string room;
    bool relation { false };
    std::string icon;

    static JVSmartMemberLinkDeviceModel fromJSON(const Value& json);
};

// One titled group of a member's devices, never empty.
struct JVSmartMemberLinkDeviceListModel {
    // The title key's text for "jjaf" (security products), else none.
    std::optional<std::string> productType;
    std::vector<JVSmartMemberLinkDeviceModel> deviceList;

    // The cloud's {type: [device]} as groups: empty types dropped, the
    // rest in the reverse of the dictionary's key order.
    static std::vector<JVSmartMemberLinkDeviceListModel> groupsFromJSON(const Value& byType);
    // The title of a product type: "security_products" for "jjaf", else none.
    static std::optional<std::string> produceNameDic(const std::string& productType);
};

namespace JVSmartMemberRights {

// Ids of the granted entries, in list order.
std::vector<std::int64_t> grantedRoomIds(const std::vector<JVSmartMemberAuthRoomModel>& rooms);
std::vector<std::string> grantedRuleIds(const std::vector<JVSmartMemberAuthSceneModel>& rules);
// Whether two id lists hold the same set, whatever their order.
bool sameIds(std::vector<std::int64_t> a, std::vector<std::int64_t> b);
bool sameIds(std::vector<std::string> a, std::vector<std::string> b);

} // namespace JVSmartMemberRights

#pragma once
// The routes of the home and room screens and what each needs: a route
// opens its screen only with every id it names present and non-zero;
// anything else, and a host that is not one of these (compared exactly),
// is not handled. The home id is taken as "homeId" or "homeid"; ids may be
// numbers or decimal texts.
//
//   if (auto target = JVFamilyRoutes::parse(host, params)) open(*target);
//
// Pure functions; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVFamilyRouteTarget {
    enum class Screen { HouseManage, FamilyAdd, FamilySetting, RoomManage, RoomSetting, AddRoom };
    Screen screen { Screen::HouseManage };
    // 0 where the route takes none (a new home for FamilyAdd).
    std::int64_t homeId { 0 };
    std::int64_t roomId { 0 };
};

// The member screens' routes: the add screen ("homeid", or "homeId" on the
// panel's route, which also carries the opening page's "panelPage"), the
// link screen ("memberId", "homeId", "associatedRole"; the panel's route
// with "panelPage") and the member detail ("homeId", "memberId"; a "role"
// given is ignored: the viewer's role is the cloud's).
struct JVFamilyMemberRouteTarget {
    enum class Screen { AddMember, LinkAccount, MemberInfo };
    Screen screen { Screen::AddMember };
    std::int64_t homeId { 0 };
    std::int64_t memberId { 0 };
    std::int64_t role { 0 };
    // Empty outside panel mode.
    std::string panelPage;
};

namespace JVFamilyRoutes {

inline constexpr const char* kHouseManage = "jvsh_house_manage";
inline constexpr const char* kFamilyAdd = "jvsh_family_add";
inline constexpr const char* kFamilySetting = "jvsh_family_setting";
inline constexpr const char* kRoomManage = "jvsh_room_manage";
inline constexpr const char* kRoomSetting = "jvsh_room_setting";
inline constexpr const char* kAddRoom = "jvsh_add_room";

inline constexpr const char* kAddMember = "jvsh_family_add_member";
inline constexpr const char* kAddMemberPanel = "jvsh_family_add_member_rn";
inline constexpr const char* kLinkMember = "jvsh_family_associate_member";
inline constexpr const char* kLinkMemberPanel = "jvsh_family_associate_member_rn";
inline constexpr const char* kMemberInfo = "member_info";

// The home module's and the room module's hosts, in registration order.
std::vector<std::string> homeHosts();
std::vector<std::string> memberHosts();
std::optional<JVFamilyMemberRouteTarget> parseMember(const std::string& host, const Value& params);
std::vector<std::string> roomHosts();

std::optional<JVFamilyRouteTarget> parse(const std::string& host, const Value& params);

// A positive id under one of the keys (first present wins), else 0.
std::int64_t idParam(const Value& params, std::initializer_list<const char*> keys);

} // namespace JVFamilyRoutes

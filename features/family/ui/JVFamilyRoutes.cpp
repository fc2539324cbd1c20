/*
 * Turns a route's host and parameters into a typed target naming the screen and its ids, or
 * nullopt when the route cannot be opened. Home and room hosts go through parse, member hosts
 * through parseMember, and both read ids with idParam, where 0 stands for no usable id. Nothing is
 * opened here and no state is kept.
 */
#include "features/family/ui/JVFamilyRoutes.h"

#include <cstdlib>

namespace JVFamilyRoutes {

std::vector<std::string> homeHosts()
{
    return { kHouseManage, kFamilyAdd, kFamilySetting };
}

std::vector<std::string> memberHosts()
{
    return { kAddMember, kAddMemberPanel, kLinkMember, kLinkMemberPanel, kMemberInfo };
}

std::optional<JVFamilyMemberRouteTarget> parseMember(const std::string& host, const Value& params)
{
    using Screen = JVFamilyMemberRouteTarget::Screen;
    bool panel = host == kAddMemberPanel || host == kLinkMemberPanel;
    std::string page = panel ? params["panelPage"].stringValue() : std::string();
    // A panel's result goes back to the page that asked; without one it would go nowhere.
    if (panel && page.empty())
        return std::nullopt;
    if (host == kAddMember || host == kAddMemberPanel) {
        // The two hosts spell the key differently and only their own spelling is read: kAddMember
        // with just "homeId" = 5 yields 0 and is refused.
        std::int64_t homeId = idParam(params, { host == kAddMember ? "homeid" : "homeId" });
        if (homeId == 0)
            return std::nullopt;
        return JVFamilyMemberRouteTarget { Screen::AddMember, homeId, 0, 0, page };
    }
    std::int64_t homeId = idParam(params, { "homeId" });
    std::int64_t memberId = idParam(params, { "memberId" });
    // Linking an account needs only the member; the detail needs its home.
    bool linking = host == kLinkMember || host == kLinkMemberPanel;
    // With member 7 and no home, a linking host goes on with home 0, while kMemberInfo is refused.
    if (memberId == 0 || (homeId == 0 && !linking))
        return std::nullopt;
    if (host == kMemberInfo)
        return JVFamilyMemberRouteTarget { Screen::MemberInfo, homeId, memberId, 0, "" };
    if (host == kLinkMember || host == kLinkMemberPanel) {
        const Value& role = params["associatedRole"];
        // Negative values are allowed here, so idParam cannot be used. Text that is no number
        // becomes 0, and so does a value outside -1 to 1: "-1" stays -1, "7" becomes 0.
        std::int64_t associated = role.isNumber() ? role.intValue() : role.isString() ? std::atoll(role.stringValue().c_str()) : 0;
        if (associated < -1 || associated > 1)
            associated = 0;
        return JVFamilyMemberRouteTarget { Screen::LinkAccount, homeId, memberId, associated, page };
    }
    return std::nullopt;
}

std::vector<std::string> roomHosts()
{
    return { kRoomManage, kRoomSetting, kAddRoom };
}

// The first key present decides, even if its value is bad: with "homeId" = "x" and "homeid" = 5,
// asking for both in that order gives 0, not 5.
std::int64_t idParam(const Value& params, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (!params.contains(key))
            continue;
        const Value& v = params[key];
        if (v.isBool() || (!v.isNumber() && !v.isString()))
            return 0;
        // Digits only, so "42" is accepted while "-3", "4 2" and "42a" give 0 instead of a partly
        // read number.
        if (v.isString()) {
            const std::string& text = v.stringValue();
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
                return 0;
        }
        std::int64_t id = v.intValue();
        return id > 0 ? id : 0;
    }
    return 0;
}

// The order of the tests matters: the home list needs no id and a new home may lack one, so both
// are settled before a missing home id refuses the rest.
std::optional<JVFamilyRouteTarget> parse(const std::string& host, const Value& params)
{
    using Screen = JVFamilyRouteTarget::Screen;
    std::int64_t homeId = idParam(params, { "homeId", "homeid" });
    if (host == kHouseManage)
        return JVFamilyRouteTarget { Screen::HouseManage, 0, 0 };
    if (host == kFamilyAdd) {
        // No id: a new home. An id that is there must be a real one.
        bool named = params.contains("homeId") || params.contains("homeid");
        // A garbled id such as "abc" is thus refused instead of opening the screen for a new home.
        if (named && homeId == 0)
            return std::nullopt;
        return JVFamilyRouteTarget { Screen::FamilyAdd, homeId, 0 };
    }
    if (homeId == 0)
        return std::nullopt;
    if (host == kFamilySetting)
        return JVFamilyRouteTarget { Screen::FamilySetting, homeId, 0 };
    if (host == kRoomManage)
        return JVFamilyRouteTarget { Screen::RoomManage, homeId, 0 };
    if (host == kAddRoom)
        return JVFamilyRouteTarget { Screen::AddRoom, homeId, 0 };
    if (host == kRoomSetting) {
        // Unlike the member hosts, both spellings of the key are taken here, as for the home id
        // above.
        std::int64_t roomId = idParam(params, { "roomId", "roomid" });
        if (roomId == 0)
            return std::nullopt;
        return JVFamilyRouteTarget { Screen::RoomSetting, homeId, roomId };
    }
    return std::nullopt;
}

} // namespace JVFamilyRoutes

#include "features/family/ui/JVFamilyRoutes.h"

namespace JVFamilyRoutes {

std::vector<std::string> homeHosts()
{
    return { kHouseManage, kFamilyAdd, kFamilySetting };
}

std::vector<std::string> roomHosts()
{
    return { kRoomManage, kRoomSetting, kAddRoom };
}

std::int64_t idParam(const Value& params, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (!params.contains(key))
            continue;
        const Value& v = params[key];
        if (v.isBool() || (!v.isNumber() && !v.isString()))
            return 0;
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

std::optional<JVFamilyRouteTarget> parse(const std::string& host, const Value& params)
{
    using Screen = JVFamilyRouteTarget::Screen;
    std::int64_t homeId = idParam(params, { "homeId", "homeid" });
    if (host == kHouseManage)
        return JVFamilyRouteTarget { Screen::HouseManage, 0, 0 };
    if (host == kFamilyAdd) {
        // No id: a new home. An id that is there must be a real one.
        bool named = params.contains("homeId") || params.contains("homeid");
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
        std::int64_t roomId = idParam(params, { "roomId", "roomid" });
        if (roomId == 0)
            return std::nullopt;
        return JVFamilyRouteTarget { Screen::RoomSetting, homeId, roomId };
    }
    return std::nullopt;
}

} // namespace JVFamilyRoutes

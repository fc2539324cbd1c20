// The routes of the home and room screens: which host and parameters open
// which screen, and which are not handled.

#include <gtest/gtest.h>

#include "features/family/ui/JVFamilyRoutes.h"

namespace {

using Screen = JVFamilyRouteTarget::Screen;

// One row of the table: the host and parameters exactly as parse takes them, and the target it
// must return.
struct RouteCase {
    const char* host;
    Value params;
    // nullopt: not handled.
    std::optional<JVFamilyRouteTarget> expected;
};

// An id left out stays 0, and the test compares it, so a row also proves which ids a host leaves
// unset: routeTo(Screen::RoomManage, 9) expects home 9 and room 0.
JVFamilyRouteTarget routeTo(Screen screen, std::int64_t homeId = 0, std::int64_t roomId = 0)
{
    return { screen, homeId, roomId };
}

} // namespace

TEST(FamilyRoutesTest, HostsAndIdsDecideTheScreen)
{
    // Ids count as numbers or as strings of digits and must be above zero. The home list drops an
    // id it is given: homeId 5 still expects 0. Adding a home tells a missing id, which opens the
    // page with 0, from a present but unusable one, which opens nothing.
    const RouteCase cases[] = {
        { "jvsh_house_manage", Value(), routeTo(Screen::HouseManage) },
        { "jvsh_house_manage", Value::dict({ { "homeId", 5 } }), routeTo(Screen::HouseManage) },
        // A new home, or one to complete.
        { "jvsh_family_add", Value(), routeTo(Screen::FamilyAdd) },
        { "jvsh_family_add", Value::dict({ { "homeId", "12" } }), routeTo(Screen::FamilyAdd, 12) },
        { "jvsh_family_add", Value::dict({ { "homeId", 0 } }), std::nullopt },
        { "jvsh_family_add", Value::dict({ { "homeId", "x" } }), std::nullopt },
        // Both spellings of the home id.
        { "jvsh_family_setting", Value::dict({ { "homeId", 7 } }), routeTo(Screen::FamilySetting, 7) },
        { "jvsh_family_setting", Value::dict({ { "homeid", "7" } }), routeTo(Screen::FamilySetting, 7) },
        { "jvsh_family_setting", Value(), std::nullopt },
        { "jvsh_family_setting", Value::dict({ { "homeId", 0 } }), std::nullopt },
        { "jvsh_family_setting", Value::dict({ { "homeId", -3 } }), std::nullopt },
        { "jvsh_family_setting", Value::dict({ { "homeId", "7a" } }), std::nullopt },
        { "jvsh_family_setting", Value::dict({ { "homeId", true } }), std::nullopt },
        { "jvsh_family_setting", Value::dict({ { "homeId", Value::array({ 7 }) } }), std::nullopt },
        { "jvsh_room_manage", Value::dict({ { "homeId", "9" } }), routeTo(Screen::RoomManage, 9) },
        { "jvsh_room_manage", Value::dict({ { "roomId", 9 } }), std::nullopt },
        { "jvsh_add_room", Value::dict({ { "homeid", 9 } }), routeTo(Screen::AddRoom, 9) },
        { "jvsh_add_room", Value(), std::nullopt },
        { "jvsh_room_setting", Value::dict({ { "homeId", 9 }, { "roomId", "4" } }), routeTo(Screen::RoomSetting, 9, 4) },
        { "jvsh_room_setting", Value::dict({ { "homeId", 9 } }), std::nullopt },
        { "jvsh_room_setting", Value::dict({ { "homeId", 9 }, { "roomId", 0 } }), std::nullopt },
        { "jvsh_room_setting", Value::dict({ { "roomId", 4 } }), std::nullopt },
        // Hosts compare exactly.
        { "JVSH_HOUSE_MANAGE", Value(), std::nullopt },
        { "jvsh_room_manage ", Value::dict({ { "homeId", 9 } }), std::nullopt },
        { "member_info", Value::dict({ { "homeId", 9 }, { "memberId", 2 } }), std::nullopt },
        { "", Value(), std::nullopt },
    };
    for (const auto& c : cases) {
        // The quotes around the host make the trailing space of one row and the empty host of
        // another visible in a failure.
        SCOPED_TRACE(testing::Message() << "\"" << c.host << "\" " << c.params.toJSON());
        auto got = JVFamilyRoutes::parse(c.host, c.params);
        // This has to be fatal, because the lines below read through both optionals. Once it
        // holds, an empty result means that none was expected, and the row is done.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got)
            continue;
        EXPECT_EQ(got->screen, c.expected->screen);
        EXPECT_EQ(got->homeId, c.expected->homeId);
        EXPECT_EQ(got->roomId, c.expected->roomId);
    }
}

TEST(FamilyRoutesTest, EveryRegisteredHostIsUnderstood)
{
    // The hosts the modules register and the hosts parse knows are separate lists; this keeps a
    // host from being registered and then refused.
    for (const auto& hosts : { JVFamilyRoutes::homeHosts(), JVFamilyRoutes::roomHosts() })
        for (const auto& host : hosts) {
            SCOPED_TRACE(host);
            // Both ids are given because one set of parameters serves all the hosts, and the room
            // settings need the room as well as the home.
            EXPECT_TRUE(JVFamilyRoutes::parse(host, Value::dict({ { "homeId", 1 }, { "roomId", 1 } })));
        }
}

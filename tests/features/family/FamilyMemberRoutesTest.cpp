// The member screens' routes as a table: which ids each needs, the add
// route's lower-case "homeid", the panel routes' page name, and a linked
// role kept within what the link may give.

#include <gtest/gtest.h>

#include <optional>

#include "features/family/ui/JVFamilyRoutes.h"

namespace {

using MemberScreen = JVFamilyMemberRouteTarget::Screen;

struct MemberRouteCase {
    const char* host;
    Value params;
    std::optional<MemberScreen> screen;
    std::int64_t homeId { 0 };
    std::int64_t memberId { 0 };
    std::int64_t role { 0 };
    const char* panelPage { "" };
};

TEST(FamilyMemberRoutesTest, EachRouteOpensOnlyWithWhatItNeeds)
{
    const MemberRouteCase cases[] = {
        { "jvsh_family_add_member", Value::dict({ { "homeid", 5 } }), MemberScreen::AddMember, 5 },
        { "jvsh_family_add_member", Value::dict({ { "homeId", 5 } }), std::nullopt },
        // Without a current home the caller sends home 0: no page for it.
        { "jvsh_family_add_member", Value::dict({ { "homeid", 0 } }), std::nullopt },
        { "jvsh_family_add_member", Value::dict({ { "homeid", "0" } }), std::nullopt },
        { "jvsh_family_add_member_rn", Value::dict({ { "homeId", 5 }, { "panelPage", "p-1" } }), MemberScreen::AddMember, 5, 0, 0, "p-1" },
        // A panel's screen with no page to answer opens nothing.
        { "jvsh_family_add_member_rn", Value::dict({ { "homeId", 5 } }), std::nullopt },
        { "jvsh_family_associate_member", Value::dict({ { "homeId", "5" }, { "memberId", "9004" }, { "associatedRole", -1 } }),
            MemberScreen::LinkAccount, 5, 9004, -1 },
        { "jvsh_family_associate_member", Value::dict({ { "homeId", 5 }, { "memberId", 9004 }, { "associatedRole", 2 } }),
            MemberScreen::LinkAccount, 5, 9004, 0 },
        { "jvsh_family_associate_member", Value::dict({ { "homeId", 5 } }), std::nullopt },
        // The link needs no home: without one the screen opens for home 0.
        { "jvsh_family_associate_member", Value::dict({ { "memberId", 9004 } }), MemberScreen::LinkAccount, 0, 9004, 0 },
        { "jvsh_family_associate_member_rn", Value::dict({ { "memberId", "9004" }, { "panelPage", "p-3" } }),
            MemberScreen::LinkAccount, 0, 9004, 0, "p-3" },
        { "member_info", Value::dict({ { "memberId", 8003 } }), std::nullopt },
        { "jvsh_family_associate_member_rn", Value::dict({ { "homeId", 5 }, { "memberId", 9004 }, { "panelPage", "p-2" } }),
            MemberScreen::LinkAccount, 5, 9004, 0, "p-2" },
        // The viewer's role is the cloud's: a "role" given changes nothing.
        { "member_info", Value::dict({ { "homeId", 5 }, { "memberId", 8003 }, { "role", 2 } }), MemberScreen::MemberInfo, 5, 8003 },
        { "member_info", Value::dict({ { "homeId", 5 }, { "memberId", "x" } }), std::nullopt },
        { "jvsh_family_setting", Value::dict({ { "homeId", 5 } }), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.host << " " << c.params.toJSON());
        auto got = JVFamilyRoutes::parseMember(c.host, c.params);
        ASSERT_EQ(got.has_value(), c.screen.has_value());
        if (!got)
            continue;
        EXPECT_EQ(got->screen, *c.screen);
        EXPECT_EQ(got->homeId, c.homeId);
        EXPECT_EQ(got->memberId, c.memberId);
        EXPECT_EQ(got->role, c.role);
        EXPECT_EQ(got->panelPage, c.panelPage);
    }
    for (const auto& host : JVFamilyRoutes::memberHosts())
        EXPECT_FALSE(JVFamilyRoutes::parse(host, Value::dict({ { "homeId", 1 } }))) << host << " is the member table's alone";
}

} // namespace

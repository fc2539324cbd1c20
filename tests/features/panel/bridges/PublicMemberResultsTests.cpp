// The public module and the member screens opened from a panel: the routes
// carry the opening page's own name, which a panel cannot forge, and the
// add and link results reach that page alone, without the name.
#include "features/panel/bridges/JVRCTPublicManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"

namespace {

using PublicMemberResults = BridgeModuleFixture;

TEST_F(PublicMemberResults, MemberRoutesCarryTheOpeningPagesOwnName)
{
    open("lamp1");
    open("lamp2");
    std::string first = module<JVRCTPublicManager>(0)->pageToken();
    std::string second = module<JVRCTPublicManager>(1)->pageToken();
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);

    run("var P = NativeModules.JVRCTPublicManager;"
        "P.jumpTo('jvsh_family_add_member_rn?homeId=5');"
        "P.jumpTo('jvsh_family_associate_member_rn?memberId=9&panelPage=" + second + "&homeId=5');"
        "P.jumpTo('jarvoSmart://jvsh_family_add_member_rn?panelPage&homeId=5');"
        "P.jumpTo('jvsh_family_add_member', rec('err'));");
    EXPECT_EQ(bridgeKit->routes, (std::vector<std::string> {
                                     "jvsh_family_add_member_rn?homeId=5&panelPage=" + first,
                                     "jvsh_family_associate_member_rn?memberId=9&homeId=5&panelPage=" + first,
                                     "jarvoSmart://jvsh_family_add_member_rn?homeId=5&panelPage=" + first,
                                 }));
    // The app's own add screen is no panel's to open.
    EXPECT_EQ(takeLog(), row({ row({ "err", err(1501, "route not allowed") }) }));
}

TEST_F(PublicMemberResults, AddAndLinkResultsReachOnlyThePageThatOpenedTheScreen)
{
    open("lamp1");
    open("lamp2");
    for (std::size_t i = 0; i < 2; ++i)
        run("listen('JVRCTPublicManager', ['addMember', 'linkMember']);", i);
    std::string first = module<JVRCTPublicManager>(0)->pageToken();

    auto& center = NSNotificationCenter::defaultCenter();
    center.post("kNotificationSendAddMemberInfo", nullptr,
        Value::dict({ { "panelPage", first }, { "nickName", "Pat" }, { "memberId", "9004" } }));
    center.post("kNotificationSendLinkMemberInfo", nullptr, Value::dict({ { "panelPage", first }, { "error", "no" } }));
    // No page named, or a page that is gone: nobody hears it.
    center.post("kNotificationSendAddMemberInfo", nullptr, Value::dict({ { "nickName", "Nobody's" } }));
    center.post("kNotificationSendAddMemberInfo", nullptr, Value::dict({ { "panelPage", "panel-page-0" } }));
    settle();

    EXPECT_EQ(takeLog(0), row({ row({ "JVRCTPublicManager:addMember", Value::dict({ { "nickName", "Pat" }, { "memberId", "9004" } }) }),
                              row({ "JVRCTPublicManager:linkMember", Value::dict({ { "error", "no" } }) }) }));
    EXPECT_EQ(takeLog(1), Value::array());
}

} // namespace

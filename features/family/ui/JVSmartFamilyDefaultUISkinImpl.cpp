/*
 * Plugs the home and member screens into the module system as services and routes.
 * registModuleRoutes names the hosts this module answers for; a call to one of them arrives in
 * handleRouteWithScheme, which passes it to openRoute. That method lets JVFamilyRoutes turn the
 * host and parameters into a typed target, then builds the matching page, fills in its ids and
 * shows it through JVFamilyScreens. Nothing is kept between calls.
 */
#include "features/family/ui/JVSmartFamilyDefaultUISkinImpl.h"

#include "features/family/ui/JVAddFamilyViewController.h"
#include "features/family/ui/JVAddMemberViewController.h"
#include "features/family/ui/JVFamilyMemberInfoViewController.h"
#include "features/family/ui/JVFamilyProtocolImpl.h"
#include "features/family/ui/JVFamilyRoutes.h"
#include "features/family/ui/JVFamilyScreens.h"
#include "features/family/ui/JVFamilySettingViewController.h"
#include "features/family/ui/JVHouseManagementViewController.h"

JV_REGISTER_CLASS(JVSmartFamilyDefaultUISkinImpl);

// One class implements both protocols, so the family and the map services are registered with the
// same implementation.
std::optional<std::vector<JVModuleServiceInfo>> JVSmartFamilyDefaultUISkinImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVFamilyProtocol, JVFamilyProtocolImpl>(),
        JVModuleServiceInfo::of<JVMapKitProtocol, JVFamilyProtocolImpl>() };
}

namespace {

// Builds the page for a parsed member route and tells whether it was pushed.
bool openMemberScreen(const JVFamilyMemberRouteTarget& target)
{
    using Screen = JVFamilyMemberRouteTarget::Screen;
    switch (target.screen) {
    case Screen::AddMember:
    // Adding a member and linking an account share one page; the member id and role are what
    // switch it to linking.
    case Screen::LinkAccount: {
        auto page = std::make_shared<JVAddMemberViewController>();
        page->setHomeId(target.homeId);
        if (target.screen == Screen::LinkAccount)
            page->setLinkMemberId(target.memberId, target.role);
        page->setPanelPage(target.panelPage);
        return JVFamilyScreens::push(page);
    }
    case Screen::MemberInfo: {
        auto page = std::make_shared<JVFamilyMemberInfoViewController>();
        page->setHomeId(target.homeId);
        // The route carries just the id, so the page starts from a model whose other fields are at
        // their defaults.
        JarvoSmartHomeMemberModel member;
        member.memberId = target.memberId;
        page->setMember(member);
        return JVFamilyScreens::push(page);
    }
    }
    // Reached when the screen value matches none of the cases above.
    return false;
}

} // namespace

// Home hosts come first, then member hosts. A new host has to be in one of these lists as well as
// in the parser behind openRoute.
std::optional<std::vector<std::string>> JVSmartFamilyDefaultUISkinImpl::registModuleRoutes()
{
    auto hosts = JVFamilyRoutes::homeHosts();
    for (auto& host : JVFamilyRoutes::memberHosts())
        hosts.push_back(std::move(host));
    return hosts;
}

bool JVSmartFamilyDefaultUISkinImpl::openRoute(const std::string& host, const Value& params)
{
    using Screen = JVFamilyRouteTarget::Screen;
    // Member routes are tried first, so a host that both parsers accept would open the member
    // page.
    if (auto member = JVFamilyRoutes::parseMember(host, params))
        return openMemberScreen(*member);
    auto target = JVFamilyRoutes::parse(host, params);
    if (!target)
        return false;
    switch (target->screen) {
    case Screen::HouseManage:
        return JVFamilyScreens::push(std::make_shared<JVHouseManagementViewController>());
    case Screen::FamilyAdd: {
        auto page = std::make_shared<JVAddFamilyViewController>();
        page->setHomeId(target->homeId);
        // This page is presented over the current screen, while the others are pushed.
        return JVFamilyScreens::present(page);
    }
    case Screen::FamilySetting: {
        auto page = std::make_shared<JVFamilySettingViewController>();
        page->setHomeId(target->homeId);
        return JVFamilyScreens::push(page);
    }
    default:
        return false;
    }
}

// The module answers for every host it registered, whether or not the
// route could open its screen.
std::optional<bool> JVSmartFamilyDefaultUISkinImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    openRoute(host, params);
    return true;
}

#include "features/family/ui/JVSmartFamilyDefaultUISkinImpl.h"

#include "features/family/ui/JVAddFamilyViewController.h"
#include "features/family/ui/JVFamilyRoutes.h"
#include "features/family/ui/JVFamilyScreens.h"
#include "features/family/ui/JVFamilySettingViewController.h"
#include "features/family/ui/JVHouseManagementViewController.h"

JV_REGISTER_CLASS(JVSmartFamilyDefaultUISkinImpl);

std::optional<std::vector<std::string>> JVSmartFamilyDefaultUISkinImpl::registModuleRoutes()
{
    return JVFamilyRoutes::homeHosts();
}

std::optional<bool> JVSmartFamilyDefaultUISkinImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    using Screen = JVFamilyRouteTarget::Screen;
    auto target = JVFamilyRoutes::parse(host, params);
    if (!target)
        return false;
    switch (target->screen) {
    case Screen::HouseManage:
        return JVFamilyScreens::push(std::make_shared<JVHouseManagementViewController>());
    case Screen::FamilyAdd: {
        auto page = std::make_shared<JVAddFamilyViewController>();
        page->setHomeId(target->homeId);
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

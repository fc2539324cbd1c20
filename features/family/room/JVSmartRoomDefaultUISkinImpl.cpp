/*
 * Connects the room module to the app's routing and service lookup. The registration methods hand
 * over the room hosts and the JVRoomProtocol implementation. An incoming route then passes through
 * handleRouteWithScheme to openRoute, which parses it into a target, builds the matching page,
 * gives it its ids and pushes it. The class holds no state of its own.
 */
#include "features/family/room/JVSmartRoomDefaultUISkinImpl.h"

#include "features/family/room/JVAddRoomViewController.h"
#include "features/family/room/JVSHRoomManagementViewController.h"
#include "features/family/room/JVSHRoomSettingViewController.h"
#include "features/family/room/JVSmartRoomDefaultUISkinProtocolImpl.h"
#include "features/family/ui/JVFamilyRoutes.h"
#include "features/family/ui/JVFamilyScreens.h"

JV_REGISTER_CLASS(JVSmartRoomDefaultUISkinImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVSmartRoomDefaultUISkinImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVRoomProtocol, JVSmartRoomDefaultUISkinProtocolImpl>() };
}

std::optional<std::vector<std::string>> JVSmartRoomDefaultUISkinImpl::registModuleRoutes()
{
    return JVFamilyRoutes::roomHosts();
}

// The module answers for every host it registered, whether or not the
// route could open its screen (as the home module does).
std::optional<bool> JVSmartRoomDefaultUISkinImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    // The result is dropped on purpose: a failed open must not change the answer given below.
    openRoute(host, params);
    return true;
}

bool JVSmartRoomDefaultUISkinImpl::openRoute(const std::string& host, const Value& params)
{
    using Screen = JVFamilyRouteTarget::Screen;
    // Both the choice of page and its ids come from the parsed target, so params are not read
    // again here.
    auto target = JVFamilyRoutes::parse(host, params);
    if (!target)
        return false;
    switch (target->screen) {
    case Screen::RoomManage: {
        auto page = std::make_shared<JVSHRoomManagementViewController>();
        page->setHomeId(target->homeId);
        return JVFamilyScreens::push(page);
    }
    case Screen::RoomSetting: {
        auto page = std::make_shared<JVSHRoomSettingViewController>();
        page->setHomeId(target->homeId);
        page->setRoomId(target->roomId);
        return JVFamilyScreens::push(page);
    }
    case Screen::AddRoom: {
        auto page = std::make_shared<JVAddRoomViewController>();
        page->setHomeId(target->homeId);
        return JVFamilyScreens::push(page);
    }
    // A host can parse to a screen that is not a room screen; nothing is pushed for it.
    default:
        return false;
    }
}

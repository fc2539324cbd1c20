#pragma once
// JVSmartSceneDefaultUISkinImpl: the scene tab's module. It puts the
// "Smart" tab (the scene index page in a navigation controller) into the
// tab bar when the brand supports scenes, and answers "smartScene" (select
// the tab) and "jv_scene_device_related_scenes" (the rules that use one
// device, "devId", or group, "groupId"). It also installs the pages the
// scene module's routes open: the log, the ordering pages and the
// voice-shortcut page.
//
// Thread-safety: main thread only.

#include <optional>

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleTabRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartSceneDefaultUISkinImpl : public NSObject,
                                      public JVModuleTabRegisterProtocol,
                                      public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVSmartSceneDefaultUISkinImpl, NSObject)
public:
    JVSmartSceneDefaultUISkinImpl();

    std::optional<std::vector<std::shared_ptr<JVTabItemAttribute>>> registModuleTabItems() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    // The tab's pages behind the scene module's routes.
    static void installPages();
};

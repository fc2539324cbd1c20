#pragma once
// JVPanelModuleImpl: the panel module. It sets up the panel store, serves
// JVPanelProtocol (JVPanelProtocolImpl) and handles the panel routes:
//
//   "panel", "panelos"   {"devId", "groupId", "scene"}: open a panel 0.1 s later
//   "panelEx"            {"devId"}: back to the root screen, then open it 0.1 s later
//   "presentMeshGroup"   {"groupId"}: the proprietary mesh group's editor
//   "markPanelContextActiveDelete": from inside the app only
//   "rnTest"             {"devId", "url"}: debug builds only
//
// At each sign-in (by hand or automatic) the product panels are preloaded.
//
// Route parameters pass an allow-list before they reach a panel as its
// initial and context properties: a link from outside can hand a panel no
// other key. Routes while signed out are not handled.
//
// Thread-safety: main queue only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/panel/JVGroupHandleProtocol.h"
#include "features/panel/JVPanelProtocol.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleNotifyRegisterProtocol.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVPanelModuleImpl : public NSObject,
                          public JVModuleServiceRegisterProtocol,
                          public JVModuleRouteRegisterProtocol,
                          public JVModuleNotifyRegisterProtocol,
                          public JVModuleLoginNotifyProtocol {
    JV_CLASS(JVPanelModuleImpl, NSObject)
public:
    // What a route may pass to a panel.
    static const std::vector<std::string>& panelRouteKeys();
    static bool developerRoutesEnabled();

    // The app services the routes use; tests replace them.
    struct Environment {
        std::function<bool()> isLogin;
        std::function<std::shared_ptr<JarvoSmartDeviceModel>(const std::string& devId)> device;
        std::function<std::shared_ptr<JarvoSmartGroupModel>(const std::string& groupId)> group;
        std::function<std::optional<std::int64_t>()> currentHomeId;
        // Landscape orientations open without waiting for the content.
        std::function<bool()> isLandscape;
        std::function<void()> popToRoot;
        std::function<void(const std::string& text)> showError;
        // The open panel's context: marks it deleted by the user.
        std::function<void()> markPanelContextActiveDelete;
        // Pushes a script panel for a developer's bundle address.
        std::function<void(const std::string& devId, const std::string& url)> openDeveloperPanel;
        std::function<std::shared_ptr<JVPanelProtocol>()> panelService;
        // The group module's editors; nullptr without one.
        std::function<std::shared_ptr<JVGroupHandleProtocol>()> groupEditors;
    };
    static Environment& environment();
    static void resetEnvironment();

    JVPanelModuleImpl();

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<std::vector<std::string>> registRespondsNotifies() override;
    void userDidLoginSuccess();
    void userDidAutoLoginSuccess();
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    // Only the allowed keys of `params`.
    static Value panelProperties(const Value& params);
};

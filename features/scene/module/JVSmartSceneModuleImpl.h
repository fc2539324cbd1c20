#pragma once
// JVSmartSceneModuleImpl: the scene module. It answers the scene routes
// (JVSceneRoutes) through the screens their pages installed
// (JVSceneScreens), registers the scene service (JVSmartSceneProtocol) and,
// once every module has loaded, puts the run card in front of scene runs.
//
// Routes that change rules first ask the home module whether the user
// manages the current home (it explains a refusal itself); a refusal, an
// unknown host and a page the app does not have answer NO.
//
// Thread-safety: main thread only.

#include <functional>
#include <optional>

#include "modulekit/JVModuleNotifyRegisterProtocol.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

struct JVSceneRouteTarget;

inline constexpr const char* kNotificationSmartSceneListUpdate = "kNotificationSmartSceneListUpdate";

class JVSmartSceneModuleImpl : public NSObject,
                               public JVModuleRouteRegisterProtocol,
                               public JVModuleNotifyRegisterProtocol,
                               public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVSmartSceneModuleImpl, NSObject)
public:
    // Whether the user manages the current home; the current home's role
    // unless set (tests).
    using AdminCheck = std::function<bool()>;
    static void setAdminCheck(AdminCheck check);
    // Asked when the user acts: a refusal is explained to the user.
    static bool adminCheck();
    // Asked when a page only decides what it offers: says nothing.
    static bool mayManageRules();

    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;
    std::optional<std::vector<std::string>> registRespondsNotifies() override;
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;

    void applicationModulesDidFinishLoading();
    void userDidLogOut();
    // After every sign-in: the rules' looks for the editor.
    void userDidLogIn();

    // What a parsed route does; true when it was handled.
    static bool perform(const JVSceneRouteTarget& target);
};

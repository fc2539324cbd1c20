#pragma once
// JVReleaseDebuggerImpl: the module that opens the network diagnosis from
// the rest of the app. It serves JVReleaseDebuggerProtocol (no launch
// debug alert, ever), the route "netdiagnosis_home" (the settings row and
// the about page), and at launch gives the network alert's Help a
// check-network page that leads on to the diagnosis.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "modulekit/JVLaunchTaskProtocol.h"
#include "modulekit/JVModuleLaunchTaskRegisterProtocol.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/services/JVReleaseDebuggerProtocol.h"
#include "platform/foundation/NSObject.h"

inline constexpr const char* JV_URL_USERCENTER_NETDIAGNOSIS_HOME = "netdiagnosis_home";

class JVReleaseDebuggerImpl : public NSObject,
                              public JVModuleRouteRegisterProtocol,
                              public JVModuleServiceRegisterProtocol,
                              public JVModuleLaunchTaskRegisterProtocol {
    JV_CLASS(JVReleaseDebuggerImpl, NSObject)
public:
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registLaunchTasks() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    static bool handleNetworkDiagno();
    // Pushes on the top screen's navigation; nothing without one.
    static bool push(const std::shared_ptr<UIViewController>& controller);
};

class JVReleaseDebuggerProtocolImpl : public NSObject, public JVReleaseDebuggerProtocol {
    JV_CLASS(JVReleaseDebuggerProtocolImpl, NSObject)
public:
    void gotoCheckNetwork() override;
    void gotoNetworkDiagnose(bool debug) override;
    bool needShowLaunchDebugAlert() override { return false; }
    std::shared_ptr<UIViewController> debugAlertVC() override { return nullptr; }
    bool isShowingDebugAlertVC() override { return false; }
    // Kept, never run: no debug alert is ever agreed to.
    void agreeTask(std::function<void()> task) override { m_agreeTask = std::move(task); }

private:
    std::function<void()> m_agreeTask;
};

// Gives the network alert's Help the check-network page.
class JVNetworkHelpLaunchTask : public NSObject, public JVLaunchTaskProtocol {
    JV_CLASS(JVNetworkHelpLaunchTask, NSObject)
public:
    static unsigned long runMode() { return JVLaunchTaskProtocol::kRunModeMainSync; }
    void start() override;
};

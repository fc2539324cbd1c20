/*
 * Connects the diagnosis screens to the app through a route, a service implementation and a launch
 * task that installs presenters in JXProgressUtils. All of these lead to push(), which places a
 * newly built screen on the navigation stack of the top controller and drops it when there is
 * none. The launch task itself opens nothing; its screens are built only when a presenter or the
 * alert's Help button asks for them.
 */
#include "features/diagnostics/netdiag/JVReleaseDebuggerImpl.h"

#include "features/diagnostics/netdiag/JVCheckNetworkViewController.h"
#include "features/diagnostics/netdiag/JVNetworkDiagnoViewController.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVModuleServiceInfo.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "foundation/localization/NSStringJVLocalized.h"

JV_REGISTER_CLASS(JVReleaseDebuggerImpl);
JV_REGISTER_CLASS(JVReleaseDebuggerProtocolImpl);
JV_REGISTER_CLASS(JVNetworkHelpLaunchTask);
JV_REGISTER_CLASS_METHOD(JVNetworkHelpLaunchTask, JVLaunchTaskProtocol::kRunModeSelector, &JVNetworkHelpLaunchTask::runMode);

std::optional<std::vector<std::string>> JVReleaseDebuggerImpl::registModuleRoutes()
{
    return std::vector<std::string> { JV_URL_USERCENTER_NETDIAGNOSIS_HOME };
}

std::optional<std::vector<JVModuleServiceInfo>> JVReleaseDebuggerImpl::registModuleServices()
{
    return std::vector<JVModuleServiceInfo> { JVModuleServiceInfo::of<JVReleaseDebuggerProtocol, JVReleaseDebuggerProtocolImpl>() };
}

std::optional<std::vector<std::string>> JVReleaseDebuggerImpl::registLaunchTasks()
{
    return std::vector<std::string> { JVNetworkHelpLaunchTask::kClassName };
}

std::optional<bool> JVReleaseDebuggerImpl::handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
    const std::string&, const Value&)
{
    // The route is matched on the host alone; scheme, path and parameters play no part.
    if (host == JV_URL_USERCENTER_NETDIAGNOSIS_HOME)
        return handleNetworkDiagno();
    return true;
}

bool JVReleaseDebuggerImpl::push(const std::shared_ptr<UIViewController>& controller)
{
    auto top = JV_TopViewController();
    // A missing top controller and one outside a navigation stack are treated alike: push()
    // returns false and the new screen is released.
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return false;
    nav->pushViewController(controller, true);
    return true;
}

bool JVReleaseDebuggerImpl::handleNetworkDiagno()
{
    push(std::make_shared<JVNetworkDiagnoViewController>());
    return true;
}

void JVReleaseDebuggerProtocolImpl::gotoCheckNetwork() { JVReleaseDebuggerImpl::push(std::make_shared<JVCheckNetworkViewController>()); }

void JVReleaseDebuggerProtocolImpl::gotoNetworkDiagnose(bool debug)
{
    auto screen = std::make_shared<JVNetworkDiagnoViewController>();
    // Must be set before the push, because viewDidLoad reads the flag once to decide whether to
    // start the run.
    screen->debug = debug;
    JVReleaseDebuggerImpl::push(screen);
}

namespace {

// Recorded in the kit's last-error slot, as the kit's own version does: a
// second failure with the same text while it shows is not stacked over it.
void showNetworkErrorWithHelp(const NSError& error)
{
    auto alert = JVAlertView::initWithTitle(error.localizedDescription(), {}, JVAlertViewStyle::Alert,
        { jv_localized("jv_alert_confirm"), jv_localized("Help") }, {}, [](const std::shared_ptr<JVAlertView>&, long index) {
            // The index follows the order of the button titles above: 0 is confirm, which only
            // closes the alert, and 1 is Help. Reordering the titles means changing this test.
            if (index == 1)
                JVReleaseDebuggerImpl::push(std::make_shared<JVCheckNetworkViewController>());
        });
    JXProgressUtils::recordErrorAlert(alert);
    alert->show();
}

} // namespace

void JVNetworkHelpLaunchTask::start()
{
    JXProgressUtils::setNetworkErrorPresenter(&showNetworkErrorWithHelp);
    // The string argument is ignored, so the same page opens for any value. Neither presenter
    // captures the task, so both can outlive it.
    JXProgressUtils::setHelpPagePresenter([](const std::optional<std::string>&) {
        JVReleaseDebuggerImpl::push(std::make_shared<JVCheckNetworkViewController>());
    });
}

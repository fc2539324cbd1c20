/*
 * Turns the "scan" route into a scanner screen and, for a scan a panel asked for, sends the text
 * back to the panels. handleScan() links the two halves: it stores the source and sets this module
 * as delegate, and the delegate call later reads that source.
 */
#include "features/settings/qrcode/JVQRCodeModuleImpl.h"

#include "features/panel/JVPanelProtocol.h"
#include "features/settings/qrcode/JVQRCodeProtocolImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVQRCodeProtocol.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVQRCodeModuleImpl);

std::optional<std::vector<std::string>> JVQRCodeModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { kRoute };
}

std::optional<std::vector<JVModuleServiceInfo>> JVQRCodeModuleImpl::registModuleServices()
{
    return std::vector<JVModuleServiceInfo> { JVModuleServiceInfo::of<JVQRCodeProtocol, JVQRCodeProtocolImpl>() };
}

std::optional<bool> JVQRCodeModuleImpl::handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
    const std::string&, const Value& params)
{
    // False covers a signed-out user as well as a foreign host.
    auto user = JarvoSmartUser::sharedInstance();
    if (!user || !user->isLogin() || host != kRoute)
        return false;
    return handleScan(params);
}

bool JVQRCodeModuleImpl::handleScan(const Value& params)
{
    auto scanner = std::make_shared<JVQRCodeViewController>();
    const Value& from = params["extra_source_from"];
    // Must be the text "2"; a number does not match. Other scans get no delegate and leave
    // m_source unchanged.
    if (from.isString() && from.stringValue() == kPanelSource) {
        m_source = from.stringValue();
        scanner->setDelegate(std::dynamic_pointer_cast<JVQRCodeDelegate>(sharedFromThis<JVQRCodeModuleImpl>()));
    }
    pushScanner(scanner);
    return true;
}

void JVQRCodeModuleImpl::pushScanner(const std::shared_ptr<JVQRCodeViewController>& scanner)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    // The top controller may itself be the navigation controller, which the first lookup does not
    // find. With neither, nothing is pushed.
    if (!nav)
        nav = std::dynamic_pointer_cast<UINavigationController>(top);
    if (nav)
        nav->pushViewController(scanner, true);
}

void JVQRCodeModuleImpl::qrCodeViewControllerHandleQRCodeUrl(JVQRCodeViewController&, const std::string& text)
{
    if (text.empty() || m_source.empty())
        return;
    if (auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>())
        panels->dispatchEventName("scanResult", Value::dict({ { "result", text }, { "source", m_source } }));
}

#include "features/pairing/service/JVActivatorJumpH5Tool.h"

#include "features/pairing/help/JVFaqWebViewController.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

std::string JVActivatorJumpH5Tool::keyOfKind(int kind)
{
    switch (kind) {
    case WifiDevice: return "wifi_device_url";
    case Judge: return "judge_url";
    case SearchFailure: return "search_failure_url";
    case Method: return "method_url";
    case Faq: return "faq";
    case RouterHelp: return "Router_help";
    case NetworkFailure: return "Network_failure";
    default: return "";
    }
}

void JVActivatorJumpH5Tool::gotoH5(int kind)
{
    std::string key = keyOfKind(kind);
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (key.empty() || !domains)
        return JXProgressUtils::showError(jv_localized("jv_activator_mode_not_available"));
    // The service shows its own failure.
    domains->gotoWebViewWithKey(key, std::nullopt, nullptr, nullptr);
}

void JVActivatorJumpH5Tool::gotoH5(int kind, int linkMode)
{
    if (kind != Faq)
        return gotoH5(kind);
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (!domains)
        return JXProgressUtils::showError(jv_localized("jv_activator_mode_not_available"));
    domains->getURLWithKey(keyOfKind(kind),
        [linkMode](const std::optional<std::string>& url) {
            auto top = JV_TopViewController();
            auto nav = top ? top->navigationController() : nullptr;
            if (!url || url->empty() || !nav)
                return JXProgressUtils::showError(jv_localized("jv_activator_mode_not_available"));
            auto page = std::make_shared<JVFaqWebViewController>(*url);
            page->setLinkMode(linkMode);
            nav->pushViewController(page, true);
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

#include "features/panel/review/JVRNAppleReviewModuleImpl.h"

#include "features/panel/review/JVRCTReviewAccountManagers.h"
#include "features/panel/review/JVRCTReviewHomeManager.h"
#include "features/panel/review/JVRNAppleReviewBundle.h"
#include "features/panel/review/JVRNAppleReviewManager.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModuleServiceInfo.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVRNAppleReviewModuleImpl);

JVRNAppleReviewModuleImpl::JVRNAppleReviewModuleImpl()
{
    start();
}

bool JVRNAppleReviewModuleImpl::reviewTemplateEnabled()
{
    auto config = JVCustomConfig::sharedInstance();
    auto value = config ? config->reviewTemplate() : std::nullopt;
    return value && std::strtoll(value->c_str(), nullptr, 10) >= kMinimumReviewTemplate;
}

void JVRNAppleReviewModuleImpl::start()
{
    auto config = JVCustomConfig::sharedInstance();
    if (!config || !config->inAppleReviewMode())
        return;
    JVRCTReviewLoginManager::shareInstance()->setup();
    JVRNAppleReviewManager::setup();
    JVRCTReviewHomeManager().setup();
    JVRCTReviewSceneManager::setup();
    JVRCTReviewUserCenterManager::setup();
}

std::optional<std::vector<JVModuleServiceInfo>> JVRNAppleReviewModuleImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    if (reviewTemplateEnabled())
        if (auto info = JVModuleServiceInfoMake(JVAppleReviewProtocol::kProtocolName, kClassName))
            services.push_back(*info);
    return services;
}

std::optional<std::vector<JVModuleHookInfo>> JVRNAppleReviewModuleImpl::registModuleHooks()
{
    std::vector<JVModuleHookInfo> hooks;
    if (reviewTemplateEnabled() && inAppleReviewMode())
        hooks.push_back(JVModuleHookInfo::hookInfoWith<JVModuleMainLoginProtocol>("mainLoginViewController"));
    return hooks;
}

JVModuleMainLoginProtocol::Screen JVRNAppleReviewModuleImpl::mainLoginViewController()
{
    return Screen { vc(), {} };
}

std::optional<std::vector<std::string>> JVRNAppleReviewModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { "jv_empty_home" };
}

std::optional<bool> JVRNAppleReviewModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value&)
{
    if (host != "jv_empty_home")
        return false;
    // The home screen's no-home screen, when the home module has built it.
    auto screen = ClassRegistry::shared().createAs<UIViewController>("JVHomeIndexEmptyController");
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!screen || !nav)
        return false;
    nav->pushViewController(screen, true);
    return true;
}

bool JVRNAppleReviewModuleImpl::inAppleReviewMode()
{
    auto config = JVCustomConfig::sharedInstance();
    return config && config->inAppleReviewMode();
}

std::shared_ptr<UIViewController> JVRNAppleReviewModuleImpl::singlePanelViewController()
{
    return vc();
}

std::shared_ptr<JVRNAppleReviewContainer> JVRNAppleReviewModuleImpl::vc()
{
    if (m_vc)
        return m_vc;
    auto config = JVCustomConfig::sharedInstance();
    auto archive = NSBundle::mainBundle() ? NSBundle::mainBundle()->pathForResource("rnReview", "tar.gz") : std::nullopt;
    JVRNAppleReviewBundle::setupWithRNTarFile(archive.value_or(""),
        config && config->rnReviewSha1() ? *config->rnReviewSha1() : std::string(), "JVApp");
    m_vc = JVRNAppleReviewContainer::initWithInitialProperties(Value::dict());
    return m_vc;
}

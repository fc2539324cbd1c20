#include "features/account/me/JVSocialModuleImpl.h"

#include "features/account/me/JVShareAlertController.h"
#include "features/account/me/JVSocialShareService.h"

JV_REGISTER_CLASS(JVSocialModuleImpl);
JV_REGISTER_CLASS(JVSocialModuleProtocolImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVSocialModuleImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVSocialProtocol, JVSocialModuleProtocolImpl>() };
}

void JVSocialModuleProtocolImpl::registerWithType(int type, const std::string& appKey, const std::string& appSecret)
{
    if (type >= 0)
        JVSocialShareService::shared().registerWithType(static_cast<std::uint64_t>(type), appKey, appSecret);
}

bool JVSocialModuleProtocolImpl::application_openURL_options(const std::string&, const Value&)
{
    return false;
}

std::shared_ptr<UIViewController> JVSocialModuleProtocolImpl::shareViewControllerWith(
    const std::shared_ptr<JVSocialShareModel>& model)
{
    return std::make_shared<JVShareAlertController>(model);
}

#include "features/settings/feedback/JVFeedBackModuleImpl.h"

#include "features/settings/feedback/FeedbackGroupViewController.h"
#include "features/settings/feedback/FeedbackViewController.h"
#include "features/settings/feedback/JVFeedBackProtocolImpl.h"
#include "features/settings/feedback/JVFeedbackKey.h"
#include "foundation/log/JVLogger.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVFeedBackModuleImpl);

namespace {

bool isOwnSubject(const JVFeedbackKey& key)
{
    if (key.hdId == "app")
        return true;
    return JarvoSmartDevice::deviceWithDeviceId(key.hdId) != nullptr;
}

} // namespace

std::optional<std::vector<std::string>> JVFeedBackModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { "jv_feedback", "helpAndFeedBack" };
}

std::optional<std::vector<JVModuleServiceInfo>> JVFeedBackModuleImpl::registModuleServices()
{
    return std::vector<JVModuleServiceInfo> { JVModuleServiceInfo::of<JVFeedBackProtocol, JVFeedBackProtocolImpl>() };
}

std::optional<bool> JVFeedBackModuleImpl::handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
    const std::string&, const Value& params)
{
    if (host == "jv_feedback")
        handleFeedBack(params);
    else if (host == "helpAndFeedBack")
        pushViewController(std::make_shared<FeedbackGroupViewController>(), true);
    return true;
}

bool JVFeedBackModuleImpl::handleFeedBack(const Value& params)
{
    std::string text = params["key"].isString() ? params["key"].stringValue() : std::string();
    if (text.empty())
        return false;
    auto key = JVFeedbackKey::parse(text);
    if (!key) {
        JXProgressUtils::showError(JVFeedbackKey::invalidKeyError(text));
        return false;
    }
    if (params["jv_routeOrigin"].stringValue() != "app") {
        auto user = JarvoSmartUser::sharedInstance();
        if (!user || !user->isLogin() || !isOwnSubject(*key)) {
            JVLogger_impl(2, "JVFeedBackModule", __FILE__, __func__, __LINE__, "outside feedback route refused");
            return false;
        }
    }
    pushViewController(FeedbackViewController::initWithKey(*key), true);
    return true;
}

void JVFeedBackModuleImpl::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (nav)
        nav->pushViewController(controller, animated);
}

void JVFeedBackModuleImpl::presentViewController(const std::shared_ptr<UIViewController>& controller, bool)
{
    if (auto top = JV_TopViewController())
        top->presentViewController(controller, true);
}

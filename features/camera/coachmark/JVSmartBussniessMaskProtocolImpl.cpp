#include "features/camera/coachmark/JVSmartBussniessMaskProtocolImpl.h"

#include "foundation/kv/JVSLKVOperator.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Service/JVMultiCameraSettings.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartBussniessMaskProtocolImpl);

JVSmartBussniessMaskProtocolImpl::JVSmartBussniessMaskProtocolImpl()
    : m_request(JVSmartBussniessMaskRequest::shareInstance())
{
}

bool JVSmartBussniessMaskProtocolImpl::isDevice_meetThreshold(
    const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices, const Value& threshold)
{
    return JVMultiCameraSettings::meetsThreshold(devices,
        threshold.isNilOrNull() ? std::nullopt : std::optional<std::int64_t>(threshold.intValue()));
}

void JVSmartBussniessMaskProtocolImpl::showIPCMaskViewWithDevice_onView(
    const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices, const std::shared_ptr<UIView>& view)
{
    std::string uid = JarvoSmartUser::sharedInstance()->uid();
    Value seen = JVSLKVOperator::arrayValueForKey(kShownUsersKey);
    if (!uid.empty() && seen.isArray())
        for (const auto& id : seen.arrayValue())
            if (id.stringValue() == uid)
                return;
    if (!JVMultiCameraSettings::offered(devices))
        return;
    if (!showIPCMaskViewOnView(view) || uid.empty())
        return;
    Value::Array list = seen.isArray() ? seen.arrayValue() : Value::Array {};
    list.push_back(Value(uid));
    JVSLKVOperator::setArrayValue(Value(list), kShownUsersKey);
}

bool JVSmartBussniessMaskProtocolImpl::showIPCMaskViewOnView(const std::shared_ptr<UIView>& view)
{
    auto app = UIApplication::sharedApplication();
    auto delegate = app ? app->delegate() : nullptr;
    auto window = delegate ? delegate->window() : nullptr;
    if (!window)
        window = app ? app->keyWindow() : nullptr;
    auto tabs = window ? std::dynamic_pointer_cast<UITabBarController>(window->rootViewController()) : nullptr;
    auto top = JV_TopViewController();
    if (!tabs || !view || !top || top->viewIfLoaded() != view)
        return false;
    m_mask = std::make_shared<JVSmartBussniessIPCMaskView>();
    view->addSubview(m_mask);
    auto bar = tabs->tabBar();
    std::weak_ptr<UIView> cover;
    if (bar) {
        auto shade = std::make_shared<UIView>(bar->bounds());
        shade->setBackgroundColor(JV_HexAlphaColor(0x000000, 0.7));
        shade->setAccessibilityIdentifier("jarvo_home_ipc_mask_tabbar");
        bar->addSubview(shade);
        bar->bringSubviewToFront(shade.get());
        cover = shade;
    }
    m_mask->dismissAction = [cover] {
        if (auto shade = cover.lock())
            shade->removeFromSuperview();
    };
    return true;
}

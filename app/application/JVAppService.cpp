#include "app/application/JVAppService.h"

#include <array>

#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleNotifyBlueprint.h"
#include "modulekit/services/JVSocialProtocol.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/base/session/JarvoUser.h"

JV_REGISTER_CLASS(JVAppService);
JV_REGISTER_SELECTOR(JVAppService, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess, &JVAppService::userDidLoginSuccess);
JV_REGISTER_SELECTOR(JVAppService, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess,
    &JVAppService::userDidAutoLoginSuccess);

std::shared_ptr<JVAppService> JVAppService::sharedInstance()
{
    static const auto instance = std::make_shared<JVAppService>();
    return instance;
}

void JVAppService::configApp(const std::shared_ptr<UIApplication>& application, const Value& launchOptions)
{
    (void)launchOptions;
    if (application)
        application->setApplicationIconBadgeNumber(0);
    setupPush();
    auto social = JVModule::serviceOfProtocol<JVSocialProtocol>();
    auto oem = JVCustomConfig::sharedInstance();
    if (!social || !oem)
        return;
    using Getter = const JVCustomConfig::Text& (JVCustomConfig::*)() const;
    struct Platform {
        int type;
        Getter key, secret;
    };
    static constexpr std::array<Platform, 5> kPlatforms { {
        { 0, &JVCustomConfig::wxAppKey, &JVCustomConfig::wxAppSecret },
        { 2, &JVCustomConfig::qqAppKey, &JVCustomConfig::qqAppSecret },
        { 4, &JVCustomConfig::wbAppKey, &JVCustomConfig::wbAppSecret },
        { 5, &JVCustomConfig::fbAppKey, &JVCustomConfig::fbAppSecret },
        { 6, &JVCustomConfig::twAppKey, &JVCustomConfig::twAppSecret },
    } };
    DispatchQueue::global()->async([social, oem] {
        for (const auto& p : kPlatforms)
            social->registerWithType(p.type, ((*oem).*p.key)().value_or(""), ((*oem).*p.secret)().value_or(""));
    });
}

void JVAppService::setupPush()
{
    auto notify = JVModule::notifyService();
    auto self = sharedFromThis<JVAppService>();
    if (!JarvoUser::isLogin()) {
        if (notify) {
            notify->registResponder(self, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess);
            notify->registResponder(self, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess);
        }
        return;
    }
    if (notify) {
        notify->unregistResponder(self, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess);
        notify->unregistResponder(self, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess);
    }
    DispatchQueue::main()->after(kPushRegistrationDelay, [weak = weakFromThis<JVAppService>()] {
        if (auto service = weak.lock())
            service->registRemoteNotification();
    });
}

void JVAppService::registRemoteNotification()
{
    if (auto app = UIApplication::sharedApplication())
        app->registerForRemoteNotifications();
}

#pragma once
// JVSocialModuleImpl: the share module. It registers the service of
// JVSocialProtocol (JVSocialModuleProtocolImpl), which takes the brand's
// platform keys at launch and the URLs meant for a platform, and opens the
// share sheet for a request; and the service of JVSocialLoginProtocol
// (JVSocialLoginServiceImpl), through which the login screens offer and
// run a platform's sign-in. Both stand on JVSocialShareService, whose
// platform services are made when the first of the two is. The keys go to
// the platform services only; they are never logged.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/account/login/JVSocialLoginProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/services/JVSocialProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSocialShareModel;
class UIViewController;

class JVSocialModuleImpl : public NSObject, public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVSocialModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
};

class JVSocialModuleProtocolImpl : public NSObject, public JVSocialProtocol {
    JV_CLASS(JVSocialModuleProtocolImpl, NSObject)
public:
    JVSocialModuleProtocolImpl();
    void registerWithType(int type, const std::string& appKey, const std::string& appSecret) override;
    // True only when a platform service took the URL or activity.
    bool application_openURL_options(const std::string& url, const Value& options) override;
    std::optional<bool> application_continueUserActivity(const NSUserActivity& activity) override;
    // A launch by a platform's link (the options' URL) goes to the platform
    // services as that link would; answered whether or not there is one.
    std::optional<bool> application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& application,
        const Value& launchOptions) override;
    // A new share sheet for the request.
    std::shared_ptr<UIViewController> shareViewControllerWith(const std::shared_ptr<JVSocialShareModel>& model) override;
};

class JVSocialLoginServiceImpl : public NSObject, public JVSocialLoginProtocol {
    JV_CLASS(JVSocialLoginServiceImpl, NSObject)
public:
    JVSocialLoginServiceImpl();
    bool avaliableForType(unsigned type) override;
    // Exactly one block, on the main queue; a type without an available
    // platform fails with an error.
    void loginAction(unsigned type, std::function<void(const JXSocialLoginModel&)> success,
        std::function<void(const NSError&)> failure) override;
};

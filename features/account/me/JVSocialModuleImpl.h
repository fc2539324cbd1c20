#pragma once
// JVSocialModuleImpl: the share module. It registers the service of
// JVSocialProtocol (JVSocialModuleProtocolImpl), which takes the brand's
// platform keys at launch and the URLs meant for a platform, and opens the
// share sheet for a request. The keys go to the platform services only;
// they are never logged.
//
// Thread-safety: main thread only.

#include <memory>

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
    void registerWithType(int type, const std::string& appKey, const std::string& appSecret) override;
    // No platform service of this app takes URLs; they are not ours.
    bool application_openURL_options(const std::string& url, const Value& options) override;
    // A new share sheet for the request.
    std::shared_ptr<UIViewController> shareViewControllerWith(const std::shared_ptr<JVSocialShareModel>& model);
};

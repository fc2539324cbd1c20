#pragma once
// JVPrivacyAndServiceModuleImpl: the privacy module of the brand's module
// list. It serves JVPrivacyAndServiceModuleProtocol, checks for a user
// notice after every sign-in and closes the notice's second confirmation at
// every log-out (forced ones too).
//
// Thread-safety: main thread.

#include "modulekit/JVModuleNotifyRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVPrivacyAndServiceModuleImpl : public NSObject, public JVModuleServiceRegisterProtocol,
                                      public JVModuleNotifyRegisterProtocol {
    JV_CLASS(JVPrivacyAndServiceModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registRespondsNotifies() override;

    void userDidLoginSuccess();
    void userDidAutoLoginSuccess();
    void userDidLogOut();
    void userDidForcedLogOut();
};

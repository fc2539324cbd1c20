#pragma once
// JVDomainQueryModuleImpl: the business-domain module. It offers the page
// address service (JVDomainQueryProtocol, served by
// JVDomainQueryProtocolImpl), refreshes the user's business-domain list
// after every login and automatic login, and refreshes the app link list at
// each launch through its launch task (JVDomainQueryTask).

#include "modulekit/JVModuleLaunchTaskRegisterProtocol.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleNotifyRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVDomainQueryModuleImpl : public NSObject,
                                public JVModuleServiceRegisterProtocol,
                                public JVModuleNotifyRegisterProtocol,
                                public JVModuleLaunchTaskRegisterProtocol,
                                public JVModuleLoginNotifyProtocol {
    JV_CLASS(JVDomainQueryModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registRespondsNotifies() override;
    std::optional<std::vector<std::string>> registLaunchTasks() override;

    void userDidLoginSuccess();
    void userDidAutoLoginSuccess();
    // Refreshes the business-domain list of the signed-in user's region.
    void getDomains();
};

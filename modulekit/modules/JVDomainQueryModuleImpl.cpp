/*
 * Ties the domain query code to the module framework, which learns of the service, the login
 * notifications and the launch task through the lists returned here. Both login handlers end in
 * getDomains, so a manual and an automatic login refresh the same list.
 */
#include "modulekit/modules/JVDomainQueryModuleImpl.h"

#include "foundation/domains/JVDomainQueryProtocolImpl.h"
#include "foundation/domains/JVDomainQueryRequest.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/modules/JVDomainQueryTask.h"

JV_REGISTER_CLASS(JVDomainQueryModuleImpl);
// Binds each notification name to its handler. registRespondsNotifies lists the same two names, so
// a notification added in one place belongs in the other too.
JV_REGISTER_SELECTOR(JVDomainQueryModuleImpl, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
    &JVDomainQueryModuleImpl::userDidLoginSuccess);
JV_REGISTER_SELECTOR(JVDomainQueryModuleImpl, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess,
    &JVDomainQueryModuleImpl::userDidAutoLoginSuccess);

// The service and the task are only ever found by name; this pulls their
// object files (and registrations) out of their archives.
[[gnu::used]] static void linkDomainQueryByName()
{
    (void)std::make_shared<JVDomainQueryProtocolImpl>();
    (void)std::make_shared<JVDomainQueryTask>();
}

std::optional<std::vector<JVModuleServiceInfo>> JVDomainQueryModuleImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVDomainQueryProtocol, JVDomainQueryProtocolImpl>() };
}

std::optional<std::vector<std::string>> JVDomainQueryModuleImpl::registRespondsNotifies()
{
    return std::vector<std::string> { JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
        JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess };
}

std::optional<std::vector<std::string>> JVDomainQueryModuleImpl::registLaunchTasks()
{
    // The task is handed over by class name, not as an object, which is why its class has to be
    // registered and linked in.
    return std::vector<std::string> { JVDomainQueryTask::kClassName };
}

void JVDomainQueryModuleImpl::userDidLoginSuccess() { getDomains(); }

void JVDomainQueryModuleImpl::userDidAutoLoginSuccess() { getDomains(); }

// No callbacks are passed, so this module does not learn how the refresh ended.
void JVDomainQueryModuleImpl::getDomains() { JVDomainQueryRequest::updateLocalDomainListWithSuccess(nullptr, nullptr); }

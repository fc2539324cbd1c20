#include "modulekit/modules/JVLogLibraryImpl.h"

#include "foundation/log/JVLogLibraryProtocolImpl.h"
#include "foundation/log/JVLoggerService.h"
#include "modulekit/modules/JVLogLibraryTask.h"

JV_REGISTER_CLASS(JVLogLibraryImpl);

// The service, the task and JVLoggerService are only ever found by name;
// these references pull their object files (and registrations) out of their
// archives into every program that links this module.
[[gnu::used]] static void linkLogLibraryByName()
{
    (void)std::make_shared<JVLogLibraryProtocolImpl>();
    (void)std::make_shared<JVLogLibraryTask>();
}
[[gnu::used]] static const auto kLinkLoggerService = &JVLoggerService::logWithLevel;

std::optional<std::vector<JVModuleServiceInfo>> JVLogLibraryImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVLogLibraryProtocol, JVLogLibraryProtocolImpl>() };
}

std::optional<std::vector<std::string>> JVLogLibraryImpl::registLaunchTasks()
{
    return std::vector<std::string> { JVLogLibraryTask::kClassName };
}

#include "features/account/login/JVLoginModuleUIConfigBiz.h"

#include "modulekit/JVModule.h"

namespace {

std::shared_ptr<JVLoginModuleConfigProtocol> config()
{
    return JVModule::serviceOfProtocol<JVLoginModuleConfigProtocol>();
}

} // namespace

std::optional<std::string> JVLoginModuleUIConfigBiz::fixedCountryCode()
{
    auto service = config();
    auto answer = service ? service->fixedCountryCode() : std::nullopt;
    return answer ? *answer : std::nullopt;
}

bool JVLoginModuleUIConfigBiz::showAuthCodeLogin()
{
    auto service = config();
    return (service ? service->showAuthCodeLogin() : std::nullopt).value_or(true);
}

long JVLoginModuleUIConfigBiz::loginAndRegisterType()
{
    auto service = config();
    return (service ? service->loginAndRegisterType() : std::nullopt).value_or(2);
}

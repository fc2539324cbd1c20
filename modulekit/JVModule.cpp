#include "modulekit/JVModule.h"

#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleMixBridge.h"
#include "modulekit/JVModuleServiceManager.h"

namespace {

// The first use of the facade starts the framework.
std::shared_ptr<JVModuleServiceManager> registry()
{
    JVModuleManager::sharedInstance();
    return JVModuleServiceManager::oneInstance();
}

bool publishes(const NSObject& object, std::string_view selector)
{
    return JVSelectorTable::shared().respondsToSelector(object.className(), selector);
}

} // namespace

std::shared_ptr<JVModuleServiceBlueprint> JVModule::moduleService()
{
    return registry();
}

std::shared_ptr<NSObject> JVModule::serviceOfProtocol(std::string_view protocol)
{
    return registry()->serviceOfProtocol(protocol);
}

void JVModule::registService(const std::string& implClass, const std::string& protocol)
{
    if (implClass.empty() || protocol.empty())
        return;
    registry()->registService(JVModuleServiceInfo(protocol, implClass));
}

std::shared_ptr<NSObject> JVModule::moduleImplOfClass(std::string_view cls)
{
    return registry()->implOfModuleClass(cls);
}

std::shared_ptr<JVModuleConfigBlueprint> JVModule::configService()
{
    return serviceOfProtocol<JVModuleConfigBlueprint>();
}

std::shared_ptr<JVModuleRouteBlueprint> JVModule::routeService()
{
    return serviceOfProtocol<JVModuleRouteBlueprint>();
}

std::shared_ptr<JVModuleApplicationBlueprint> JVModule::applicationService()
{
    return serviceOfProtocol<JVModuleApplicationBlueprint>();
}

std::shared_ptr<JVModuleTabBarBlueprint> JVModule::tabService()
{
    return serviceOfProtocol<JVModuleTabBarBlueprint>();
}

std::shared_ptr<JVModuleNotifyBlueprint> JVModule::notifyService()
{
    return serviceOfProtocol<JVModuleNotifyBlueprint>();
}

std::shared_ptr<JVModuleLaunchTaskBlueprint> JVModule::taskService()
{
    return serviceOfProtocol<JVModuleLaunchTaskBlueprint>();
}

std::shared_ptr<NSObject> JVModule::applicationForwardingTarget(std::string_view selector)
{
    auto application = serviceOfProtocol(JVModuleApplicationBlueprint::kProtocolName);
    if (!application)
        return nullptr;
    if (publishes(*application, selector))
        return application;
    auto partner = JVModuleMixBridge::shareInstance()->bridgeTargetOfObj(application);
    if (partner && publishes(*partner, selector))
        return partner;
    return nullptr;
}

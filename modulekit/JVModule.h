#pragma once
// JVModule: the facade through which every part of the app reaches the
// module framework. The first call of any of its functions starts the
// framework (JVModuleManager::sharedInstance(): core services and the
// module list), so it works before the launch message too.
//
//   if (auto messages = JVModule::serviceOfProtocol<JVMessageService>())
//       messages->showMessageCenter();
//   JVModule::routeService()->openRoute("messageCenter", {});
//
// A protocol is an abstract class with a kProtocolName; a service that is
// not registered is nullptr, which callers take as "feature not present".
// The facade keeps nothing: every call asks the registry again, so a hook
// installed later is seen by the next call.
//
// Thread-safety: every function is safe from any thread.

#include <memory>
#include <string>
#include <string_view>

#include "modulekit/JVModuleApplicationBlueprint.h"
#include "modulekit/JVModuleConfigBlueprint.h"
#include "modulekit/JVModuleLaunchTaskBlueprint.h"
#include "modulekit/JVModuleNotifyBlueprint.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleServiceBlueprint.h"
#include "modulekit/JVModuleTabBarBlueprint.h"
#include "platform/foundation/NSObject.h"

class JVModule {
public:
    JVModule() = delete;

    static std::shared_ptr<JVModuleServiceBlueprint> moduleService();
    // The one instance serving the protocol, or its hook proxy; nullptr
    // when nothing is registered.
    static std::shared_ptr<NSObject> serviceOfProtocol(std::string_view protocol);
    template<class P> static std::shared_ptr<P> serviceOfProtocol()
    {
        return std::dynamic_pointer_cast<P>(serviceOfProtocol(P::kProtocolName));
    }
    static void registService(const std::string& implClass, const std::string& protocol);
    static std::shared_ptr<NSObject> moduleImplOfClass(std::string_view cls);
    template<class T> static std::shared_ptr<T> moduleImplOfClass()
    {
        return std::dynamic_pointer_cast<T>(moduleImplOfClass(T::kClassName));
    }

    static std::shared_ptr<JVModuleConfigBlueprint> configService();
    static std::shared_ptr<JVModuleRouteBlueprint> routeService();
    static std::shared_ptr<JVModuleApplicationBlueprint> applicationService();
    static std::shared_ptr<JVModuleTabBarBlueprint> tabService();
    static std::shared_ptr<JVModuleNotifyBlueprint> notifyService();
    static std::shared_ptr<JVModuleLaunchTaskBlueprint> taskService();

    // Where an application-delegate message named `selector` goes: the
    // application service when it publishes the method, else its mix
    // partner when that does; nullptr for none. The app delegate answers
    // respondsToSelector and forwards with it.
    static std::shared_ptr<NSObject> applicationForwardingTarget(std::string_view selector);
};

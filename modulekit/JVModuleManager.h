#pragma once
// JVModuleManager: builds the running app out of the modules that the
// brand's module list names, once per launch.
//
// Creating the manager (first use of the JVModule facade, or the launch)
// registers the core services and reads config_modules.json. The launch
// then, in this order:
//   1. gives the app a key window (through the window host), unless one is key;
//   2. loads the mix map;
//   3. loads every module in load order and registers what each declares,
//      with its mix partner's: services, routes, notifies, launch tasks, hooks;
//   4. installs mix forwarding, then the hooks;
//   5. runs the launch tasks (run mode 666 before this step returns);
//   6. triggers the notify "applicationModulesDidFinishLoadingNotify";
//   7. hands the launch to the application module.
//
//   JVModuleManager::sharedInstance()->setWindowHost(host);
//   JVModuleManager::sharedInstance()->application_didFinishLaunchingWithOptions(app, options);
//
// Faults in the module list or the hooks raise JVModuleException, which ends
// the launch; main catches it and reports the bad entry. A module that
// cannot be created contributes nothing.
//
// Thread-safety: sharedInstance() is safe from any thread and creates the
// manager once; the launch runs on the main thread.

#include <memory>
#include <string>
#include <vector>

#include "modulekit/JVModuleHookInfo.h"
#include "modulekit/JVModuleWindowHost.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class UIApplication;

class JVModuleManager : public NSObject {
    JV_CLASS(JVModuleManager, NSObject)
public:
    static constexpr const char* kDebugLoadTimeKey = "DEBUG_MODULE_LOAD_TIME";
    static constexpr const char* kModulesDidFinishLoadingNotify = "applicationModulesDidFinishLoadingNotify";

    // May raise JVModuleException while the module list is read. A call
    // made while the manager is being created, on the creating thread, gets
    // nullptr.
    static std::shared_ptr<JVModuleManager> sharedInstance();
    // Drops every shared object of the framework so the next use starts
    // over (tests and the start-up benchmark). Not for the running app.
    static void resetFramework();

    JVModuleManager();

    bool useDebugMode() const { return m_useDebugMode; }
    const std::vector<JVModuleHookInfo>& hookInfoArr() const { return m_hookInfoArr; }
    void setWindowHost(std::shared_ptr<JVModuleWindowHost> host) { m_windowHost = std::move(host); }

    bool application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& application,
        const Value& launchOptions);
    // The start-up of app extensions: no window, no notify, no application module.
    void extensionDidFinishInitial();

    void loadModules();
    void registCoreModule();
    void registServiceForImpl(const std::shared_ptr<NSObject>& module);
    void registRouteForImpl(const std::shared_ptr<NSObject>& module);
    void registNotifyForImpl(const std::shared_ptr<NSObject>& module);
    void registTaskForImpl(const std::shared_ptr<NSObject>& module);
    void registHookForImpl(const std::shared_ptr<NSObject>& module);
    void genenerateHooks();
    void registService(const std::string& implClass, const std::string& protocol);

private:
    void init();
    void makeKeyWindow();
    // The module and its chain of mix partners, each once.
    std::vector<std::shared_ptr<NSObject>> moduleWithPartners(const std::shared_ptr<NSObject>& module);

    bool m_useDebugMode { false };
    std::vector<JVModuleHookInfo> m_hookInfoArr;
    std::shared_ptr<JVModuleWindowHost> m_windowHost;
};

#include "modulekit/JVModuleManager.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "foundation/runtime/JVCrashProtection.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleApplicationBlueprint.h"
#include "modulekit/JVModuleConfig.h"
#include "modulekit/JVModuleDebugLog.h"
#include "modulekit/JVModuleHookRegisterProtocol.h"
#include "modulekit/JVModuleLaunchTaskRegisterProtocol.h"
#include "modulekit/JVModuleMixBridge.h"
#include "modulekit/JVModuleNotifyManager.h"
#include "modulekit/JVModuleNotifyRegisterProtocol.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceManager.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/JVModuleTabManager.h"
#include "modulekit/JVModuleTaskManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

// The core classes are named only in data, so they register here, where the
// manager's own object file keeps them linked into every program.
void registerCoreClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& classes = ClassRegistry::shared();
        auto& methods = JVClassMethodTable::shared();
        classes.registerClass(JVModuleConfig::kClassName, JVModuleConfig::kSuperclassName, nullptr);
        methods.registerMethod<JVModuleConfig>(JVModuleBaseBlueprint::kOneInstanceSelector, &JVModuleConfig::oneInstance);
        classes.registerClass(JVModuleRouteManager::kClassName, JVModuleRouteManager::kSuperclassName, nullptr);
        methods.registerMethod<JVModuleRouteManager>(JVModuleBaseBlueprint::kOneInstanceSelector,
            &JVModuleRouteManager::oneInstance);
        classes.registerClass(JVModuleNotifyManager::kClassName, JVModuleNotifyManager::kSuperclassName, nullptr);
        methods.registerMethod<JVModuleNotifyManager>(JVModuleBaseBlueprint::kOneInstanceSelector,
            &JVModuleNotifyManager::oneInstance);
        classes.registerClass(JVModuleTaskManager::kClassName, JVModuleTaskManager::kSuperclassName, nullptr);
        methods.registerMethod<JVModuleTaskManager>(JVModuleBaseBlueprint::kOneInstanceSelector,
            &JVModuleTaskManager::oneInstance);
        classes.registerClass(JVModuleTabManager::kClassName, JVModuleTabManager::kSuperclassName,
            [] { return std::make_shared<JVModuleTabManager>(); });
        classes.registerClass(JVModuleServiceManager::kClassName, JVModuleServiceManager::kSuperclassName, nullptr);
        classes.registerClass(JVModuleMixBridge::kClassName, JVModuleMixBridge::kSuperclassName, nullptr);
        classes.registerClass(JVModuleManager::kClassName, JVModuleManager::kSuperclassName, nullptr);
    });
}

[[maybe_unused]] const bool kCoreClassesRegistered = (registerCoreClasses(), true);

struct SharedManager {
    std::mutex lock;
    std::condition_variable created;
    std::shared_ptr<JVModuleManager> instance;
    bool creating { false };
    std::thread::id creator;
};

SharedManager& sharedManager()
{
    static auto* shared = new SharedManager();
    return *shared;
}

template<class P> std::shared_ptr<P> typed(const std::shared_ptr<NSObject>& object)
{
    return std::dynamic_pointer_cast<P>(object);
}

} // namespace

std::shared_ptr<JVModuleManager> JVModuleManager::sharedInstance()
{
    auto& shared = sharedManager();
    {
        std::unique_lock lock(shared.lock);
        for (;;) {
            if (shared.instance)
                return shared.instance;
            if (!shared.creating)
                break;
            if (shared.creator == std::this_thread::get_id())
                return nullptr;
            shared.created.wait(lock);
        }
        shared.creating = true;
        shared.creator = std::this_thread::get_id();
    }
    std::shared_ptr<JVModuleManager> manager;
    try {
        manager = std::make_shared<JVModuleManager>();
        manager->init();
    } catch (...) {
        std::lock_guard lock(shared.lock);
        shared.creating = false;
        shared.created.notify_all();
        throw;
    }
    std::lock_guard lock(shared.lock);
    shared.instance = manager;
    shared.creating = false;
    shared.created.notify_all();
    return manager;
}

void JVModuleManager::resetFramework()
{
    std::shared_ptr<JVModuleManager> old;
    {
        auto& shared = sharedManager();
        std::lock_guard lock(shared.lock);
        old.swap(shared.instance);
    }
    JVModuleServiceManager::resetSharedInstance();
    JVModuleMixBridge::resetSharedInstance();
    JVModuleConfig::resetSharedInstance();
    JVModuleRouteManager::resetSharedInstance();
    JVModuleNotifyManager::resetSharedInstance();
    JVModuleTaskManager::resetSharedInstance();
}

JVModuleManager::JVModuleManager()
{
    registerCoreClasses();
    // Faults the foundation survives are told to the analytics and crash
    // services this framework registers, looked up when one happens.
    JVCrashProtection::setServiceLookups(
        [] {
            return std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
                JVModule::serviceOfProtocol("JarvoSmartAPMEventProtocol"));
        },
        [] { return JVModule::serviceOfProtocol<JarvoSmartAPMECrashProtocol>(); });
}

void JVModuleManager::init()
{
    m_useDebugMode = JVModuleDebugEnabled();
    m_hookInfoArr.clear();
    registCoreModule();
}

void JVModuleManager::registService(const std::string& implClass, const std::string& protocol)
{
    if (implClass.empty() || protocol.empty())
        return;
    JVModuleServiceManager::oneInstance()->registService(JVModuleServiceInfo(protocol, implClass));
}

void JVModuleManager::registCoreModule()
{
    registService(JVModuleConfig::kClassName, JVModuleConfigBlueprint::kProtocolName);
    registService(JVModuleRouteManager::kClassName, JVModuleRouteBlueprint::kProtocolName);
    registService(JVModuleTabManager::kClassName, JVModuleTabBarBlueprint::kProtocolName);
    registService(JVModuleNotifyManager::kClassName, JVModuleNotifyBlueprint::kProtocolName);
    registService(JVModuleTaskManager::kClassName, JVModuleLaunchTaskBlueprint::kProtocolName);
    // The first request for the configuration reads config_modules.json.
    auto config = typed<JVModuleConfigBlueprint>(
        JVModuleServiceManager::oneInstance()->serviceOfProtocol(JVModuleConfigBlueprint::kProtocolName));
    if (config)
        registService(config->applicationModule(), JVModuleApplicationBlueprint::kProtocolName);
}

void JVModuleManager::makeKeyWindow()
{
    if (!m_windowHost) {
        JVModuleDebugLog("no window host; the launch makes no key window");
        return;
    }
    if (m_windowHost->hasKeyWindow())
        return;
    std::shared_ptr<UIWindow> window;
    if (auto application = JVModule::applicationService())
        if (auto answered = application->window())
            window = *answered;
    if (!window)
        window = m_windowHost->makeWhiteScreenWindow();
    if (!m_windowHost->delegateWindow())
        m_windowHost->setDelegateWindow(window);
    m_windowHost->makeKeyWindow(window);
}

bool JVModuleManager::application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& application,
    const Value& launchOptions)
{
    makeKeyWindow();
    extensionDidFinishInitial();
    if (auto notify = JVModule::notifyService())
        notify->triggerNotify_withUserInfo_postNotification(kModulesDidFinishLoadingNotify, Value(),
            kModulesDidFinishLoadingNotify);
    if (auto app = JVModule::applicationService())
        app->application_didFinishLaunchingWithOptions(application, launchOptions);
    return true;
}

void JVModuleManager::extensionDidFinishInitial()
{
    auto bridge = JVModuleMixBridge::shareInstance();
    bridge->loadMixMap();
    loadModules();
    bridge->generateMixForward();
    genenerateHooks();
    if (auto tasks = JVModule::taskService())
        tasks->executeLaunchTasks();
}

void JVModuleManager::loadModules()
{
    auto defaults = NSUserDefaults::standardUserDefaults();
    Value timing = Value::dict();
    if (m_useDebugMode && defaults)
        defaults->removeObjectForKey(kDebugLoadTimeKey);

    auto config = JVModule::configService();
    auto modules = config ? config->buildModules() : std::vector<std::string> {};
    for (const auto& cls : modules) {
        TimeInterval begin = Clock::current().monotonicNow();
        if (auto module = JVModule::moduleImplOfClass(cls)) {
            registServiceForImpl(module);
            registRouteForImpl(module);
            registNotifyForImpl(module);
            registTaskForImpl(module);
            registHookForImpl(module);
        } else {
            JVModuleDebugLog("module " + cls + " could not be created; it contributes nothing");
        }
        if (m_useDebugMode)
            timing.set(cls, Value(static_cast<double>(static_cast<float>(Clock::current().monotonicNow() - begin))));
    }

    if (m_useDebugMode && defaults) {
        defaults->setObject(timing, kDebugLoadTimeKey);
        defaults->synchronize();
    }
}

std::vector<std::shared_ptr<NSObject>> JVModuleManager::moduleWithPartners(const std::shared_ptr<NSObject>& module)
{
    std::vector<std::shared_ptr<NSObject>> chain;
    auto bridge = JVModuleMixBridge::shareInstance();
    for (auto current = module; current;) {
        for (const auto& seen : chain)
            if (seen == current)
                return chain; // a mix map that loops
        chain.push_back(current);
        current = bridge->bridgeTargetOfObj(current);
    }
    return chain;
}

void JVModuleManager::registServiceForImpl(const std::shared_ptr<NSObject>& module)
{
    if (!module)
        return;
    auto partner = JVModuleMixBridge::shareInstance()->bridgeTargetOfObj(module);
    std::vector<JVModuleServiceInfo> own;
    std::vector<JVModuleServiceInfo> partners;
    if (auto* declares = dynamic_cast<JVModuleServiceRegisterProtocol*>(module.get()))
        own = declares->registModuleServices().value_or(std::vector<JVModuleServiceInfo> {});
    if (auto* declares = dynamic_cast<JVModuleServiceRegisterProtocol*>(partner.get()))
        partners = declares->registModuleServices().value_or(std::vector<JVModuleServiceInfo> {});

    std::vector<JVModuleServiceInfo> list = own;
    for (const auto& declaration : partners) {
        auto match = std::find_if(own.begin(), own.end(),
            [&](const JVModuleServiceInfo& mine) { return mine.protocol() == declaration.protocol(); });
        if (match != own.end())
            JVModuleMixBridge::shareInstance()->mixClass(match->implClass(), declaration.implClass());
        else
            list.push_back(declaration);
    }
    auto registry = JVModuleServiceManager::oneInstance();
    for (const auto& declaration : list)
        registry->registService(declaration);
}

void JVModuleManager::registRouteForImpl(const std::shared_ptr<NSObject>& module)
{
    auto routes = JVModule::routeService();
    if (!routes)
        return;
    for (const auto& current : moduleWithPartners(module))
        if (auto* declares = dynamic_cast<JVModuleRouteRegisterProtocol*>(current.get()))
            if (auto list = declares->registModuleRoutes())
                for (const auto& route : *list)
                    routes->registRoute(route, current);
}

void JVModuleManager::registNotifyForImpl(const std::shared_ptr<NSObject>& module)
{
    if (!module)
        return;
    auto notify = JVModule::notifyService();
    if (!notify)
        return;
    auto partner = JVModuleMixBridge::shareInstance()->bridgeTargetOfObj(module);
    std::map<std::string, std::shared_ptr<NSObject>> responders;
    for (const auto& responder : { partner, module })
        if (auto* declares = dynamic_cast<JVModuleNotifyRegisterProtocol*>(responder.get()))
            if (auto names = declares->registRespondsNotifies())
                for (const auto& name : *names)
                    responders[name] = responder;
    for (const auto& [name, responder] : responders)
        notify->registResponder(responder, name);
}

void JVModuleManager::registTaskForImpl(const std::shared_ptr<NSObject>& module)
{
    auto tasks = JVModule::taskService();
    if (!tasks)
        return;
    for (const auto& current : moduleWithPartners(module))
        if (auto* declares = dynamic_cast<JVModuleLaunchTaskRegisterProtocol*>(current.get()))
            if (auto list = declares->registLaunchTasks())
                tasks->registLaunchTaskFromArray(*list);
}

void JVModuleManager::registHookForImpl(const std::shared_ptr<NSObject>& module)
{
    auto* declares = dynamic_cast<JVModuleHookRegisterProtocol*>(module.get());
    if (!declares)
        return;
    auto hooks = declares->registModuleHooks();
    if (!hooks)
        return;
    for (auto& hook : *hooks) {
        if (hook.hookProtocol().empty() || hook.hookSelectorArr().empty())
            continue;
        hook.setImpl(module);
        m_hookInfoArr.push_back(std::move(hook));
    }
}

void JVModuleManager::genenerateHooks()
{
    auto bridge = JVModuleMixBridge::shareInstance();
    for (const auto& hook : m_hookInfoArr) {
        auto impl = hook.impl();
        if (!impl)
            continue;
        for (const auto& selector : hook.hookSelectorArr())
            bridge->hookService(hook.hookProtocol(), selector, impl->className());
    }
}

/*
 * Maps protocols to declarations and class names to one cached instance each. serviceOfProtocol
 * copies the declaration, obtains the instance through singleInstanceOfClass and may substitute a
 * hook proxy. The two maps have separate locks, and neither is held while an instance is created,
 * so constructors may call back into the registry. Threads wanting a class in creation wait on
 * m_created, using m_creating and m_waitingFor to detect waits that could not end.
 */
#include "modulekit/JVModuleServiceManager.h"

#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVModuleDebugLog.h"
#include "modulekit/JVModuleMixBridge.h"
#include "modulekit/JVModuleSingleton.h"

std::shared_ptr<JVModuleServiceManager> JVModuleServiceManager::oneInstance()
{
    return JVModuleSingleton<JVModuleServiceManager>::get();
}

void JVModuleServiceManager::resetSharedInstance()
{
    JVModuleSingleton<JVModuleServiceManager>::reset();
}

void JVModuleServiceManager::registService(const JVModuleServiceInfo& info)
{
    if (!info.isComplete())
        return;
    std::string existing;
    {
        std::unique_lock lock(m_servicesLock);
        // try_emplace leaves an existing entry untouched, so the first declaration wins. Repeating
        // the same class is silent; a different class is logged.
        auto [it, inserted] = m_servicesMapping.try_emplace(info.protocol(), info);
        if (inserted || it->second.implClass() == info.implClass())
            return;
        // Copied out because the entry may be erased once the lock is left, and the log call runs
        // without it.
        existing = it->second.implClass();
    }
    JVModuleDebugLog(info.implClass() + " registers <" + info.protocol() + "> , already registered by " + existing);
}

void JVModuleServiceManager::unregistServiceOfProtocol(std::string_view protocol)
{
    std::unique_lock lock(m_servicesLock);
    // find accepts a string_view through the transparent comparator, so no temporary string is
    // built. The cached instance of the class is not released here.
    if (auto it = m_servicesMapping.find(protocol); it != m_servicesMapping.end())
        m_servicesMapping.erase(it);
}

std::optional<JVModuleServiceInfo> JVModuleServiceManager::serviceInfoOfProtocol(std::string_view protocol) const
{
    std::shared_lock lock(m_servicesLock);
    auto it = m_servicesMapping.find(protocol);
    if (it == m_servicesMapping.end())
        return std::nullopt;
    return it->second;
}

std::shared_ptr<NSObject> JVModuleServiceManager::serviceOfProtocol(std::string_view protocol)
{
    auto info = serviceInfoOfProtocol(protocol);
    if (!info)
        return nullptr;
    auto instance = singleInstanceOfClass(info->implClass());
    if (!instance)
        return nullptr;
    // The proxy stands in only if it wraps this very instance; one made for another object is
    // passed over.
    if (auto proxy = JVModuleMixBridge::shareInstance()->hookProxyOfProtocol(protocol))
        if (proxy->nativeImpl() == instance)
            return proxy;
    return instance;
}

std::shared_ptr<NSObject> JVModuleServiceManager::implOfModuleClass(std::string_view className)
{
    return singleInstanceOfClass(className);
}

void JVModuleServiceManager::releaseImplOfModuelClass(std::string_view className)
{
    // Declared before the lock guard: locals are destroyed in reverse order, so the mutex is
    // released first.
    std::shared_ptr<NSObject> released;
    std::lock_guard lock(m_cacheLock);
    if (auto it = m_singleInstanceCache.find(className); it != m_singleInstanceCache.end()) {
        // Destroyed after the lock is left, in case its destructor asks us.
        released = std::move(it->second);
        m_singleInstanceCache.erase(it);
    }
}

std::shared_ptr<NSObject> JVModuleServiceManager::singleInstanceOfClass(std::string_view className)
{
    if (className.empty())
        return nullptr;
    std::string key(className);
    {
        std::unique_lock lock(m_cacheLock);
        // Each wake-up starts the checks over, since m_created is shared by all classes and may
        // wake spuriously. If the other thread's creation failed, a waiter finds neither an
        // instance nor a creator and takes over the creation.
        for (;;) {
            auto cached = m_singleInstanceCache.find(key);
            if (cached != m_singleInstanceCache.end() && cached->second->isKindOfClass(key))
                return cached->second;
            auto creating = m_creating.find(key);
            if (creating == m_creating.end())
                break;
            if (creating->second == std::this_thread::get_id())
                return nullptr; // a constructor asking for its own class
            if (waitWouldCloseARing(key))
                return nullptr;
            // Recorded under the lock before sleeping, so that another thread's ring check can see
            // this wait.
            m_waitingFor[std::this_thread::get_id()] = key;
            m_created.wait(lock);
            m_waitingFor.erase(std::this_thread::get_id());
        }
        // Claims the class before the lock is left; later callers see the claim and wait.
        m_creating.emplace(key, std::this_thread::get_id());
    }

    std::shared_ptr<NSObject> instance;
    try {
        instance = createInstance(key);
    } catch (...) {
        // Without withdrawing the claim, waiters would sleep on and the class could never be
        // created.
        std::lock_guard lock(m_cacheLock);
        m_creating.erase(key);
        m_created.notify_all();
        throw;
    }

    std::lock_guard lock(m_cacheLock);
    m_creating.erase(key);
    // An object of another kind is returned to this caller but not cached, so the next request
    // creates again.
    if (instance && instance->isKindOfClass(key))
        m_singleInstanceCache[key] = instance;
    m_created.notify_all();
    return instance;
}

// Follows class to creator to the class that creator awaits. Say thread 1 makes A and waits for B,
// while thread 2 makes B and asks for A: A leads to thread 1, which awaits B, made by thread 2
// itself, so the answer is true.
bool JVModuleServiceManager::waitWouldCloseARing(const std::string& className) const
{
    const auto self = std::this_thread::get_id();
    std::string awaited = className;
    // Each step moves to another thread, so the walk ends within the
    // number of waiting threads.
    for (std::size_t step = 0; step <= m_waitingFor.size(); ++step) {
        auto creating = m_creating.find(awaited);
        // Creation has already ended and the waiter has just not woken yet, so there is no ring.
        if (creating == m_creating.end())
            return false;
        if (creating->second == self)
            return true;
        auto waiting = m_waitingFor.find(creating->second);
        if (waiting == m_waitingFor.end())
            return false;
        awaited = waiting->second;
    }
    return false;
}

std::shared_ptr<NSObject> JVModuleServiceManager::createInstance(const std::string& className)
{
    // If the class publishes the selector, its result is final, even a null object; the registry
    // is not tried after it.
    if (auto shared = JVClassMethodTable::shared().invoke(className, JVModuleBaseBlueprint::kOneInstanceSelector))
        return shared->objectValue();
    return ClassRegistry::shared().create(className);
}

#include "modulekit/JVModuleHookProxy.h"

#include "foundation/runtime/JVSelectorTable.h"

namespace {

struct ProxyFactories {
    std::mutex lock;
    std::map<std::string, JVModuleHookProxy::Factory, std::less<>> factories;
};

ProxyFactories& proxyFactories()
{
    // Leaked: protocols register during static initialisation.
    static auto* factories = new ProxyFactories();
    return *factories;
}

} // namespace

bool JVModuleHookProxy::registerProxyFactory(std::string protocol, Factory factory)
{
    if (protocol.empty() || !factory)
        return true;
    auto& f = proxyFactories();
    std::lock_guard lock(f.lock);
    f.factories.try_emplace(std::move(protocol), std::move(factory));
    return true;
}

bool JVModuleHookProxy::hasProxyFactory(std::string_view protocol)
{
    auto& f = proxyFactories();
    std::lock_guard lock(f.lock);
    return f.factories.find(protocol) != f.factories.end();
}

std::shared_ptr<JVModuleHookProxy> JVModuleHookProxy::makeProxy(std::string_view protocol)
{
    Factory factory;
    {
        auto& f = proxyFactories();
        std::lock_guard lock(f.lock);
        auto it = f.factories.find(protocol);
        if (it != f.factories.end())
            factory = it->second;
    }
    if (factory)
        if (auto proxy = factory())
            return proxy;
    return std::make_shared<JVModuleHookProxy>();
}

void JVModuleHookProxy::initWithProtocol(std::string protocol, const std::shared_ptr<NSObject>& nativeImpl)
{
    std::lock_guard lock(m_lock);
    m_prot = std::move(protocol);
    m_nativeImpl = nativeImpl;
    m_hookMap.clear();
}

std::shared_ptr<NSObject> JVModuleHookProxy::nativeImpl() const
{
    std::lock_guard lock(m_lock);
    return m_nativeImpl.lock();
}

std::string JVModuleHookProxy::prot() const
{
    std::lock_guard lock(m_lock);
    return m_prot;
}

bool JVModuleHookProxy::isHooked(std::string_view selector) const
{
    std::lock_guard lock(m_lock);
    return m_hookMap.find(selector) != m_hookMap.end();
}

void JVModuleHookProxy::setHook(std::string selector, const std::shared_ptr<NSObject>& hooker)
{
    std::lock_guard lock(m_lock);
    m_hookMap[std::move(selector)] = hooker;
}

std::shared_ptr<NSObject> JVModuleHookProxy::targetForSelector(std::string_view selector) const
{
    std::shared_ptr<NSObject> hooker;
    std::shared_ptr<NSObject> native;
    {
        std::lock_guard lock(m_lock);
        auto it = m_hookMap.find(selector);
        if (it != m_hookMap.end())
            hooker = it->second.lock();
        native = m_nativeImpl.lock();
    }
    if (hooker && hookerAnswers(*hooker, selector))
        return hooker;
    return native;
}

bool JVModuleHookProxy::hookerAnswers(const NSObject& hooker, std::string_view selector) const
{
    return JVSelectorTable::shared().respondsToSelector(hooker.className(), selector);
}

const char* JVModuleHookProxy::className() const
{
    // Class names are static texts, so the pointer outlives the native.
    if (auto native = nativeImpl())
        return native->className();
    return kClassName;
}

std::string JVModuleHookProxy::description() const
{
    if (auto native = nativeImpl())
        return native->description();
    std::lock_guard lock(m_lock);
    return std::string("<") + kClassName + " " + m_prot + ">";
}

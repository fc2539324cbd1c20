/*
 * Keeps two independent stores, each behind its own mutex: one process-wide map from protocol name
 * to view class name, and a settings map inside each manager object. A binding is checked against
 * the protocol table before it is written, so a rejected one leaves the map as it was. Whether the
 * class really exists is asked only at lookup.
 */
#include "features/home/skeleton/JVTSUISkinManager.h"

#include "features/home/skeleton/JVTSProtocolTable.h"
#include "modulekit/JVModuleException.h"
#include "platform/foundation/NSObject.h"

namespace {

// Guards the map behind registry(), which takes no lock itself: a caller must hold this one for as
// long as it uses the reference.
std::mutex g_registryLock;
std::map<std::string, std::string>& registry()
{
    // Built on the first call, so a bind made while other globals are still being constructed
    // finds a live map.
    static std::map<std::string, std::string> bindings;
    return bindings;
}

} // namespace

void JVTSBindViewImplClsToIViewComponent(const std::string& viewClass, const std::string& protocol)
{
    // An empty name is skipped without an exception, and any earlier binding stays.
    if (viewClass.empty() || protocol.empty())
        return;
    const auto& table = JVTSProtocolTable::shared();
    if (!table.classDeclares(viewClass, protocol))
        throw JVModuleException(JVTSUISkinManager::kBindError,
            "template skeleton bind error, the view class " + viewClass + " must conforms to protocol " + protocol);
    if (!table.protocolConformsTo(protocol, JVTSProtocolTable::kIViewComponent))
        throw JVModuleException(JVTSUISkinManager::kBindError, "template skeleton bind error, the IViewProtocol: "
                + protocol + " is not a sub protocol of " + JVTSProtocolTable::kIViewComponent);
    std::lock_guard lock(g_registryLock);
    // The last bind for a protocol wins.
    registry()[protocol] = viewClass;
}

void JVTSUISkinManager::bindViewClass_toIViewComponent(const std::string& viewClass, const std::string& protocol)
{
    JVTSBindViewImplClsToIViewComponent(viewClass, protocol);
}

std::string JVTSUISkinManager::getViewClassWithIViewComponent(const std::string& protocol)
{
    // The name is copied out so that the lock is released before the class registry is asked.
    std::string name;
    {
        std::lock_guard lock(g_registryLock);
        auto it = registry().find(protocol);
        if (it == registry().end())
            return "";
        name = it->second;
    }
    return ClassRegistry::shared().hasClass(name) ? name : "";
}

std::map<std::string, std::string> JVTSUISkinManager::bindings()
{
    std::lock_guard lock(g_registryLock);
    return registry();
}

void JVTSUISkinManager::restoreBindings(std::map<std::string, std::string> bindings)
{
    std::lock_guard lock(g_registryLock);
    // Replaces the whole map without repeating the bind checks; bindings made since the copy was
    // taken are lost.
    registry() = std::move(bindings);
}

std::shared_ptr<JVTSUISkinManager> JVTSUISkinManager::sharedInstance()
{
    // The pointer is allocated and never freed, so the manager outlives static destruction at
    // exit.
    static auto& instance = *new auto(std::make_shared<JVTSUISkinManager>());
    return instance;
}

void JVTSUISkinManager::appendUIConfigWithKey(const std::string& key, std::any value)
{
    // An empty value does not clear an existing key; that takes removeUIConfigWithKey.
    if (key.empty() || !value.has_value())
        return;
    std::lock_guard lock(m_lock);
    m_uiConfigs[key] = std::move(value);
}

void JVTSUISkinManager::removeUIConfigWithKey(const std::string& key)
{
    std::lock_guard lock(m_lock);
    m_uiConfigs.erase(key);
}

std::map<std::string, std::any> JVTSUISkinManager::skinUIConfigs() const
{
    std::lock_guard lock(m_lock);
    return m_uiConfigs;
}

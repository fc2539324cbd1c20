#include "platform/foundation/NSObject.h"

namespace {
// Longer chains than this can only come from a loop of bad registrations.
constexpr int kMaxClassDepth = 64;
}

ClassRegistry& ClassRegistry::shared()
{
    // Leaked on purpose: classes register during static initialisation of
    // any library and are looked up until the process ends.
    static ClassRegistry* registry = [] {
        auto* r = new ClassRegistry();
        r->registerClass(NSObject::kClassName, "", [] { return std::make_shared<NSObject>(); });
        return r;
    }();
    return *registry;
}

bool ClassRegistry::registerClass(std::string name, std::string superclassName, Factory factory)
{
    if (name.empty())
        return true;
    std::lock_guard lock(m_lock);
    m_classes.try_emplace(std::move(name), Entry { std::move(superclassName), std::move(factory) });
    return true;
}

bool ClassRegistry::hasClass(std::string_view name) const
{
    std::lock_guard lock(m_lock);
    return m_classes.find(name) != m_classes.end();
}

std::shared_ptr<NSObject> ClassRegistry::create(std::string_view name) const
{
    Factory factory;
    {
        std::lock_guard lock(m_lock);
        auto it = m_classes.find(name);
        if (it == m_classes.end() || !it->second.factory)
            return nullptr;
        factory = it->second.factory;
    }
    // Outside the lock: constructors may look classes up themselves.
    try {
        return factory();
    } catch (...) {
        return nullptr; // creation by name answers nil, never raises
    }
}

std::string ClassRegistry::superclassOf(std::string_view name) const
{
    std::lock_guard lock(m_lock);
    auto it = m_classes.find(name);
    return it == m_classes.end() ? std::string() : it->second.superclass;
}

bool ClassRegistry::isSubclass(std::string_view name, std::string_view ancestor) const
{
    if (name.empty() || ancestor.empty())
        return false;
    std::lock_guard lock(m_lock);
    std::string_view current = name;
    for (int depth = 0; depth < kMaxClassDepth && !current.empty(); ++depth) {
        if (current == ancestor)
            return true;
        auto it = m_classes.find(current);
        if (it == m_classes.end())
            return false;
        current = it->second.superclass;
    }
    return false;
}

std::vector<std::string> ClassRegistry::classNames() const
{
    std::lock_guard lock(m_lock);
    std::vector<std::string> names;
    names.reserve(m_classes.size());
    for (const auto& [name, entry] : m_classes)
        names.push_back(name);
    return names;
}

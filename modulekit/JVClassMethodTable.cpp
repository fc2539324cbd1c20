#include "modulekit/JVClassMethodTable.h"

namespace {
// Longer chains than this can only come from a loop of bad registrations.
constexpr int kMaxClassDepth = 64;
}

JVClassMethodTable& JVClassMethodTable::shared()
{
    // Leaked on purpose: classes publish during static initialisation and
    // are asked until the process ends.
    static auto* table = new JVClassMethodTable();
    return *table;
}

bool JVClassMethodTable::registerMethod(std::string className, std::string selector, Method method)
{
    if (className.empty() || selector.empty() || !method)
        return true;
    std::lock_guard lock(m_lock);
    m_methods[std::move(className)].try_emplace(std::move(selector), std::move(method));
    return true;
}

std::optional<JVClassMethodTable::Method> JVClassMethodTable::find(std::string_view className,
    std::string_view selector) const
{
    std::string current(className);
    for (int depth = 0; depth < kMaxClassDepth && !current.empty(); ++depth) {
        {
            std::lock_guard lock(m_lock);
            auto cls = m_methods.find(current);
            if (cls != m_methods.end()) {
                auto method = cls->second.find(selector);
                if (method != cls->second.end())
                    return method->second;
            }
        }
        current = ClassRegistry::shared().superclassOf(current);
    }
    return std::nullopt;
}

bool JVClassMethodTable::respondsToSelector(std::string_view className, std::string_view selector) const
{
    return find(className, selector).has_value();
}

std::optional<Value> JVClassMethodTable::invoke(std::string_view className, std::string_view selector,
    const Value& argument) const
{
    auto method = find(className, selector);
    if (!method)
        return std::nullopt;
    return (*method)(argument);
}

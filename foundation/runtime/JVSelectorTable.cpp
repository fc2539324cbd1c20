#include "foundation/runtime/JVSelectorTable.h"

JVSelectorTable& JVSelectorTable::shared()
{
    static JVSelectorTable& table = *new JVSelectorTable();
    return table;
}

bool JVSelectorTable::registerMethod(std::string className, std::string selector, std::size_t argumentCount, Method method)
{
    std::lock_guard lock(m_lock);
    auto& methods = m_methods[std::move(className)];
    methods.try_emplace(std::move(selector), Entry { argumentCount, std::move(method) });
    return true;
}

std::optional<JVSelectorTable::Entry> JVSelectorTable::find(std::string_view className, std::string_view selector) const
{
    std::string name(className);
    // A class chain is short; the bound only guards against a cycle in a
    // broken registry.
    for (int depth = 0; !name.empty() && depth < 64; ++depth) {
        {
            std::lock_guard lock(m_lock);
            auto cls = m_methods.find(name);
            if (cls != m_methods.end()) {
                auto it = cls->second.find(selector);
                if (it != cls->second.end())
                    return it->second;
            }
        }
        name = ClassRegistry::shared().superclassOf(name);
    }
    return std::nullopt;
}

bool JVSelectorTable::respondsToSelector(std::string_view className, std::string_view selector) const
{
    return find(className, selector).has_value();
}

std::optional<std::size_t> JVSelectorTable::argumentCount(std::string_view className, std::string_view selector) const
{
    auto entry = find(className, selector);
    if (!entry)
        return std::nullopt;
    return entry->argumentCount;
}

Result<Value> JVSelectorTable::invoke(NSObject& receiver, std::string_view selector, const Arguments& arguments) const
{
    auto entry = find(receiver.className(), selector);
    if (!entry)
        return makeError(kJVSelectorNotFound, 0,
            "-[" + std::string(receiver.className()) + " " + std::string(selector) + "]:unrecognized selector sent to instance");
    return entry->method(receiver, arguments);
}

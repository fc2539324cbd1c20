/*
 * Applies script properties to native views through setters declared by name and type, and finds
 * the manager that serves a component. Managers register a factory under their class name without
 * its suffix; the first lookup makes the instance and later lookups share it. The mutex guards
 * only the registry's table, not a manager's own properties.
 */
#include "platform/script/ScriptViewManager.h"

#include <mutex>

#include "platform/script/ScriptHostViews.h"
#include "platform/script/ScriptRuntime.h"

namespace {

struct ManagerTable {
    std::mutex lock;
    std::map<std::string, ScriptViewManagerRegistry::Factory> factories;
    std::map<std::string, std::shared_ptr<ScriptViewManager>> made;
};

ManagerTable& managerTable()
{
    // Never destroyed: registrations run during static start-up and lookups
    // may come during static destruction.
    static auto* table = new ManagerTable;
    return *table;
}

std::string withoutManagerSuffix(const std::string& name)
{
    constexpr std::string_view suffix = "Manager";
    // The strict comparison keeps a class called just "Manager" from ending up with an empty name;
    // "JVRCTDialManager" gives "JVRCTDial".
    if (name.size() > suffix.size() && name.ends_with(suffix))
        return name.substr(0, name.size() - suffix.size());
    return name;
}

} // namespace

std::string ScriptViewManager::componentName() const
{
    return withoutManagerSuffix(className());
}

std::string ScriptViewManager::propertyType(const std::string& name) const
{
    auto found = m_properties.find(name);
    return found == m_properties.end() ? std::string() : found->second.first;
}

void ScriptViewManager::exportProperty(std::string name, std::string type, Setter setter)
{
    // Exporting a name again replaces its type and setter but keeps its first place in the order.
    if (!m_properties.contains(name))
        m_order.push_back(name);
    m_properties[name] = { std::move(type), std::move(setter) };
}

bool ScriptViewManager::setProperty(UIView& view, const std::string& name, const Value& raw)
{
    auto found = m_properties.find(name);
    // Events are refused without a warning, since they go out through sendEvent and have no
    // setter.
    if (found == m_properties.end() || found->second.first == "bubbling")
        return false;
    if (!found->second.second) {
        ScriptRuntime::log("warn", "property " + name + " of " + className() + " is not implemented");
        return false;
    }
    found->second.second(view, convert(found->second.first, raw));
    return true;
}

bool ScriptViewManager::sendEvent(UIView& view, const std::string& name, const Value& body)
{
    return ScriptHostViews::fireHandler(view, name, body);
}

Value ScriptViewManager::convert(const std::string& type, const Value& raw)
{
    if (type == "NSInteger")
        return Value(raw.intValue());
    // Rounds to single precision first, so 0.1 arrives as about 0.100000001.
    if (type == "float")
        return Value(double(float(raw.doubleValue())));
    if (type == "double")
        return Value(raw.doubleValue());
    if (type == "BOOL")
        return Value(raw.boolValue());
    // All other type names pass the raw value, "UIColor" and "UIImage" included; colorOf and
    // imageOf are separate calls.
    return raw;
}

UIColorPtr ScriptViewManager::colorOf(const Value& raw)
{
    if (raw.isString())
        return UIColor::colorWithHexString(raw.stringValue());
    if (raw.isNumber()) {
        // Scripts' processed colours: 0xAARRGGBB.
        auto argb = std::uint32_t(raw.intValue());
        // 0x80FF0000 gives red at alpha 128/255, about 0.5. A negative number wraps to the same 32
        // bits, so -1 is opaque white, while 0xFF0000 has a zero alpha byte and is clear.
        return UIColor::colorWithHex(argb & 0xFFFFFF, double((argb >> 24) & 0xFF) / 255.0);
    }
    return nullptr;
}

UIImagePtr ScriptViewManager::imageOf(const Value& raw)
{
    if (raw.isString() && !raw.stringValue().empty())
        return UIImage::imageNamed(raw.stringValue());
    if (raw.isDictionary() && raw["uri"].isString())
        return UIImage::imageNamed(raw["uri"].stringValue());
    return nullptr;
}

void ScriptViewManagerRegistry::registerManager(const std::string& className, Factory factory)
{
    auto& table = managerTable();
    std::lock_guard guard(table.lock);
    // A later registration under the same name replaces the factory, but a manager already made
    // stays in use.
    table.factories[withoutManagerSuffix(className)] = std::move(factory);
}

std::shared_ptr<ScriptViewManager> ScriptViewManagerRegistry::managerForComponent(const std::string& component)
{
    auto& table = managerTable();
    std::unique_lock guard(table.lock);
    if (auto made = table.made.find(component); made != table.made.end())
        return made->second;
    auto factory = table.factories.find(component);
    if (factory == table.factories.end())
        return nullptr;
    // The factory is copied and run unlocked, so a manager's constructor may use the registry
    // without deadlock.
    auto make = factory->second;
    guard.unlock();
    auto manager = make();
    guard.lock();
    // Two threads may both have made a manager meanwhile; emplace keeps the first one stored and
    // both callers get that one.
    return table.made.emplace(component, manager).first->second;
}

std::vector<std::string> ScriptViewManagerRegistry::componentNames()
{
    auto& table = managerTable();
    std::lock_guard guard(table.lock);
    std::vector<std::string> names;
    for (const auto& [name, factory] : table.factories)
        names.push_back(name);
    return names;
}

/*
 * Keeps two plugin tables keyed by namespace, one of class names and one of factories, and turns
 * them into the instance map a container installs. Registration only fills the tables; objects are
 * created when the instances are asked for. Kept singletons sit in a third map under the factory
 * table's keys, so registering or unregistering a namespace must also drop its kept instance.
 */
#include "features/panel/web/JVHybridPluginManager.h"

std::shared_ptr<JVHybridPluginManager> JVHybridPluginManager::sharedInstance()
{
    // The pointer lives on the heap and is never destroyed, so static initialisers of other source
    // files can register in whatever order they run.
    static auto& instance = *new auto(std::make_shared<JVHybridPluginManager>());
    return instance;
}

bool JVHybridRegisterPlugin(const JVHybridPluginClass& pluginClass)
{
    return JVHybridPluginManager::sharedInstance()->registerPluginClass(pluginClass);
}

void JVHybridPluginManager::addPlugin(const std::string& className, const std::string& name)
{
    m_oldPlugins[name] = className;
}

void JVHybridPluginManager::removePlugin(const std::string& name) { m_oldPlugins.erase(name); }

std::string JVHybridPluginManager::namespaceFor(const std::string& className, const std::string& pluginName)
{
    std::string name = pluginName;
    if (name.empty()) {
        name = className;
        // With an empty pluginName, "JVHybridNavPlugin" becomes "NavPlugin", then "Nav", and ends
        // as "plugin.Nav"; the case is kept.
        if (name.starts_with("JVHybrid"))
            name.erase(0, 8);
        if (name.ends_with("Plugin"))
            name.erase(name.size() - 6);
    }
    if (!name.starts_with("plugin."))
        name = "plugin." + name;
    return name;
}

bool JVHybridPluginManager::registerPluginClass(const JVHybridPluginClass& pluginClass)
{
    if (pluginClass.className.empty() || !pluginClass.make)
        return false;
    std::string ns = namespaceFor(pluginClass.className, pluginClass.pluginName);
    m_pluginsMap[ns] = pluginClass;
    // Without this, an instance made by the replaced class would still be handed out.
    m_singletonPluginsMap.erase(ns);
    return true;
}

void JVHybridPluginManager::unregisterPluginClass(const std::string& pluginNamespace)
{
    m_pluginsMap.erase(pluginNamespace);
    m_singletonPluginsMap.erase(pluginNamespace);
}

std::map<std::string, std::shared_ptr<JVHybridPlugin>> JVHybridPluginManager::getAllPluginInstances()
{
    std::map<std::string, std::shared_ptr<JVHybridPlugin>> out;
    for (const auto& [ns, pluginClass] : m_pluginsMap) {
        if (!pluginClass.singleton) {
            out[ns] = pluginClass.make();
            continue;
        }
        // The first lookup inserts a null entry, so a factory that returned null is tried again
        // next time.
        auto& kept = m_singletonPluginsMap[ns];
        if (!kept)
            kept = pluginClass.make();
        out[ns] = kept;
    }
    return out;
}

std::map<std::string, std::shared_ptr<JVHybridPlugin>> JVHybridPluginManager::makeContainerPlugins()
{
    std::map<std::string, std::shared_ptr<JVHybridPlugin>> out;
    for (const auto& [ns, className] : m_oldPlugins)
        if (auto plugin = ClassRegistry::shared().createAs<JVHybridPlugin>(className))
            out[ns] = plugin;
    // Runs second, so on an equal namespace this family wins, but a null instance does not
    // displace an older plugin.
    for (auto& [ns, plugin] : getAllPluginInstances())
        if (plugin)
            out[ns] = plugin;
    return out;
}

#pragma once
// JVHybridPluginManager: every bridge plugin and its namespace. Plugins
// enter themselves when the program loads:
//
//   JV_HYBRID_REGISTER_PLUGIN(JVHybridNavPlugin);          // "plugin." + pluginName()
//   JV_HYBRID_REGISTER_OLD_PLUGIN(JVNavigationPlugin, "nav");
//
// A plugin class names itself with a static pluginName(); an empty name is
// derived from the class name less "JVHybrid" and "Plugin". "plugin." is
// put in front unless the name has it. A later class for a namespace
// replaces the earlier one. Plugins answering requiresSingletonInstance()
// true are made once and shared by every container; the others are made
// new for each container page.
//
// Thread-safety: registration runs while the program loads; everything
// else on the main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "features/panel/web/JVHybridPlugin.h"

struct JVHybridPluginClass {
    std::string className;
    std::string pluginName;
    bool singleton { false };
    std::function<std::shared_ptr<JVHybridPlugin>()> make;
};

class JVHybridPluginManager {
public:
    static std::shared_ptr<JVHybridPluginManager> sharedInstance();

    // The older family: namespace -> class name (created by name).
    void addPlugin(const std::string& className, const std::string& name);
    void removePlugin(const std::string& name);
    std::map<std::string, std::string> allPlugins() const { return m_oldPlugins; }

    bool registerPluginClass(const JVHybridPluginClass& pluginClass);
    void unregisterPluginClass(const std::string& pluginNamespace);
    // Namespace -> instance: singletons kept, the others new.
    std::map<std::string, std::shared_ptr<JVHybridPlugin>> getAllPluginInstances();
    // Every instance a container installs: the older family (created by
    // class name) and then the others.
    std::map<std::string, std::shared_ptr<JVHybridPlugin>> makeContainerPlugins();

    static std::string namespaceFor(const std::string& className, const std::string& pluginName);

private:
    std::map<std::string, std::string> m_oldPlugins;
    std::map<std::string, JVHybridPluginClass> m_pluginsMap;
    std::map<std::string, std::shared_ptr<JVHybridPlugin>> m_singletonPluginsMap;
};

bool JVHybridRegisterPlugin(const JVHybridPluginClass& pluginClass);

#define JV_HYBRID_REGISTER_PLUGIN(Cls)                                                                  \
    JV_REGISTER_CLASS(Cls);                                                                           \
    [[maybe_unused]] static const bool JV_CONCAT(jv_hybrid_plugin_, __COUNTER__) = JVHybridRegisterPlugin( \
        JVHybridPluginClass { Cls::kClassName, Cls::pluginName(), Cls::requiresSingletonInstance(),      \
            []() -> std::shared_ptr<JVHybridPlugin> { return std::make_shared<Cls>(); } })

#define JV_HYBRID_REGISTER_OLD_PLUGIN(Cls, Namespace)                                                 \
    JV_REGISTER_CLASS(Cls);                                                                           \
    [[maybe_unused]] static const bool JV_CONCAT(jv_hybrid_old_plugin_, __COUNTER__) =                \
        (JVHybridPluginManager::sharedInstance()->addPlugin(Cls::kClassName, Namespace), true)

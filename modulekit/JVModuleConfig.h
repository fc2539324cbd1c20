#pragma once
// JVModuleConfig: the brand's module list, config_modules.json in the main
// bundle. It decides which modules make up the app and in which order they
// load, which are tabs, which are merged with a partner ("mixMap"), and which
// play the application, login and tab-style roles.
//
//   {
//     "modules": ["JVLoginModule", "JVHomeModule", "JVMeModule", "JVSmartApplicationModule"],
//     "tabs": ["JVHomeModule", "JVMeModule"], "tabSelect": "JVHomeModule",
//     "application": "JVSmartApplicationModule", "login": "JVLoginModule",
//     "mixMap": {"JVHomeModule": "JVBrandHomeModule"}
//   }
//
// A name resolves to a registered class, or to the class with "Impl"
// appended or removed. Unresolvable names in "modules", "tabs" and "mixMap"
// are skipped. A role that does not resolve, or whose class is not loaded,
// raises JVModuleException "JVModuleConfig_Error" naming the configured
// value; a missing or unparsable file raises it only when the Info.plist
// sets "JVModuleManager_Enable_Exception". Inside an app extension the tab
// and role keys are ignored.
//
// Thread-safety: readers may run on any thread; reload() replaces the
// fields under a lock.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "modulekit/JVModuleConfigBlueprint.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVModuleConfig : public NSObject, public JVModuleConfigBlueprint {
    JV_CLASS(JVModuleConfig, NSObject)
public:
    static constexpr const char* kResourceName = "config_modules";
    static constexpr const char* kEnableExceptionKey = "JVModuleManager_Enable_Exception";

    // The instance the registry serves for the configuration protocol; made
    // (and the file read) on first use.
    static std::shared_ptr<JVModuleConfig> oneInstance();
    static void resetSharedInstance();

    // Reads the file; may raise JVModuleException.
    JVModuleConfig();
    // Reads the file again into this object.
    void reload();

    Value configValueForKeyPath(std::string_view keyPath) const override;
    std::string validClassOfConfigClass(const Value& name) const override;
    std::string validClassOfConfigKeyPath(std::string_view keyPath) const override;

    // Without the key "internal".
    Value originalData() const override;
    std::string applicationModule() const override;
    std::vector<std::string> buildModules() const override;
    std::vector<std::string> moduleOnTabBar() const override;
    std::string tabSelectedModule() const override;
    std::map<std::string, std::string> mixMapping() const override;

    static std::string resolveClassName(const Value& name);

private:
    void loadConfig();

    mutable std::mutex m_lock;
    Value m_originalData;
    std::string m_applicationModule;
    std::vector<std::string> m_buildModules;
    std::vector<std::string> m_moduleOnTabBar;
    std::string m_tabSelectedModule;
    std::map<std::string, std::string> m_mixMapping;
};

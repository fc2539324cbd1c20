#pragma once
// The skin registry: which view class serves each view-component protocol,
// and the skin's other settings. A binding is checked against the protocol
// table: the class must declare the protocol itself and the protocol must be
// (or incorporate) JVTSIViewComponent; a bad binding is a programming error
// of the skin and ends the launch with a JVModuleException naming it.
//
//   JVTSBindViewImplClsToIViewComponent("JVHomeTopBarView", "JVSHTopBarIViewComponent");
//   std::string cls = JVTSUISkinManager::getViewClassWithIViewComponent("JVSHTopBarIViewComponent");
//
// Thread-safety: the registry and the shared instance are guarded.

#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <string>

void JVTSBindViewImplClsToIViewComponent(const std::string& viewClass, const std::string& protocol);

class JVTSUISkinManager {
public:
    static constexpr const char* kBindError = "NSInternalInconsistencyException";

    static void bindViewClass_toIViewComponent(const std::string& viewClass, const std::string& protocol);
    // The bound class's name; "" when nothing is bound or no such class is
    // registered.
    static std::string getViewClassWithIViewComponent(const std::string& protocol);
    // Every binding as made (protocol -> view class), and putting such a copy
    // back in place of all of them: the default skin binds once a process,
    // so whoever binds classes of its own for a while restores the skin's.
    static std::map<std::string, std::string> bindings();
    static void restoreBindings(std::map<std::string, std::string> bindings);

    static std::shared_ptr<JVTSUISkinManager> sharedInstance();
    void appendUIConfigWithKey(const std::string& key, std::any value);
    void removeUIConfigWithKey(const std::string& key);
    // A copy taken at the call.
    std::map<std::string, std::any> skinUIConfigs() const;

private:
    mutable std::mutex m_lock;
    std::map<std::string, std::any> m_uiConfigs;
};

#pragma once
// The protocols of the template skeleton and of its skins, written down: C++
// has no run-time protocol lists, so each protocol names the protocols it
// incorporates, and each view class names the protocols it declares itself
// (a superclass's declaration does not count). The skin registry checks a
// binding against these two tables.
//
//   JVTSProtocolTable::shared().registerProtocol("JVSHTopBarIViewComponent", { "JVTSIViewComponent" });
//   JVTSProtocolTable::shared().registerClass("JVHomeTopBarView", { "JVSHTopBarIViewComponent" });
//
// Thread-safety: guarded by one lock; fill it at start-up.

#include <map>
#include <mutex>
#include <string>
#include <vector>

class JVTSProtocolTable {
public:
    static constexpr const char* kIViewComponent = "JVTSIViewComponent";
    static constexpr const char* kIViewRefresh = "JVTSIViewRefresh";

    static JVTSProtocolTable& shared();
    // Knows the skeleton's own two protocols.
    JVTSProtocolTable();

    void registerProtocol(const std::string& name, std::vector<std::string> incorporated);
    void registerClass(const std::string& className, std::vector<std::string> declared);

    // `protocol` is `ancestor` or incorporates it, directly or through others.
    bool protocolConformsTo(const std::string& protocol, const std::string& ancestor) const;
    // The class's own declarations conform to `protocol`.
    bool classDeclares(const std::string& className, const std::string& protocol) const;

private:
    bool conformsLocked(const std::string& protocol, const std::string& ancestor, int depth) const;

    mutable std::mutex m_lock;
    std::map<std::string, std::vector<std::string>> m_protocols;
    std::map<std::string, std::vector<std::string>> m_classes;
};

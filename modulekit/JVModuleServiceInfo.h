#pragma once
// JVModuleServiceInfo: one service declaration, "the one instance of class
// Impl serves protocol P". Protocols and classes are named: a protocol by
// its abstract class's kProtocolName, a class by its registered name.
//
//   return std::vector { JVModuleServiceInfo::of<JVMessageService, JVMessageModuleImpl>() };
//
// A plain value: copies carry all three fields.

#include <optional>
#include <string>

class JVModuleServiceInfo {
public:
    JVModuleServiceInfo() = default;
    JVModuleServiceInfo(std::string protocol, std::string implClass);

    // nullopt unless both names are given.
    static std::optional<JVModuleServiceInfo> serviceInfoWith(std::string protocol, std::string implClass);
    template<class P, class Impl> static JVModuleServiceInfo of()
    {
        return JVModuleServiceInfo(P::kProtocolName, Impl::kClassName);
    }

    const std::string& protocol() const { return m_protocol; }
    void setProtocol(std::string protocol) { m_protocol = std::move(protocol); }
    const std::string& implClass() const { return m_implClass; }
    void setImplClass(std::string implClass) { m_implClass = std::move(implClass); }
    // Carried along only: the registry keeps one instance per class whatever
    // this says.
    bool isSingleton() const { return m_singleton; }
    void setSingleton(bool singleton) { m_singleton = singleton; }

    bool isComplete() const { return !m_protocol.empty() && !m_implClass.empty(); }
    bool operator==(const JVModuleServiceInfo&) const = default;

private:
    std::string m_protocol;
    std::string m_implClass;
    bool m_singleton { true };
};

std::optional<JVModuleServiceInfo> JVModuleServiceInfoMake(std::string protocol, std::string implClass);

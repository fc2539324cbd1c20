/*
 * Builds service declarations from a protocol name and a class name; the factories refuse an empty
 * name, while the constructor takes whatever it is given.
 */
#include "modulekit/JVModuleServiceInfo.h"

#include <utility>

JVModuleServiceInfo::JVModuleServiceInfo(std::string protocol, std::string implClass)
    : m_protocol(std::move(protocol))
    , m_implClass(std::move(implClass))
{
}

std::optional<JVModuleServiceInfo> JVModuleServiceInfo::serviceInfoWith(std::string protocol, std::string implClass)
{
    if (protocol.empty() || implClass.empty())
        return std::nullopt;
    // The singleton flag keeps its default, true.
    return JVModuleServiceInfo(std::move(protocol), std::move(implClass));
}

std::optional<JVModuleServiceInfo> JVModuleServiceInfoMake(std::string protocol, std::string implClass)
{
    return JVModuleServiceInfo::serviceInfoWith(std::move(protocol), std::move(implClass));
}

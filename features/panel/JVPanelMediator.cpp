/*
 * Resolves panel services and routes through either the module framework or a local table, with a
 * mode flag choosing the source and no fallback between them. Registrations are stored even in
 * framework mode, but lookups see them only once it is off.
 */
#include "features/panel/JVPanelMediator.h"

#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"

JVPanelMediator& JVPanelMediator::sharedInstance()
{
    // Allocated once and never deleted, so it stays usable while other static objects are
    // destroyed.
    static JVPanelMediator& mediator = *new JVPanelMediator();
    return mediator;
}

std::shared_ptr<NSObject> JVPanelMediator::serviceOf(std::string_view protocol) const
{
    if (m_isJVModule)
        return JVModule::serviceOfProtocol(protocol);
    auto it = m_delegateMapping.find(protocol);
    return it == m_delegateMapping.end() ? nullptr : it->second;
}

void JVPanelMediator::registService(const std::string& protocol, std::shared_ptr<NSObject> impl)
{
    if (protocol.empty() || !impl)
        return;
    // A second registration under the same name replaces the first.
    m_delegateMapping[protocol] = std::move(impl);
}

void JVPanelMediator::unregistServiceOfProtocol(const std::string& protocol) { m_delegateMapping.erase(protocol); }

bool JVPanelMediator::openRouteWithParams(const std::string& route, const Value& params) const
{
    std::shared_ptr<JVModuleRouteBlueprint> routes;
    if (m_isJVModule)
        routes = JVModule::routeService();
    else if (auto it = m_delegateMapping.find(std::string_view(JVModuleRouteBlueprint::kProtocolName)); it != m_delegateMapping.end())
        routes = std::dynamic_pointer_cast<JVModuleRouteBlueprint>(it->second);
    return routes && routes->openRoute(route, params);
}

#pragma once
// JVPanelMediator: how panel code finds services and opens routes without
// naming the module framework. By default every lookup goes to the module
// framework; a host that runs panels without it (a panel preview, a test)
// turns that off and registers its own implementations here.
//
//   if (auto settings = JVPanelMediator::serviceOfProtocol<JVSettingsProtocol>()) ...
//   JVPanelMediator::openRoute("jv_device_detail", Value::dict({ { "devId", id } }));
//
// Thread-safety: main thread.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVPanelMediator {
public:
    static JVPanelMediator& sharedInstance();

    // True (the start): lookups go to the module framework.
    bool isJVModule() const { return m_isJVModule; }
    void setIsJVModule(bool value) { m_isJVModule = value; }

    std::shared_ptr<NSObject> serviceOf(std::string_view protocol) const;
    // Recorded only when both are given.
    void registService(const std::string& protocol, std::shared_ptr<NSObject> impl);
    void unregistServiceOfProtocol(const std::string& protocol);
    // False without a route service.
    bool openRouteWithParams(const std::string& route, const Value& params) const;

    template <class P>
    static std::shared_ptr<P> serviceOfProtocol()
    {
        return std::dynamic_pointer_cast<P>(sharedInstance().serviceOf(P::kProtocolName));
    }
    static bool openRoute(const std::string& route, const Value& params = Value::dict())
    {
        return sharedInstance().openRouteWithParams(route, params);
    }

private:
    bool m_isJVModule { true };
    std::map<std::string, std::shared_ptr<NSObject>, std::less<>> m_delegateMapping;
};

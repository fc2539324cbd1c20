#pragma once
// The route service's protocol (see JVModuleRouteManager).

#include <memory>
#include <string>

#include "modulekit/JVModuleBaseBlueprint.h"
#include "platform/foundation/Value.h"

class NSObject;

// Who asked for a route. Deep links, pushes, shortcuts and anything else that
// arrives from outside the app are External; code of the app itself is App.
// A route is as trusted as the least trusted of its sources, so a caller can
// lower the trust of a route it passes on, never raise it.
enum class JVRouteOrigin { App, External };

class JVModuleRouteBlueprint : public JVModuleBaseBlueprint {
public:
    static constexpr const char* kProtocolName = "JVModuleRouteBlueprint";

    virtual void registRoute(const std::string& route, const std::shared_ptr<NSObject>& module) = 0;
    virtual void unregistRoute(const std::string& route) = 0;
    virtual std::shared_ptr<NSObject> moduleOfRoute(const std::string& route) const = 0;
    virtual bool canOpenRoute(const std::string& route) const = 0;
    virtual bool openRoute(const std::string& route, const Value& params, JVRouteOrigin origin = JVRouteOrigin::App) = 0;
};

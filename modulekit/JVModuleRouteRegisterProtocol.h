#pragma once
// A module that opens screens by route. Only the host of each declared route
// counts ("messageCenter", "jarvoSmart://messageCenter/any" alike).
//
// The handler gets the scheme (nullopt when the route had none), the host
// as the caller wrote it, the percent-decoded path and the merged
// parameters; it answers whether it handled the route. The misspelt
// handleRouteWithSchema is asked only when handleRouteWithScheme is not
// answered. Parameters carry kJVRouteOriginKey (see JVModuleRouteManager),
// which a handler that shows outside content must respect.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class JVModuleRouteRegisterProtocol {
public:
    static constexpr const char* kProtocolName = "JVModuleRouteRegisterProtocol";
    virtual ~JVModuleRouteRegisterProtocol() = default;

    virtual std::optional<std::vector<std::string>> registModuleRoutes() { return std::nullopt; }
    virtual std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& /*scheme*/,
        const std::string& /*host*/, const std::string& /*path*/, const Value& /*params*/)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> handleRouteWithSchema(const std::optional<std::string>& /*scheme*/,
        const std::string& /*host*/, const std::string& /*path*/, const Value& /*params*/)
    {
        return std::nullopt;
    }
};

/*
 * Abstract interface for binding protocol names to implementation class names and for fetching the
 * instances behind them by either name.
 */
#pragma once
// The service registry's protocol (see JVModuleServiceManager).

#include <memory>
#include <optional>
#include <string_view>

#include "modulekit/JVModuleBaseBlueprint.h"
#include "modulekit/JVModuleServiceInfo.h"

class NSObject;

class JVModuleServiceBlueprint : public JVModuleBaseBlueprint {
public:
    static constexpr const char* kProtocolName = "JVModuleServiceBlueprint";

    virtual void registService(const JVModuleServiceInfo& info) = 0;
    virtual void unregistServiceOfProtocol(std::string_view protocol) = 0;
    // Not const, unlike serviceInfoOfProtocol, because a lookup may have to create the instance.
    virtual std::shared_ptr<NSObject> serviceOfProtocol(std::string_view protocol) = 0;
    virtual std::optional<JVModuleServiceInfo> serviceInfoOfProtocol(std::string_view protocol) const = 0;
    virtual std::shared_ptr<NSObject> implOfModuleClass(std::string_view className) = 0;
    // Overrides must repeat this exact spelling to match.
    virtual void releaseImplOfModuelClass(std::string_view className) = 0;
};

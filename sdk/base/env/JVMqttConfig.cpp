/*
 * Builds the broker hosts from the signed-in record when there is one, and otherwise from the
 * built-in table. The three builders share the port and session handling and differ in which row
 * they read and where the media host comes from.
 */
#include "sdk/base/env/JVMqttConfig.h"

#include "sdk/base/env/JVEndpointTable.h"

namespace {

// Prefers the TLS host and takes the plain one only when that is empty. The table is not consulted
// for either host.
void applySession(JVMqttConfig& config, const JVDomainModel& domain)
{
    config.mbHost = !domain.mobileMqttsUrl.empty() ? domain.mobileMqttsUrl : domain.mobileMqttUrl;
    config.gwHost = domain.gwMqttUrl;
}

JVMqttConfig baseConfigFor(const JVEndpointContext& context)
{
    JVMqttConfig config = JVMqttConfig::baseConfig();
    // Only a valid TCP port replaces the default: 1884 is taken, while 0, -1 and 70000 leave 8883
    // in place.
    if (context.mqttPort > 0 && context.mqttPort <= 65535)
        config.port = context.mqttPort;
    return config;
}

} // namespace

JVMqttConfig JVMqttConfig::dailyConfig(const JVEndpointContext& context)
{
    JVMqttConfig config = baseConfigFor(context);
    if (const auto& domain = context.signedInDomain) {
        applySession(config, *domain);
        config.mqDataHost = domain->mobileMediaMqttUrl;
    } else {
        // The daily row exists for every region, so an empty one will do and the result is
        // dereferenced without a check.
        auto row = JVEndpointTable::row(JVEndpointTable::Environment::Daily, {});
        config.mbHost = std::string(row->mqttHost);
        config.gwHost = std::string(row->gatewayMqttHost);
    }
    return config;
}

JVMqttConfig JVMqttConfig::prepareConfig(const JVEndpointContext& context)
{
    JVMqttConfig config = baseConfigFor(context);
    if (const auto& domain = context.signedInDomain) {
        applySession(config, *domain);
        // Taken as it is, even when empty, since the prepare rows carry no media host to fall back
        // on.
        config.mqDataHost = domain->mobileMediaMqttUrl;
    } else if (auto row = JVEndpointTable::row(JVEndpointTable::Environment::Prepare, context.regionCode())) {
        config.mbHost = std::string(row->mqttHost);
        config.gwHost = std::string(row->gatewayMqttHost);
    }
    return config;
}

JVMqttConfig JVMqttConfig::releaseConfig(const JVEndpointContext& context)
{
    JVMqttConfig config = baseConfigFor(context);
    // Looked up even when signed in, because the row may still supply the media host. For a record
    // with region "EU" and no media host, regionCode() yields "EU" and the host becomes the "EU"
    // row's.
    auto row = JVEndpointTable::row(JVEndpointTable::Environment::Release, context.regionCode());
    if (const auto& domain = context.signedInDomain) {
        applySession(config, *domain);
        if (!domain->mobileMediaMqttUrl.empty())
            config.mqDataHost = domain->mobileMediaMqttUrl;
        else if (row)
            config.mqDataHost = std::string(row->mediaMqttHost);
    } else if (row) {
        config.mbHost = std::string(row->mqttHost);
        config.gwHost = std::string(row->gatewayMqttHost);
        config.mqDataHost = std::string(row->mediaMqttHost);
    }
    return config;
}

#pragma once
// JVApiConfig: the API endpoints of this moment. Built anew on every request
// for it, so a sign-in, a region switch or an environment change takes
// effect on the next call without notice. JVEnvConfig::apiConfig() picks
// the environment's builder and hands it the moment's JVEndpointContext.
//
//   std::string base = JVEnvConfig::apiConfig().mbUrl;   // may end in "/api.json"
//
// Thread-safety: a plain value; the builders read only their context.

#include <string>

#include "sdk/base/env/JVEndpointContext.h"

struct JVApiConfig {
    // Gateway API URL; carried, not used for requests.
    std::string gwUrl;
    // Base URL of the mobile API; requests resolve their path against it.
    std::string mbUrl;
    std::string speechUrl;

    static JVApiConfig baseConfig() { return {}; }
    static JVApiConfig dailyConfig(const JVEndpointContext& context);
    static JVApiConfig prepareConfig(const JVEndpointContext& context);
    static JVApiConfig releaseConfig(const JVEndpointContext& context);

    bool operator==(const JVApiConfig&) const = default;
};

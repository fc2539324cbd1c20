#include "sdk/base/env/JVApiConfig.h"

#include "sdk/base/env/JVEndpointTable.h"

JVApiConfig JVApiConfig::dailyConfig(const JVEndpointContext& context)
{
    auto row = JVEndpointTable::row(JVEndpointTable::Environment::Daily, {});
    JVApiConfig config = baseConfig();
    config.speechUrl = std::string(row->speechUrl);
    if (const auto& domain = context.signedInDomain) {
        config.gwUrl = domain->gwApiUrl;
        config.mbUrl = domain->mobileApiUrl;
        config.speechUrl = domain->voxletHttpsUrl;
    } else {
        config.mbUrl = std::string(row->apiUrl);
    }
    return config;
}

JVApiConfig JVApiConfig::prepareConfig(const JVEndpointContext& context)
{
    JVApiConfig config = baseConfig();
    config.speechUrl = std::string(JVEndpointTable::row(JVEndpointTable::Environment::Prepare, "AY")->speechUrl);
    if (auto row = JVEndpointTable::row(JVEndpointTable::Environment::Prepare, context.regionCode())) {
        config.mbUrl = std::string(row->apiUrl);
        config.speechUrl = std::string(row->speechUrl);
    }
    if (const auto& domain = context.signedInDomain) {
        config.gwUrl = domain->gwApiUrl;
        config.mbUrl = domain->mobileApiUrl;
        if (!domain->voxletHttpsUrl.empty())
            config.speechUrl = domain->voxletHttpsUrl;
    }
    return config;
}

JVApiConfig JVApiConfig::releaseConfig(const JVEndpointContext& context)
{
    JVApiConfig config = baseConfig();
    const std::string& baseApiUrl = context.baseApiUrl;
    if (!baseApiUrl.empty()) {
        config.mbUrl = baseApiUrl;
    } else if (auto row = JVEndpointTable::row(JVEndpointTable::Environment::Release, context.regionCode())) {
        config.mbUrl = std::string(row->apiUrl);
        config.speechUrl = std::string(row->speechUrl);
    }
    if (const auto& domain = context.signedInDomain) {
        config.gwUrl = domain->gwApiUrl;
        config.mbUrl = domain->mobileApiUrl;
        if (!domain->voxletHttpsUrl.empty())
            config.speechUrl = domain->voxletHttpsUrl;
    }
    return config;
}

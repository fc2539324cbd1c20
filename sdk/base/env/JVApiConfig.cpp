#include "sdk/base/env/JVApiConfig.h"

#include "sdk/base/env/JVEndpointTable.h"
#include "sdk/base/env/JVEnvConfig.h"

JVApiConfig JVApiConfig::dailyConfig()
{
    auto row = JVEndpointTable::row(JVEndpointTable::Environment::Daily, {});
    JVApiConfig config = baseConfig();
    config.speechUrl = std::string(row->speechUrl);
    if (auto domain = JVEnvConfig::signedInDomain()) {
        config.gwUrl = domain->gwApiUrl;
        config.mbUrl = domain->mobileApiUrl;
        config.speechUrl = domain->voxletHttpsUrl;
    } else {
        config.mbUrl = std::string(row->apiUrl);
    }
    return config;
}

JVApiConfig JVApiConfig::prepareConfig()
{
    JVApiConfig config = baseConfig();
    config.speechUrl = std::string(JVEndpointTable::row(JVEndpointTable::Environment::Prepare, "AY")->speechUrl);
    if (auto row = JVEndpointTable::row(JVEndpointTable::Environment::Prepare, JVEnvConfig::regionCode())) {
        config.mbUrl = std::string(row->apiUrl);
        config.speechUrl = std::string(row->speechUrl);
    }
    if (auto domain = JVEnvConfig::signedInDomain()) {
        config.gwUrl = domain->gwApiUrl;
        config.mbUrl = domain->mobileApiUrl;
        if (!domain->voxletHttpsUrl.empty())
            config.speechUrl = domain->voxletHttpsUrl;
    }
    return config;
}

JVApiConfig JVApiConfig::releaseConfig()
{
    JVApiConfig config = baseConfig();
    std::string baseApiUrl = JVEnvConfig::sharedInstance()->baseApiUrl();
    if (!baseApiUrl.empty()) {
        config.mbUrl = baseApiUrl;
    } else if (auto row = JVEndpointTable::row(JVEndpointTable::Environment::Release, JVEnvConfig::regionCode())) {
        config.mbUrl = std::string(row->apiUrl);
        config.speechUrl = std::string(row->speechUrl);
    }
    if (auto domain = JVEnvConfig::signedInDomain()) {
        config.gwUrl = domain->gwApiUrl;
        config.mbUrl = domain->mobileApiUrl;
        if (!domain->voxletHttpsUrl.empty())
            config.speechUrl = domain->voxletHttpsUrl;
    }
    return config;
}

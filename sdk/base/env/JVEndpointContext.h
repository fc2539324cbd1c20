#pragma once
// JVEndpointContext: what the endpoint builders (JVApiConfig, JVMqttConfig)
// take from the moment they are asked: the region, asked only by the
// builders that need it; an explicit API base URL; and the signed-in
// account's endpoint record. JVEnvConfig makes one for every call, so the
// builders read no shared state of their own.
//
//   JVApiConfig::releaseConfig({ [] { return "EU"; }, "", std::nullopt });
//
// Thread-safety: a plain value.

#include <functional>
#include <optional>
#include <string>

#include "sdk/base/env/JVDomainModel.h"

struct JVEndpointContext {
    std::function<std::string()> regionCode;
    std::string baseApiUrl;
    std::optional<JVDomainModel> signedInDomain;
};

#pragma once
// JVEndpointContext: what the endpoint builders (JVApiConfig, JVMqttConfig)
// take from the moment they are asked: the region, asked only by the
// builders that need it; an explicit API base URL; the broker port of a
// cloud given at launch (0: the standard one); and the signed-in
// account's endpoint record. JVEnvConfig makes one for every call, so the
// builders read no shared state of their own.
//
//   JVApiConfig::releaseConfig({ [] { return "EU"; }, "", 0, std::nullopt });
//
// Thread-safety: a plain value.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sdk/base/env/JVDomainModel.h"

struct JVEndpointContext {
    std::function<std::string()> regionCode;
    std::string baseApiUrl;
    std::int32_t mqttPort { 0 };
    std::optional<JVDomainModel> signedInDomain;
};

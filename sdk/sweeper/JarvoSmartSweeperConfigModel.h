#pragma once
// JarvoSmartSweeperConfigModel: a robot cleaner's short-lived object-store
// credentials as the cloud hands them out ("jarvo.m.dev.storage.config.get").
// The key id, secret and token stay in memory: nothing logs or stores them.
//
//   auto config = JarvoSmartSweeperConfigModel::fromValue(result);   // nullopt: not a dictionary
//   config->expiresAt();   // seconds since 1970; 0 when the answer named none
//
// Thread-safety: a plain value.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

struct JarvoSmartSweeperConfigModel {
    std::string expiration;
    std::string region;
    std::string token;
    std::string sk;
    std::string provider;
    std::string endpoint;
    std::string ak;
    std::string bucket;
    Value pathConfig;

    static std::optional<JarvoSmartSweeperConfigModel> fromValue(const Value& value);
    // The credentials' end: "expiration" as seconds since 1970 (a number or
    // its digits) or as an ISO 8601 UTC time ("2026-12-28T01:00:00Z"); 0
    // when it is neither.
    double expiresAt() const;
    // The folder of the current map and route files ("common").
    std::string commonFolder() const { return pathConfig["common"].stringValue(); }
};

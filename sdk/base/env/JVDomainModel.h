#pragma once
// JVDomainModel: the endpoint record the cloud hands out with a session (the
// login reply's "domain" object). Once a user has signed in it wins over the
// built-in endpoint table (JVEnvConfig).
//
//   auto domain = JVDomainModel::fromValue(reply["domain"]);
//   if (domain) user->setDomain(*domain);
//
// Thread-safety: a plain value.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

struct JVDomainModel {
    std::string voxletHttpsUrl;
    std::string gwApiUrl;
    std::string gwMqttUrl;
    std::string mobileApiUrl;
    std::string mobileMqttUrl;
    std::string mobileMqttsUrl;
    std::string mobileMediaMqttUrl;
    // Carried, never used for requests.
    std::string pxApiUrl;
    std::string regionCode;

    // nullopt unless `value` is a dictionary; keys are the field names, and
    // a field that is missing or not a text or number reads as empty.
    static std::optional<JVDomainModel> fromValue(const Value& value);
    // Empty fields are left out.
    Value toValue() const;

    bool operator==(const JVDomainModel&) const = default;
};

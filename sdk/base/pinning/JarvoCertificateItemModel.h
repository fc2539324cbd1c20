#pragma once
// JarvoCertificateItemModel: one accepted server certificate of a pinned
// host: the SHA-256 of its DER bytes and its expiry.
//
// JSON form: {"sha256": "<64 hex digits>", "eTime": <seconds since 1970>}.
//
// Thread-safety: a plain value.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

struct JarvoCertificateItemModel {
    std::string sha256;
    double eTime { 0 };

    // nullopt unless `value` is a dictionary.
    static std::optional<JarvoCertificateItemModel> fromValue(const Value& value);
    Value toValue() const;

    bool operator==(const JarvoCertificateItemModel&) const = default;
};

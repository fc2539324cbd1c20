#pragma once
// JarvoCertificateModel: the pin list entry of one host: the certificates
// the app accepts for it.
//
// JSON form: {"domain": "<host>", "certs": [{"sha256", "eTime"}, ...]}.
//
//   auto entry = JarvoCertificateModel::fromValue(json);
//   bool pinned = std::ranges::contains(entry->sha256s(), digest);
//
// Thread-safety: a plain value.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/base/pinning/JarvoCertificateItemModel.h"

struct JarvoCertificateModel {
    // An entry counts as out of date this long before its first expiry.
    static constexpr double kRenewalWindow = 259200.0;

    std::string domain;
    std::vector<JarvoCertificateItemModel> certs;

    // The digests in lower case.
    std::vector<std::string> sha256s() const;
    // Some certificate expires within the renewal window of `now`
    // (seconds since 1970), or has expired.
    bool isOutOfDate(double now) const;

    // nullopt unless `value` is a dictionary; elements of "certs" that are
    // not dictionaries are skipped.
    static std::optional<JarvoCertificateModel> fromValue(const Value& value);
    Value toValue() const;

    bool operator==(const JarvoCertificateModel&) const = default;
};

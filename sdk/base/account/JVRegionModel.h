#pragma once
// JVRegionModel: one account region the user may choose, as the region list
// names it ("name", "server"), and whether it is the cloud's default for the
// country code asked about.
//
// Thread-safety: a value type.

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVRegionModel {
    std::string name;
    // The region code as the cloud names it; sent back as "server".
    std::string region;
    bool isDefault { false };

    static JVRegionModel fromValue(const Value& value);
    // The list answer ({"servers": [...], "defaultServer": "..."}) in the
    // order the login screens show: the (last) default first, the rest as
    // the cloud gave them; empty without "servers" or a default.
    static std::vector<JVRegionModel> listFromResult(const Value& result);

    bool operator==(const JVRegionModel&) const = default;
};

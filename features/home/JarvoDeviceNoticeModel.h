#pragma once
// One pending device warning as the cloud's warning list delivers it; the
// warning id comes in "id" and goes back when the user has seen it.
//
//   auto notice = JarvoDeviceNoticeModel::fromJSON(item);
//
// Thread-safety: a plain value.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JarvoDeviceNoticeModel {
    std::string devId;
    std::uint64_t warnLevel { 0 };
    // Milliseconds since 1970.
    double latestWarnTime { 0 };
    std::string productId;
    std::int64_t lastProdWarnId { 0 };
    Value dpId;

    bool operator==(const JarvoDeviceNoticeModel&) const = default;

    static JarvoDeviceNoticeModel fromJSON(const Value& json);
    // Elements that are not objects are skipped.
    static std::vector<JarvoDeviceNoticeModel> arrayFromJSON(const Value& array);
};

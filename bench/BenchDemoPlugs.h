// Grows a home of the local cloud with demo plugs, as the benchmarks of a
// big home do: device "<prefix><i>", named "Plug <i>", every other one on.
// Header-only.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/cloud/CloudStore.h"

namespace benchplugs {

// Plugs i = from .. to - 1; their ids, or nothing when one could not be stored.
inline std::optional<std::vector<std::string>> putDemoPlugs(CloudStore& store, std::int64_t homeId, int from, int to,
    const std::string& prefix)
{
    std::vector<std::string> ids;
    for (int i = from; i < to; ++i) {
        CloudDevice plug;
        plug.devId = prefix + std::to_string(i);
        plug.homeId = homeId;
        plug.name = "Plug " + std::to_string(i);
        plug.productId = "demo.plug";
        plug.localKey = "0123456789abcdef";
        plug.dps = Value::dict({ { "1", i % 2 == 0 } });
        if (!store.putDevice(plug))
            return std::nullopt;
        ids.push_back(plug.devId);
    }
    return ids;
}

} // namespace benchplugs

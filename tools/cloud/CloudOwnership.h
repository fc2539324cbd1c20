#pragma once
// Whether a device belongs to a signed-in account: it lies in one of the
// homes the account owns. The device kit's calls (timers, feedback,
// firmware) refuse a device of another account.
//
//   if (!CloudOwnership::ownsDevice(call, devId)) return CloudOwnership::refused();
//
// Thread-safety: reads the store (its own lock).

#include <optional>
#include <string>
#include <vector>

#include "tools/cloud/CloudApi.h"

class CloudOwnership {
public:
    static std::optional<CloudDevice> ownedDevice(CloudCallContext& call, const std::string& devId);
    static bool ownsDevice(CloudCallContext& call, const std::string& devId);
    // Every device of the account's homes.
    static std::vector<CloudDevice> devicesOf(CloudCallContext& call);
    static CloudReply refused();
};

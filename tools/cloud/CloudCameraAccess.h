#pragma once
// Who may ask about a camera: members of its home who see it (a custom
// member in its granted rooms only). The refusal the camera calls answer
// otherwise ("devId" missing: PARAM_ERROR; not a member, or no
// such device: DEVICE_NOT_EXIST, so a stranger cannot tell the two apart).
//
//   if (auto refused = cloudCameraRefusal(call, homes, devId)) return *refused;

#include <optional>
#include <string>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudStore.h"

inline std::optional<CloudReply> cloudCameraRefusal(CloudCallContext& call, CloudHomeStore& homes, const std::string& devId)
{
    if (devId.empty())
        return cloudParamError("\"devId\" names the camera");
    if (!homes.memberDevice(devId, cloudUidOf(call)))
        return CloudReply::error("DEVICE_NOT_EXIST", "no such camera in the account's homes");
    return std::nullopt;
}

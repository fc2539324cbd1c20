#include "tools/cloud/CloudOwnership.h"

#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

std::optional<CloudDevice> CloudOwnership::ownedDevice(CloudCallContext& call, const std::string& devId)
{
    if (!call.session || devId.empty())
        return std::nullopt;
    auto device = call.cloud.store().device(devId);
    if (!device)
        return std::nullopt;
    auto home = call.cloud.store().home(device->homeId);
    if (!home || home->ownerUid != call.session->uid)
        return std::nullopt;
    return device;
}

bool CloudOwnership::ownsDevice(CloudCallContext& call, const std::string& devId)
{
    return ownedDevice(call, devId).has_value();
}

std::vector<CloudDevice> CloudOwnership::devicesOf(CloudCallContext& call)
{
    std::vector<CloudDevice> out;
    if (!call.session)
        return out;
    for (const auto& home : call.cloud.store().homes(call.session->uid))
        for (auto& device : call.cloud.store().devices(home.homeId))
            out.push_back(std::move(device));
    return out;
}

CloudReply CloudOwnership::refused()
{
    return CloudReply::error("PERMISSION_DENIED", "the device is not one of the account's");
}

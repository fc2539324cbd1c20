/*
 * Gathers what the home cache knows of a device and its gateway, then decides from those plain
 * facts whether the timer list is veiled. factsOf does the lookups; the two rules only read their
 * arguments, so they can be tried with made-up facts.
 */
#include "features/timer/category/JXTimerMaskRule.h"

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

JXTimerMaskFacts JXTimerMaskRule::factsOf(const std::string& devId)
{
    JXTimerMaskFacts facts;
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    if (!model)
        return facts;
    facts.cached = true;
    facts.deviceType = model->deviceType();
    facts.cloudOnline = model->isCloudOnline();
    facts.online = model->isOnline();
    auto parent = JarvoSmartDevice::deviceWithDeviceId(model->parentId());
    auto parentModel = parent ? parent->deviceModel() : nullptr;
    // A device without a cached parent keeps both parent flags false, which a SIG mesh device
    // needs to be true to stay unveiled.
    facts.parentCached = parentModel != nullptr;
    facts.parentOnline = parentModel && parentModel->isOnline();
    return facts;
}

bool JXTimerMaskRule::deviceNeedsMask(std::uint64_t deviceType, const JXTimerMaskFacts& device)
{
    // The 0 passed as group type matches no group kind, so the device type alone decides.
    if (isProprietaryMesh(deviceType, 0) && !device.cloudOnline)
        return true;
    if (isSigMesh(deviceType, 0) && (!device.parentCached || !device.online || !device.parentOnline))
        return true;
    return false;
}

bool JXTimerMaskRule::groupNeedsMask(std::uint64_t groupType, const std::optional<std::vector<JXTimerMaskFacts>>& members)
{
    bool proprietary = isProprietaryMesh(0, groupType), sig = isSigMesh(0, groupType);
    if (!proprietary && !sig)
        return false;
    // Comes after the kind test, so a failed list veils mesh groups only.
    if (!members)
        return true;
    // One cached member without cloud is enough to veil; uncached members are skipped, and an
    // empty list does not veil.
    if (proprietary)
        for (const auto& member : *members)
            if (member.cached && !member.cloudOnline)
                return true;
    // Here one fully reachable member lifts the veil, so an empty list, or one with no cached
    // member, veils.
    if (sig) {
        for (const auto& member : *members)
            if (member.cached && member.online && member.parentCached && member.parentOnline)
                return false;
        return true;
    }
    return false;
}

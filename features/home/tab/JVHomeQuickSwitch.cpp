/*
 * Turns one switch tap into one published value: it finds the switch point, negates the value held
 * by the model and sends it through the live object looked up by id. The early exits post their
 * error to the main queue, so on the main thread they complete after switchDevice has returned.
 */
#include "features/home/tab/JVHomeQuickSwitch.h"

#include "features/home/JVJXHomeDataMappingService.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"

void JVHomeQuickSwitch::switchDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group, Completion completion)
{
    auto done = [completion](std::optional<NSError> error) {
        if (completion)
            completion(error);
    };
    // A group needs `device` too, because the switch point is looked up there; a null device ends
    // in the no-switch error even when `group` is set.
    std::int64_t dp = device ? JVJXHomeDataMappingService::switchDp(*device) : 0;
    if (dp <= 0) {
        DispatchQueue::main()->async([done] { done(NSError(kErrorDomain, 0, "the device has no switch")); });
        return;
    }
    std::string key = std::to_string(dp);
    // For switch point 1 with a held value of true, {"1": false} is published.
    Value current = group ? group->dps()[key] : device->dps()[key];
    Value dps = Value::dict({ { key, !jvsdk_toBool(current) } });
    auto success = [done] { done(std::nullopt); };
    auto failure = [done](const NSError& error) { done(error); };
    if (group) {
        auto live = JarvoSmartGroup::groupWithGroupId(group->groupId());
        if (!live) {
            DispatchQueue::main()->async([done] { done(NSError(kErrorDomain, 1520, "the group is gone")); });
            return;
        }
        live->publishDps(dps, success, failure);
        return;
    }
    auto live = JarvoSmartDevice::deviceWithDeviceId(device->devId());
    if (!live) {
        DispatchQueue::main()->async([done] { done(NSError(kErrorDomain, 1520, "the device is gone")); });
        return;
    }
    live->publishDps(dps, success, failure);
}

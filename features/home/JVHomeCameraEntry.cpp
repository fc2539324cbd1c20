/*
 * Decides whether the camera entry shows from two kept settings and the home's devices.
 * fetchSettings() writes the settings and shows() reads them; they meet only in the key-value
 * store, so shows() answers at once from what was last kept.
 */
#include "features/home/JVHomeCameraEntry.h"

#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/api/JarvoSmartRequest.h"

bool JVHomeCameraEntry::isDevice_meetThreshold(const Devices& devices, std::optional<std::int64_t> threshold)
{
    if (!threshold)
        return false;
    std::int64_t cameras = 0;
    for (const auto& device : devices) {
        if (device && device->category() == "sp")
            ++cameras;
        // Tested after each device, so with a threshold of 2 the scan stops at the second camera.
        // Null devices add nothing to the count.
        if (cameras == *threshold)
            return true;
    }
    return false;
}

bool JVHomeCameraEntry::shows(const Devices& devices)
{
    Value on = JVSLKVOperator::boolValueForKey(kSwitchKey);
    Value threshold = JVSLKVOperator::intValueForKey(kThresholdKey);
    // The nil tests tell a setting that was never kept from one kept as false or 0.
    if (on.isNil() || threshold.isNil() || !on.boolValue())
        return false;
    return isDevice_meetThreshold(devices, threshold.intValue());
}

void JVHomeCameraEntry::fetchSettings(std::function<void()> changed)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    // Both blocks capture the request, which keeps it alive until the answer arrives.
    request->requestWithApiName(kConfigApi, Value::dict(), "1.0",
        [request, changed](const Value& config) {
            bool kept = false;
            if (config.isDictionary() && (config["ipcSwitch"].isBool() || config["ipcSwitch"].isInteger())) {
                JVSLKVOperator::setNumberValue(Value(config["ipcSwitch"].boolValue()), kSwitchKey);
                kept = true;
            }
            if (config.isDictionary() && config["ipcThreshold"].isInteger()) {
                JVSLKVOperator::setNumberValue(config["ipcThreshold"], kThresholdKey);
                kept = true;
            }
            if (kept && changed)
                DispatchQueue::main()->async(changed);
        },
        [request](const NSError&) {});
}

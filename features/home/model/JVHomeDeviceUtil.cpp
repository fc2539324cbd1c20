/*
 * Filters a device list in its given order, dropping null entries and the devices whose parent
 * does not let them show.
 */
#include "features/home/model/JVHomeDeviceUtil.h"

#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {

constexpr std::int64_t kShowUnderParentBit = 25;

bool parentAllows(const JarvoSmartDeviceModel& device)
{
    auto parent = JarvoSmartDevice::deviceWithDeviceId(device.parentId());
    auto model = parent ? parent->deviceModel() : nullptr;
    return model && model->attributeIsSupport(kShowUnderParentBit);
}

} // namespace

JVHomeDeviceUtil::Devices JVHomeDeviceUtil::homeDeviceListFilterWithOriginalDeviceList(const Devices& devices)
{
    Devices shown;
    for (const auto& device : devices) {
        if (!device)
            continue;
        // A camera with no parent id is shown without a check, while a device of type 8 is checked
        // whatever its parent id.
        bool dependsOnParent = (device->category() == "sp" && !device->parentId().empty()) || device->deviceType() == 8;
        if (!dependsOnParent || parentAllows(*device))
            shown.push_back(device);
    }
    return shown;
}

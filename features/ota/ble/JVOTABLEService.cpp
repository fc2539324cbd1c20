#include "features/ota/ble/JVOTABLEService.h"

#include "features/ota/ble/JVOTABLEController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

[[maybe_unused]] const bool kBLEServiceRegistered = [] {
    JVOTAGeneralService::load();
    JVRegisterOTA({ "JVOTABLEService", &JVOTABLEService::supportDeviceModel,
        [] { return std::make_shared<JVOTABLEService>(); } });
    return true;
}();

} // namespace

bool JVOTABLEService::supportDeviceModel(const JarvoSmartDeviceModel& model)
{
    if (model.capabilityIsSupport(0) && model.capabilityIsSupport(10))
        return false;
    auto kind = model.deviceType();
    return kind == 1 || kind == 6 || kind == 12;
}

bool JVOTABLEService::deviceIsSupportOTA(const std::shared_ptr<JarvoSmartDevice>& device, bool isManual)
{
    auto model = device ? device->deviceModel() : nullptr;
    if (model && (model->isOnline() || model->isMeshBleOnline()))
        return true;
    if (isManual)
        JXProgressUtils::showError(jv_localized("bluemesh_device_disconnect_tip"));
    return false;
}

std::shared_ptr<JVOTAGeneralController> JVOTABLEService::OTAControllerWithUpgradeModels(
    const std::vector<JarvoSmartFirmwareUpgradeModel>& models, bool isUpgradeForce, bool isUpgradingControl,
    const std::shared_ptr<JarvoSmartDevice>& device)
{
    auto screen = std::make_shared<JVOTABLEController>();
    screen->setUpgradeModels(models);
    screen->setIsUpgradeForce(isUpgradeForce);
    screen->setIsUpgradingControl(isUpgradingControl);
    screen->setDevice(device);
    return screen;
}

// JarvoSmartDevice's firmware operations: which family of firmware calls a
// device takes, decided from its record at each call.
#include "sdk/device/Objects/JarvoSmartDevice.h"

#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/device/Firmware/JVFirmwareService.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

NSError firmwareRecordGone()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorNotExists, "the device is no longer in the home cache");
}

// Kind 0 devices whose Wi-Fi module names no "cadv" version (or that have
// no Wi-Fi module) still speak the older calls.
bool usesOlderFirmwareCalls(const JarvoSmartDeviceModel& record)
{
    auto modules = record.moduleMap();
    return (!modules.wifi || modules.wifi->cadv.empty()) && record.deviceType() == 0;
}

} // namespace

std::shared_ptr<JVFirmwareService> JarvoSmartDevice::firmwareService()
{
    if (!m_firmwareService)
        m_firmwareService = std::make_shared<JVFirmwareService>();
    return m_firmwareService;
}

void JarvoSmartDevice::getFirmwareUpgradeInfo(
    std::function<void(const std::vector<JarvoSmartFirmwareUpgradeModel>&)> success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::vector<JarvoSmartFirmwareUpgradeModel>&>(success, failure);
    auto record = deviceModel();
    if (!record)
        return failed(firmwareRecordGone());
    if (usesOlderFirmwareCalls(*record)) {
        firmwareService()->checkFirmwareUpgradeInfo(*record,
            [done](const JVFirmwareService::Info& device, const JVFirmwareService::Info& gateway) {
                std::vector<JarvoSmartFirmwareUpgradeModel> present;
                for (const auto* info : { &device, &gateway })
                    if (*info)
                        present.push_back(**info);
                done(present);
            },
            failed);
        return;
    }
    firmwareService()->checkNewFirmwareUpgradeInfo(m_devId, done, failed);
}

void JarvoSmartDevice::upgradeFirmware(std::int64_t type, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = deviceModel();
    if (!record)
        return failed(firmwareRecordGone());
    if (usesOlderFirmwareCalls(*record))
        firmwareService()->firmwareUpgradeConfirm(*record, type, done, failed);
    else
        firmwareService()->newFirmwareUpgradeConfirm(m_devId, type, done, failed);
}

void JarvoSmartDevice::cancelFirmwareRequest()
{
    if (!m_firmwareService)
        return;
    m_firmwareService->cancel();
    m_firmwareService.reset();
}

void JarvoSmartDevice::updateDeviceVersion(const std::string& version, std::int64_t type, SuccessBlock success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    firmwareService()->updateDeviceVersion(version, type, m_devId, done, failed);
}

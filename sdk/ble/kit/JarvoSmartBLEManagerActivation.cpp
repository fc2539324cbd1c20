// JarvoSmartBLEManager's activation and upgrade entries, over the
// activation service and the family services.

#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLEBaseService.h"
#include "sdk/ble/kit/JVBLEBaseUpgrade.h"
#include "sdk/ble/kit/JVBLEPlusUpgrade.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/ble/kit/JarvoSmartBLEManager.h"
#include "sdk/device/Service/JVOnceOnMain.h"

void JarvoSmartBLEManager::activeBLE(const JVBLEAdvModel& adv, std::int64_t homeId,
    std::function<void(const std::shared_ptr<JarvoSmartDeviceModel>&)> success, std::function<void(const NSError&)> failure)
{
    if (!isBLEReady())
        return JVOnceOnMain::fail(failure, jvsdk_BLEErrorWithErrorCode(JVBLEActiveError::BluetoothOff,
                                               JVBLEActiveError::message(JVBLEActiveError::BluetoothOff)));
    if (adv.bleType != 2 && adv.bleType != 3 && adv.bleType != 5)
        return JVOnceOnMain::fail(failure, jvsdk_BLEErrorWithErrorCode(1501, "this family is not activated here"));
    std::shared_ptr<JVBLEActiveService> active;
    {
        std::lock_guard guard(m_lock);
        if (!m_active)
            m_active = std::make_shared<JVBLEActiveService>();
        active = m_active;
    }
    active->activeBLE(adv, homeId, std::move(success), std::move(failure));
}

void JarvoSmartBLEManager::stopActiveBLE()
{
    std::shared_ptr<JVBLEActiveService> active;
    {
        std::lock_guard guard(m_lock);
        active = m_active;
    }
    if (active)
        active->onActiveCancel();
}

void JarvoSmartBLEManager::queryDeviceName(const std::string& uuid, const std::string& productKey,
    std::function<void(const std::string&)> success, std::function<void(const NSError&)> failure)
{
    JVBLEActiveService::keyFetcher()->queryDeviceNameWithUUID(uuid, productKey,
        [success](const Value& answer) {
            if (success)
                success(answer["devName"].stringValue());
        },
        std::move(failure));
}

void JarvoSmartBLEManager::sendOTAPack(const std::string& uuid, const std::string& pid, const Bytes& otaData,
    unsigned otaType, const std::string& otaVersion, std::function<void()> success,
    std::function<void(const NSError&)> failure)
{
    int family = JVBLEStatusService::sharedInstance()->fetchBLEDeviceTypeWithUUID(uuid);
    if (family == 5)
        return JVBLESecurityService::sharedInstance()->sendOTAPack(uuid, pid, otaData, otaType, otaVersion,
            std::move(success), std::move(failure));
    if (family == 3)
        return JVBLEPlusUpgrade::sendOTAPack(uuid, pid, otaData, std::move(success), std::move(failure));
    if (family == 2)
        return JVBLEBaseUpgrade::sendOTAPack(uuid, pid, otaData, std::move(success), std::move(failure));
    JVOnceOnMain::fail(failure, jvsdk_BLEErrorWithErrorCode(1501,
        family == 1 ? "the device is not connected" : "this device's upgrade road is not built yet"));
}

#include "sdk/ble/kit/JVBLEStatusService.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/ble/kit/JVBLENotifications.h"
#include "sdk/ble/kit/JVSmartBLEAPMService.h"
#include "sdk/ble/kit/JVBLEBaseService.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVHomeCacheService.h"

std::shared_ptr<JVBLEStatusService> JVBLEStatusService::sharedInstance()
{
    static auto& shared = *new auto(std::make_shared<JVBLEStatusService>());
    static bool observing = [] {
        // A device's word on how its upgrade ended: 2 taken, 3 not. Only a
        // running upgrade takes it; a stray verdict starts nothing.
        auto verdict = [](const NSNotification& n) {
            const Value& info = n.userInfo;
            std::string uuid = info["uuid"].stringValue();
            auto status = shared;
            if (!uuid.empty() && status->getOTAStatus(uuid) == 1)
                status->addOtaStatusDevice(info["status"].boolValue() ? 2 : 3, uuid);
        };
        for (const char* name : { kNotificationBLSecretEDeviceOTAStatus, kNotificationBLEDeviceOTAStatus })
            NSNotificationCenter::defaultCenter().addObserver(shared, name, verdict);
        return true;
    }();
    (void)observing;
    return shared;
}

void JVBLEStatusService::addUnactivedDevice(std::shared_ptr<JVBLEPeripheral> peripheral, const JVBLEAdvModel& adv,
    const std::string& key)
{
    if (!peripheral || key.empty())
        return;
    std::lock_guard guard(m_lock);
    m_unactive[key] = { std::move(peripheral), adv };
}

std::shared_ptr<JVBLEPeripheral> JVBLEStatusService::getUnactivedDeviceWithKey(const std::string& key) const
{
    std::lock_guard guard(m_lock);
    auto it = m_unactive.find(key);
    return it == m_unactive.end() ? nullptr : it->second.peripheral;
}

void JVBLEStatusService::removeUnactivedDeviceWithKey(const std::string& key)
{
    std::lock_guard guard(m_lock);
    m_unactive.erase(key);
}

void JVBLEStatusService::removeAllUnactivedDevices()
{
    std::lock_guard guard(m_lock);
    m_unactive.clear();
}

std::vector<JVBLEAdvModel> JVBLEStatusService::getUnActivedListInfo() const
{
    std::lock_guard guard(m_lock);
    std::vector<JVBLEAdvModel> out;
    for (const auto& [key, u] : m_unactive)
        out.push_back(u.adv);
    return out;
}

void JVBLEStatusService::addUnstableDevice(std::shared_ptr<JVBLEWriteNotifyService> service, const std::string& key)
{
    if (!service || key.empty())
        return;
    std::lock_guard guard(m_lock);
    m_unstable[key] = std::move(service);
}

std::shared_ptr<JVBLEWriteNotifyService> JVBLEStatusService::getUnstableDeviceWithKey(const std::string& key) const
{
    std::lock_guard guard(m_lock);
    auto it = m_unstable.find(key);
    return it == m_unstable.end() ? nullptr : it->second;
}

void JVBLEStatusService::removeUnstableDeviceWithKey(const std::string& key)
{
    std::lock_guard guard(m_lock);
    m_unstable.erase(key);
}

void JVBLEStatusService::addActivedDevice(std::shared_ptr<JVBLEWriteNotifyService> service, const std::string& key)
{
    if (!service || key.empty())
        return;
    std::lock_guard guard(m_lock);
    m_active[key] = std::move(service);
}

std::shared_ptr<JVBLEWriteNotifyService> JVBLEStatusService::getActivedDeviceWithKey(const std::string& key) const
{
    std::lock_guard guard(m_lock);
    auto it = m_active.find(key);
    return it == m_active.end() ? nullptr : it->second;
}

void JVBLEStatusService::removeActivedDeviceWithKey(const std::string& key)
{
    std::lock_guard guard(m_lock);
    m_active.erase(key);
}

std::vector<std::string> JVBLEStatusService::activedKeys() const
{
    std::lock_guard guard(m_lock);
    std::vector<std::string> keys;
    for (const auto& [k, v] : m_active)
        keys.push_back(k);
    return keys;
}

void JVBLEStatusService::addReconnectDevice(std::shared_ptr<JVBLEPeripheral> peripheral, const std::string& key)
{
    if (!peripheral || key.empty())
        return;
    std::lock_guard guard(m_lock);
    m_reconnect[key] = std::move(peripheral);
}

std::shared_ptr<JVBLEPeripheral> JVBLEStatusService::getReconnectDeviceWithKey(const std::string& key) const
{
    std::lock_guard guard(m_lock);
    auto it = m_reconnect.find(key);
    return it == m_reconnect.end() ? nullptr : it->second;
}

void JVBLEStatusService::removeReconnectDeviceWithKey(const std::string& key)
{
    std::lock_guard guard(m_lock);
    m_reconnect.erase(key);
}

std::shared_ptr<JVBLEWriteNotifyService> JVBLEStatusService::getWriteNotifyService(const std::string& uuid) const
{
    if (auto s = getUnstableDeviceWithKey(uuid))
        return s;
    return getActivedDeviceWithKey(uuid);
}

std::shared_ptr<JVBLEWriteNotifyService> JVBLEStatusService::getWriteNotifyServiceByDevId(const std::string& devId) const
{
    if (devId.empty())
        return nullptr;
    std::lock_guard guard(m_lock);
    for (const auto* list : { &m_active, &m_unstable })
        for (const auto& [k, s] : *list)
            if (s->devId() == devId)
                return s;
    return nullptr;
}

int JVBLEStatusService::fetchBLEDeviceTypeWithUUID(const std::string& uuid) const
{
    auto s = getWriteNotifyService(uuid);
    return s ? s->type() : 1;
}

void JVBLEStatusService::addOtaStatusDevice(int status, const std::string& key)
{
    if (key.empty())
        return;
    std::lock_guard guard(m_lock);
    m_ota[key] = status;
}

int JVBLEStatusService::getOTAStatus(const std::string& key) const
{
    std::lock_guard guard(m_lock);
    auto it = m_ota.find(key);
    return it == m_ota.end() ? 0 : it->second;
}

void JVBLEStatusService::removeOtaStatusDeviceWithKey(const std::string& key)
{
    std::lock_guard guard(m_lock);
    m_ota.erase(key);
}

void JVBLEStatusService::removeDevice(const std::string& uuid)
{
    if (auto active = getActivedDeviceWithKey(uuid)) {
        JVBLEBaseService::sharedInstance()->disconnectDevice(uuid);
        removeActivedDeviceWithKey(uuid);
        if (!active->devId().empty()) {
            JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId(active->devId(), false);
            JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(active->devId(), 3, "", Value(), Value());
        }
        if (getOTAStatus(uuid) == 1)
            addOtaStatusDevice(3, uuid);
    }
    removeUnactivedDeviceWithKey(uuid);
    removeUnstableDeviceWithKey(uuid);
}

void JVBLEStatusService::removeBLEServiceThatDeviceModelHasRemoved()
{
    for (const auto& uuid : activedKeys()) {
        auto service = getActivedDeviceWithKey(uuid);
        if (service && !JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(service->devId()))
            removeDevice(uuid);
    }
}

void JVBLEStatusService::clear()
{
    std::lock_guard guard(m_lock);
    m_unactive.clear();
    m_unstable.clear();
    m_active.clear();
    m_reconnect.clear();
    m_ota.clear();
}

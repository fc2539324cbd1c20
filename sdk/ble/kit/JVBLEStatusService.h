#pragma once
// JVBLEStatusService: the registry of Bluetooth LE device state, keyed by
// device uuid: advertising unpaired devices (peripheral and advertisement),
// connected unpaired devices and paired devices (their write/notify
// services), peripherals to reconnect and upgrade status. Adding nothing
// stores nothing.
//
//   auto s = JVBLEStatusService::sharedInstance();
//   s->addActivedDevice(wns, uuid);
//   if (auto wns = s->getWriteNotifyService(uuid)) ...
//
// Thread-safety: every call is safe from any thread (one lock; no callback
// runs under it).

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/ble/agent/JVBLEPeripheral.h"
#include "sdk/ble/codec/JVBLEAdvModel.h"
#include "sdk/ble/transport/JVBLEWriteNotifyService.h"

class JVBLEStatusService {
public:
    static std::shared_ptr<JVBLEStatusService> sharedInstance();

    void addUnactivedDevice(std::shared_ptr<JVBLEPeripheral> peripheral, const JVBLEAdvModel& adv, const std::string& key);
    std::shared_ptr<JVBLEPeripheral> getUnactivedDeviceWithKey(const std::string& key) const;
    void removeUnactivedDeviceWithKey(const std::string& key);
    void removeAllUnactivedDevices();
    // Sorted by uuid, so the list reads the same on every change.
    std::vector<JVBLEAdvModel> getUnActivedListInfo() const;

    void addUnstableDevice(std::shared_ptr<JVBLEWriteNotifyService> service, const std::string& key);
    std::shared_ptr<JVBLEWriteNotifyService> getUnstableDeviceWithKey(const std::string& key) const;
    void removeUnstableDeviceWithKey(const std::string& key);

    void addActivedDevice(std::shared_ptr<JVBLEWriteNotifyService> service, const std::string& key);
    std::shared_ptr<JVBLEWriteNotifyService> getActivedDeviceWithKey(const std::string& key) const;
    void removeActivedDeviceWithKey(const std::string& key);
    std::vector<std::string> activedKeys() const;

    void addReconnectDevice(std::shared_ptr<JVBLEPeripheral> peripheral, const std::string& key);
    std::shared_ptr<JVBLEPeripheral> getReconnectDeviceWithKey(const std::string& key) const;
    void removeReconnectDeviceWithKey(const std::string& key);

    // Unstable first, then active.
    std::shared_ptr<JVBLEWriteNotifyService> getWriteNotifyService(const std::string& uuid) const;
    std::shared_ptr<JVBLEWriteNotifyService> getWriteNotifyServiceByDevId(const std::string& devId) const;
    // 2 base for every service this kit makes; 1 when there is none.
    int fetchBLEDeviceTypeWithUUID(const std::string& uuid) const;

    void addOtaStatusDevice(int status, const std::string& key);
    int getOTAStatus(const std::string& key) const;
    bool isOTA(const std::string& key) const { return getOTAStatus(key) == 1; }
    void removeOtaStatusDeviceWithKey(const std::string& key);

    // Forgets a device: a paired one is disconnected through the base
    // service, leaves the active list, reads unreachable, and an upgrade
    // under way (status 1) ends (status 3); in any case it leaves the
    // unpaired and connected-unpaired lists.
    void removeDevice(const std::string& uuid);
    // Drops the active services whose device records the home cache no
    // longer holds.
    void removeBLEServiceThatDeviceModelHasRemoved();

    // Empties every list (sign-out, tests).
    void clear();

private:
    struct Unactive {
        std::shared_ptr<JVBLEPeripheral> peripheral;
        JVBLEAdvModel adv;
    };
    mutable std::mutex m_lock;
    std::map<std::string, Unactive> m_unactive;
    std::map<std::string, std::shared_ptr<JVBLEWriteNotifyService>> m_unstable;
    std::map<std::string, std::shared_ptr<JVBLEWriteNotifyService>> m_active;
    std::map<std::string, std::shared_ptr<JVBLEPeripheral>> m_reconnect;
    std::map<std::string, int> m_ota;
};

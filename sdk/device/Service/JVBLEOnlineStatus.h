#pragma once
// JVBLEOnlineStatus: whether each Bluetooth LE device is reachable over
// Bluetooth now. The Bluetooth kits write it as they connect and lose
// devices; a device model of kind 1 asks it first.
//
//   JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId(devId, true);
//
// A change of state posts kNotificationGatewayInfoUpdate; an unchanged
// state posts nothing. The table belongs to the signed-in account and is
// emptied at logout (clear()).
//
// Thread-safety: every call is safe from any thread.

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class JVBLEOnlineStatus {
public:
    static std::shared_ptr<JVBLEOnlineStatus> sharedInstance();

    void updateBLEOnlineStatusWithDevId(const std::string& devId, bool status);
    // Unrecorded: true only for a virtual device (gwType "v").
    bool isOnline(const std::string& devId) const;
    // Online through the cloud rather than Bluetooth.
    bool isBLECloudOnline(const std::string& devId) const;
    void clear();
    std::size_t count() const;

private:
    mutable std::mutex m_lock;
    std::unordered_map<std::string, bool> m_bleList;
};

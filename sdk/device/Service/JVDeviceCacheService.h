#pragma once
// JVDeviceCacheService: writes reported state into the cached device and
// group records (data points, online states, names and icons) and posts
// the matching change notification after each change.
//
//   JVDeviceCacheService::sharedInstance()->updateDeviceDpsToLocal(devId, devId, dps, true);
//
// Reported data points pass the device's schema filter first; what the
// schema refuses never reaches the record or the notification.
//
// Thread-safety: any thread but the home cache's queue (it makes
// synchronous lookups). Notifications are queued on the main queue.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVDeviceCacheService {
public:
    static std::shared_ptr<JVDeviceCacheService> sharedInstance();

    // Answers whether the record was found and changed.
    bool updateDeviceDpsToLocal(const std::string& gwId, const std::string& devId, const Value& dps,
        bool notification);
    void updateSubDeviceOnlineInfo(const Value& report, std::int64_t homeId);
    void updateSubDeviceDpsList(const Value& reports, std::int64_t homeId);
    void filterDpsAndNotifyUpdateByDps(const Value& dps, JarvoSmartDeviceModel& device);
    void updateGroupDpsWithGroupId_dps(std::int64_t groupId, const Value& dps);
    void updateGroupDpsWithGroupId_dpsCode(std::int64_t groupId, const Value& dpCodes);
    void updateGatewayOnline(const std::string& devId, bool isOnline);
    void updateDeviceNameIconWithDevId(const std::string& devId, const std::string& name, const std::string& iconUrl);

    // A reported node id against a device's: hexadecimal against decimal for
    // a mesh node (kind 6), as text for the rest.
    static bool nodeIdMatches(const std::string& reported, const JarvoSmartDeviceModel& device);
};

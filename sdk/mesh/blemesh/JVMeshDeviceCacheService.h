#pragma once
// JVMeshDeviceCacheService: applies what mesh nodes report, for both
// meshes, to the cached device records and tells listeners. A report
// names its node by mesh address: a SIG node (kind 12) by its unicast
// address (nodeId in hex), a proprietary node (kind 6) by its number × 256.
//
//   cache->updateMeshDeviceDpsByDeviceAddress(0x0500, Value::dict({{"1", true}}), homeId, 6);
//   cache->updateMeshSubDeviceOffline(homeId, 6);   // the link went down
//
// A proprietary report changes only points the record already has; a SIG
// report is kept whole only when every point is in the schema. A changed
// record posts kNotificationMeshDeviceDpsChange {"devId","gwId","dps"};
// a changed reachability posts kNotificationGatewayInfoUpdate {"gwId"}.
// Both are posted on the main queue.
//
// Thread-safety: every call is safe from any thread; records carry their
// own locks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVMeshDeviceCacheService {
public:
    static std::shared_ptr<JVMeshDeviceCacheService> sharedInstance();

    void updateMeshDeviceDpsByDeviceAddress(std::uint32_t address, const Value& dps, std::int64_t homeId,
        std::uint64_t deviceType);
    void updateMeshDeviceDpsByDeviceAddress(std::uint32_t address, const Value& dps, std::int64_t homeId,
        bool isOnline, std::uint64_t deviceType);
    void updateMeshSubDeviceOffline(std::int64_t homeId, std::uint64_t deviceType, bool isOnline = false);
    void updateMeshSubDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device, bool isMeshOnline);
    // The changed points, after they were written; nil when nothing changed.
    Value filterDpsAndNotifyUpdateByDps(const Value& dps, const std::shared_ptr<JarvoSmartDeviceModel>& device);
    void gatewayInfoUpdate(const std::string& devId);

    // Keeps the points the schema knows; an error (1507) when any was
    // dropped or none came.
    static Value filter(const Value& dps, const std::string& devId,
        const std::vector<JarvoSmartSchemaModel>& schemaArray, std::optional<NSError>* error);
    static const JarvoSmartSchemaModel* getSchemaModel(const std::string& dpId,
        const std::vector<JarvoSmartSchemaModel>& schemaArray);
    // The mesh address a cached record answers to.
    static std::uint32_t addressOf(const JarvoSmartDeviceModel& device);
    // The first device of the home of that kind at that address.
    static std::shared_ptr<JarvoSmartDeviceModel> deviceAtAddress(std::int64_t homeId, std::uint32_t address,
        std::uint64_t deviceType);
};

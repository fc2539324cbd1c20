/*
 * Turns a report that names a mesh address into a change of the cached device record and a
 * notification. The address calls look the device up in the home's cached list, then pass it to
 * filterDpsAndNotifyUpdateByDps() for values and to updateMeshSubDevice() for reachability. Values
 * and reachability are written to the record first and announced after, so a listener that reads
 * the record finds the new state. The service has no fields of its own; its state lives in the
 * cached records.
 */
#include "sdk/mesh/blemesh/JVMeshDeviceCacheService.h"

#include <cstdlib>

#include "foundation/log/JVLogger.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/ble/kit/JVSmartBLEAPMService.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVReportedDps.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"

std::shared_ptr<JVMeshDeviceCacheService> JVMeshDeviceCacheService::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVMeshDeviceCacheService>());
    return instance;
}

// The two kinds store nodeId differently. Kind 12 holds the address itself as hex text, so "0005"
// gives 5; other kinds go through the node number, and node 5 answers at 0x0500.
std::uint32_t JVMeshDeviceCacheService::addressOf(const JarvoSmartDeviceModel& device)
{
    if (device.deviceType() == 12)
        return std::uint32_t(std::strtoul(device.nodeId().c_str(), nullptr, 16));
    return JVBLEMeshNodeId::address(JVBLEMeshNodeId::fromRecord(device.nodeId()));
}

std::shared_ptr<JarvoSmartDeviceModel> JVMeshDeviceCacheService::deviceAtAddress(std::int64_t homeId,
    std::uint32_t address, std::uint64_t deviceType)
{
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId))
        if (device->deviceType() == deviceType && !device->nodeId().empty() && addressOf(*device) == address)
            return device;
    return nullptr;
}

void JVMeshDeviceCacheService::updateMeshDeviceDpsByDeviceAddress(std::uint32_t address, const Value& dps,
    std::int64_t homeId, std::uint64_t deviceType)
{
    if (auto device = deviceAtAddress(homeId, address, deviceType))
        filterDpsAndNotifyUpdateByDps(dps, device);
}

void JVMeshDeviceCacheService::updateMeshDeviceDpsByDeviceAddress(std::uint32_t address, const Value& dps,
    std::int64_t homeId, bool isOnline, std::uint64_t deviceType)
{
    if (auto device = deviceAtAddress(homeId, address, deviceType)) {
        // The values go in before the reachability, so a listener to the gateway notice already
        // finds the reported points in the record.
        filterDpsAndNotifyUpdateByDps(dps, device);
        updateMeshSubDevice(device, isOnline);
    }
}

void JVMeshDeviceCacheService::updateMeshSubDeviceOffline(std::int64_t homeId, std::uint64_t deviceType,
    bool isOnline)
{
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId))
        if (device->deviceType() == deviceType && !device->nodeId().empty())
            updateMeshSubDevice(device, isOnline);
}

void JVMeshDeviceCacheService::updateMeshSubDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    bool isMeshOnline)
{
    if (!device || (device->deviceType() != 12 && device->deviceType() != 6))
        return;
    // An unchanged state ends here, so repeated reports of the same reachability neither add a log
    // entry nor post a notice.
    if (device->isMeshBleOnline() == isMeshOnline)
        return;
    auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH);
    JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(device->devId(), isMeshOnline ? 2 : 3,
        jvLogFormat("bluetooth status:%d", agent && agent->isPoweredOn() ? 1 : 0), Value(), Value());
    device->setIsMeshBleOnline(isMeshOnline);
    gatewayInfoUpdate(device->devId());
}

Value JVMeshDeviceCacheService::filterDpsAndNotifyUpdateByDps(const Value& dps,
    const std::shared_ptr<JarvoSmartDeviceModel>& device)
{
    if (!device || !dps.isDictionary())
        return Value();
    // Two dictionaries are built: merged is the full set written back to the record, changed holds
    // just the points handed to listeners and the caller.
    Value changed = Value::dict();
    Value merged = device->dps().isDictionary() ? device->dps() : Value::dict();
    if (device->deviceType() == 12) {
        std::optional<NSError> error;
        Value kept = filter(dps, device->devId(), device->schemaArray(), &error);
        // One unknown point rejects the whole report: with "1" in the schema and "9" not, filter()
        // still returns "1" but sets the error, and nothing is written.
        if (error || kept.count() == 0)
            return Value();
        // Points the record lacks are added here, unlike in the branch below, because the schema
        // has already vouched for them.
        for (const auto& [key, value] : dps.dictionaryValue())
            merged.set(key, value);
        changed = kept;
    } else {
        for (const auto& [key, value] : dps.dictionaryValue()) {
            // Points the record does not hold yet are ignored. With {"1": false} cached, a report
            // of {"1": true, "9": 5} writes and announces just "1". Values are not compared, so an
            // equal value still counts as changed.
            if (!merged.contains(key))
                continue;
            merged.set(key, value);
            changed.set(key, value);
        }
        if (changed.count() == 0)
            return Value();
    }
    // The block captures by reference and reads merged, so it has to run before this method
    // returns.
    JVReportedDps::shared().note(device->devId(), changed, [&] { device->setDps(merged); });
    JV_BLEMESH_LOG_INFO("✨ --- update mesh device dps ------- " + changed.toJSON());
    JVSDKNotification::jvsdk_postNotificationName_object(kNotificationMeshDeviceDpsChange,
        JVNotificationPayload::make(Value::dict({ { "devId", device->devId() }, { "gwId", device->devId() }, { "dps", changed } })));
    return changed;
}

void JVMeshDeviceCacheService::gatewayInfoUpdate(const std::string& devId)
{
    if (devId.empty())
        return;
    JVSDKNotification::jvsdk_postNotificationName_object(kNotificationGatewayInfoUpdate,
        JVNotificationPayload::make(Value::dict({ { "gwId", devId } })));
}

// The result points into the caller's vector: it is valid only while that vector lives and is not
// altered. Null means the schema has no such point.
const JarvoSmartSchemaModel* JVMeshDeviceCacheService::getSchemaModel(const std::string& dpId,
    const std::vector<JarvoSmartSchemaModel>& schemaArray)
{
    for (const auto& schema : schemaArray)
        if (schema.dpId == dpId)
            return &schema;
    return nullptr;
}

Value JVMeshDeviceCacheService::filter(const Value& dps, const std::string& devId,
    const std::vector<JarvoSmartSchemaModel>& schemaArray, std::optional<NSError>* error)
{
    Value kept = Value::dict();
    for (const auto& [key, value] : dps.dictionaryValue())
        if (getSchemaModel(key, schemaArray))
            kept.set(key, value);
    // kept is a subset of dps, so a smaller count proves that a point was dropped. The second test
    // catches an empty report, where both counts are 0. The kept points are returned even with an
    // error, so callers must look at the error, which may be null when they do not want it.
    if (kept.count() != dps.count() || dps.count() == 0) {
        JV_BLEMESH_LOG_ERROR("dps invalid format devId:" + devId + " dps:" + dps.toJSON());
        if (error)
            *error = jvsdk_errorWithErrorCode(JVSDKErrorIllegalDpData, jvsdk_localizedStringForKey("dp_data_illegal"));
    }
    return kept;
}

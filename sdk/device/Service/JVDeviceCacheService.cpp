/*
 * Merges reports into the device and group records that JVHomeCacheService hands out, then
 * announces what was reported. Device data points and online states are written through
 * JVReportedDps, while group values, names and icons are set on the record directly. Sub-device
 * reports name a node instead of a device id, so they are matched against each device of the home
 * with nodeIdMatches. Group updates come in two forms, by data point id and by code, and the
 * group's standard() flag decides which one may touch the record.
 */
#include "sdk/device/Service/JVDeviceCacheService.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "sdk/device/Service/JVDeviceKitLog.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVDpFilterService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMeshOnlineStatus.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVReportedDps.h"

namespace {

// Keeps one entry per list item: an id with no text form becomes an empty string, which
// nodeIdMatches never matches.
std::vector<std::string> idsOf(const Value& list)
{
    std::vector<std::string> out;
    for (const Value& id : list.arrayValue())
        out.push_back(jvsdk_toString(id).value_or(""));
    return out;
}

} // namespace

std::shared_ptr<JVDeviceCacheService> JVDeviceCacheService::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVDeviceCacheService>());
    return instance;
}

bool JVDeviceCacheService::nodeIdMatches(const std::string& reported, const JarvoSmartDeviceModel& device)
{
    std::string own = device.nodeId();
    // For kind 6 a reported "1A" matches a device whose node id is "26", as both parse to 26.
    // Empty text has to be refused first, because strtoul turns it into 0 and it would then match
    // node "0".
    if (device.deviceType() == 6) {
        if (reported.empty() || own.empty())
            return false;
        return std::strtoul(reported.c_str(), nullptr, 16) == std::strtoul(own.c_str(), nullptr, 10);
    }
    return !reported.empty() && reported == own;
}

bool JVDeviceCacheService::updateDeviceDpsToLocal(const std::string& gwId, const std::string& devId, const Value& dps,
    bool notification)
{
    // The record is looked up by gwId; devId only goes to the filter and the notification.
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(gwId);
    if (!device || !dps.isDictionary())
        return false;
    Value filtered = JVDpFilterService::filter(dps, devId, device->schemaArray(), false, nullptr);
    Value merged = device->dps();
    if (!merged.isDictionary())
        merged = Value::dict();
    // Ids missing from the report keep their value: a record {1: true, 2: 50} with a report {2:
    // 80} becomes {1: true, 2: 80}, while the notification carries only {2: 80}.
    for (const auto& [id, value] : filtered.dictionaryValue())
        merged.set(id, value);
    // The block captures merged by reference and moves it out, so it has to run before this call
    // returns, and no more than once.
    JVReportedDps::shared().note(gwId, filtered, [&] { device->setDps(std::move(merged)); });
    if (notification)
        JVDeviceUtils::deviceDpsUpdate(gwId, devId, filtered);
    return true;
}

void JVDeviceCacheService::updateSubDeviceOnlineInfo(const Value& report, std::int64_t homeId)
{
    auto online = idsOf(report["online"]);
    auto offline = idsOf(report["offline"]);
    std::string gwId = jvsdk_toString(report["devId"]).value_or("");
    // Without a gateway id the mesh status is left alone, but the home's devices are still matched
    // below.
    if (!gwId.empty()) {
        JVMeshOnlineStatus::sharedInstance()->updateMeshOnlineStatusWithNodeIdArr(online, gwId, true);
        JVMeshOnlineStatus::sharedInstance()->updateMeshOnlineStatusWithNodeIdArr(offline, gwId, false);
    }
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId)) {
        // The online list goes first, so a node named in both lists ends up offline.
        for (const auto* list : { &online, &offline }) {
            bool state = list == &online;
            for (const auto& id : *list) {
                if (!nodeIdMatches(id, *device))
                    continue;
                std::string pcc = device->pcc();
                // Skips mesh nodes whose pcc has "08" as its third and fourth characters: "1208"
                // is skipped, "0812" is not. The length check comes first because substr throws
                // when the start lies past the end of the text.
                if (device->deviceType() == 6 && pcc.size() >= 4 && pcc.substr(2, 2) == "08")
                    continue;
                // Noted, so a home or device answer asked for before this list keeps it.
                JVReportedDps::shared().noteListedOnline(*device, state);
                JVDeviceUtils::gatewayInfoUpdate(device->devId());
            }
        }
    }
}

void JVDeviceCacheService::updateSubDeviceDpsList(const Value& reports, std::int64_t homeId)
{
    // Fetched once and used for every report in the batch.
    auto devices = JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId);
    for (const Value& report : reports.arrayValue()) {
        std::string cid = jvsdk_toString(report["cid"]).value_or("");
        for (const auto& device : devices)
            if (nodeIdMatches(cid, *device))
                filterDpsAndNotifyUpdateByDps(report["dps"], *device);
    }
}

void JVDeviceCacheService::filterDpsAndNotifyUpdateByDps(const Value& dps, JarvoSmartDeviceModel& device)
{
    Value current = device.dps();
    Value changed = Value::dict();
    for (const auto& [id, value] : dps.dictionaryValue()) {
        // Here the record itself is the filter: an id it does not hold yet is dropped, so a report
        // of 1 and 9 on a record with only 1 changes just 1. An accepted id counts as changed even
        // when its value is the same.
        if (!current.contains(id))
            continue;
        current.set(id, value);
        changed.set(id, value);
    }
    JVReportedDps::shared().note(device.devId(), changed, [&] { device.setDps(std::move(current)); });
    JV_DEVICE_LOG_INFO("mesh dps changed devId:" + device.devId() + " dps:" + changed.toJSON());
    // The device's own id is sent as gwId too, since a mesh device is addressed by its own record
    // here.
    JVSDKNotification::jvsdk_postNotificationName_object(kNotificationMeshDeviceDpsChange,
        JVNotificationPayload::make(
            Value::dict({ { "devId", device.devId() }, { "gwId", device.devId() }, { "dps", changed } })));
}

void JVDeviceCacheService::updateGroupDpsWithGroupId_dps(std::int64_t groupId, const Value& dps)
{
    auto group = JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(groupId);
    // Standard groups keep their values by code and are served by
    // updateGroupDpsWithGroupId_dpsCode; this form neither changes nor announces them.
    if (group && group->standard())
        return;
    if (group) {
        Value merged = group->dps();
        for (const auto& [id, value] : dps.dictionaryValue())
            merged.set(id, value);
        group->setDps(std::move(merged));
    }
    // Also reached when the group is not in the cache, so listeners still hear of the values. The
    // code form below returns silently in that case.
    JVDeviceUtils::groupDpsUpdate(std::to_string(groupId), dps);
}

void JVDeviceCacheService::updateGroupDpsWithGroupId_dpsCode(std::int64_t groupId, const Value& dpCodes)
{
    auto group = JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(groupId);
    if (!group || !group->standard())
        return;
    Value merged = group->dpCodes();
    for (const auto& [code, value] : dpCodes.dictionaryValue())
        merged.set(code, value);
    group->setDpCodes(std::move(merged));
    JVSDKNotification::jvsdk_postNotificationName_object(kNotificationGroupDpCodesUpdate,
        JVNotificationPayload::make(Value::dict({ { "groupId", std::to_string(groupId) }, { "dpCodes", dpCodes } })));
}

void JVDeviceCacheService::updateGatewayOnline(const std::string& devId, bool isOnline)
{
    auto cache = JVHomeCacheService::sharedInstance();
    auto device = cache->getDeviceInfoWithDevId(devId);
    if (!device)
        return;
    // Going offline also announces every device whose parent is this gateway; their own records
    // are not written here.
    if (!isOnline)
        for (const auto& child : cache->getAllDeviceList())
            if (child->parentId() == devId)
                JVDeviceUtils::gatewayInfoUpdate(child->devId());
    // Noted, so a home or device answer asked for before this word keeps it.
    JVReportedDps::shared().noteOnline(*device, isOnline);
    JVDeviceUtils::gatewayInfoUpdate(devId);
}

void JVDeviceCacheService::updateDeviceNameIconWithDevId(const std::string& devId, const std::string& name,
    const std::string& iconUrl)
{
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    if (!device)
        return;
    // An empty name or icon means no change, so either can be updated alone.
    if (!name.empty())
        device->setName(name);
    if (!iconUrl.empty())
        device->setIconUrl(iconUrl);
    // The id is captured by value because the block runs after this call may have returned.
    DispatchQueue::main()->async([devId] { JVDeviceUtils::gatewayInfoUpdate(devId); });
}

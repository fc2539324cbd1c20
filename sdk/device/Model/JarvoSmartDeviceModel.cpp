#include "sdk/device/Model/JarvoSmartDeviceModel.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVDpFilterService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMeshOnlineStatus.h"

namespace {

std::string text(const Value& v)
{
    return jvsdk_toString(v).value_or("");
}

// The kind a capability mask gives, and what it does to the node id.
void applyCapability(JarvoSmartDeviceModel& d)
{
    auto bit = [&](unsigned n) { return d.capabilityIsSupport(n); };
    bool wifi = bit(0);
    if (bit(15)) {
        d.setDeviceType(wifi ? 11 : 12);
        if (wifi)
            d.setParentId("");
        else if (d.nodeId().size() == 2)
            d.setNodeId("00" + d.nodeId());
    } else if (bit(14)) {
        d.setDeviceType(wifi ? 9 : 10);
    } else if (bit(13)) {
        d.setDeviceType(wifi ? 7 : 8);
    } else if (bit(12)) {
        d.setDeviceType(wifi ? 4 : 5);
    } else if (bit(11)) {
        d.setDeviceType(6);
        if (!d.nodeId().empty()) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02lu", std::strtoul(d.nodeId().c_str(), nullptr, 16));
            d.setNodeId(buf);
        }
    } else if (bit(10)) {
        d.setDeviceType(1);
    } else if (bit(3)) {
        d.setDeviceType(3);
    } else if (bit(2)) {
        d.setDeviceType(2);
    } else if (wifi) {
        d.setDeviceType(0);
    }
}

} // namespace

std::shared_ptr<JarvoSmartDeviceModel> JarvoSmartDeviceModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return nullptr;
    auto d = std::make_shared<JarvoSmartDeviceModel>();
    d->m_devId = text(json.contains("devId") ? json["devId"] : json["id"]);
    d->m_productId = text(json.contains("productId") ? json["productId"] : json["id"]);
    d->m_name = text(json["name"]);
    d->m_iconUrl = text(json["iconUrl"]);
    d->m_homeId = jvsdk_toInt(json["homeId"]);
    d->m_roomId = jvsdk_toInt(json["roomId"]);
    d->m_displayOrder = jvsdk_toInt(json["displayOrder"]);
    d->m_homeDisplayOrder = jvsdk_toInt(json["homeDisplayOrder"]);
    d->m_activeTime = jvsdk_toDouble(json["activeTime"]);
    d->m_isShare = jvsdk_toBool(json["isShare"]);
    d->m_localKey = text(json["localKey"]);
    d->m_pv = jvsdk_toDouble(json["pv"]);
    d->m_lpv = jvsdk_toDouble(json["lpv"]);
    d->m_timezoneId = text(json["timezoneId"]);
    d->m_isNewFirmware = jvsdk_toBool(json["isNewFirmware"]);
    d->m_isOnline = jvsdk_toBool(json["isOnline"]);
    if (json["dpName"].isDictionary())
        d->m_dpName = json["dpName"];
    d->m_standard = jvsdk_toBool(json["standard"]);
    d->m_nodeId = text(json["nodeId"]);
    d->m_parentId = text(json["parentId"]);
    d->m_cloudId = text(json["cloudId"]);
    d->m_capability = jvsdk_toUInt(json["capability"]);
    d->m_attribute = jvsdk_toUInt(json["attribute"]);
    d->m_deviceType = jvsdk_toUInt(json["deviceType"]);
    d->m_gwType = text(json["gwType"]);
    d->m_isMeshBleOnline = jvsdk_toBool(json["isMeshBleOnline"]);
    d->m_originJson = json;

    const Value& schemaInfo = json["schemaInfo"];
    std::string schema = schemaInfo.isDictionary() && !schemaInfo.isEmpty() ? text(schemaInfo["schema"])
                                                                             : text(json["schema"]);
    d->m_schemaArray = JarvoSmartSchemaModel::arrayFromJSONText(schema);
    d->m_standSchemaModel = JarvoSmartStandSchemaModel::fromValue(json["sSchema"]);
    if (jvsdk_toBool(json["virtual"]))
        d->m_gwType = "v";
    if (json.contains("meshId"))
        d->m_parentId = text(json["meshId"]);
    if (json.contains("dps"))
        d->m_dps = JVDpFilterService::filter(json["dps"], d->m_devId, d->m_schemaArray, false, nullptr);

    const Value& modules = json["moduleMap"];
    for (const char* name : { "wifi", "nbIot", "bluetooth", "gprs", "zigbee", "infrared", "subpieces" }) {
        const Value& m = modules[name];
        if (!m.isDictionary())
            continue;
        d->m_isOnline = jvsdk_toBool(m["isOnline"]);
        if (m.contains("pv"))
            d->m_pv = jvsdk_toDouble(m["pv"]);
        if (std::string_view(name) == "wifi")
            d->m_wifiModuleOnline = d->m_isOnline;
        break;
    }
    std::string category = text(json["meshCategory"]);
    d->m_pcc = category.substr(0, category.find(','));
    applyCapability(*d);
    if (d->m_gwType == "v" && d->m_pv == 0)
        d->m_pv = 2.0;
    return d;
}

std::shared_ptr<JarvoSmartDeviceModel> JarvoSmartDeviceModel::copy() const
{
    std::lock_guard l(m_lock);
    auto d = std::make_shared<JarvoSmartDeviceModel>();
    d->m_devId = m_devId, d->m_name = m_name, d->m_iconUrl = m_iconUrl, d->m_productId = m_productId;
    d->m_homeId = m_homeId, d->m_roomId = m_roomId, d->m_displayOrder = m_displayOrder;
    d->m_homeDisplayOrder = m_homeDisplayOrder, d->m_activeTime = m_activeTime, d->m_isShare = m_isShare;
    d->m_localKey = m_localKey, d->m_pv = m_pv, d->m_dps = m_dps, d->m_dpName = m_dpName;
    d->m_schemaArray = m_schemaArray, d->m_standSchemaModel = m_standSchemaModel, d->m_standard = m_standard;
    d->m_nodeId = m_nodeId, d->m_parentId = m_parentId, d->m_cloudId = m_cloudId, d->m_pcc = m_pcc;
    d->m_capability = m_capability, d->m_attribute = m_attribute, d->m_deviceType = m_deviceType;
    d->m_gwType = m_gwType, d->m_isMeshBleOnline = m_isMeshBleOnline, d->m_wifiModuleOnline = m_wifiModuleOnline;
    d->m_originJson = m_originJson, d->m_isOnline = m_isOnline;
    d->m_lpv = m_lpv, d->m_isLocalOnline = m_isLocalOnline;
    d->m_timezoneId = m_timezoneId, d->m_isNewFirmware = m_isNewFirmware;
    return d;
}

bool JarvoSmartDeviceModel::storedOnline() const
{
    std::lock_guard l(m_lock);
    return m_isOnline;
}

void JarvoSmartDeviceModel::setIsOnline(bool value)
{
    std::lock_guard l(m_lock);
    m_isOnline = value;
}

bool JarvoSmartDeviceModel::isOnline() const
{
    std::uint64_t kind = deviceType();
    if (kind == 6) {
        if (capabilityIsSupport(0))
            return wifiModuleOnline();
        if (isMeshBleOnline())
            return true;
        return JVMeshOnlineStatus::sharedInstance()->isOnline(nodeId());
    }
    if (kind == 1) {
        if (JVBLEOnlineStatus::sharedInstance()->isOnline(devId()))
            return true;
        if (!capabilityIsSupport(0) && !capabilityIsSupport(1) && parentId().empty())
            return false;
    }
    std::string parent = parentId();
    if (kind == 12) {
        if (attributeIsSupport(12))
            return true;
        auto gateway = parent.empty() ? nullptr : JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(parent);
        std::string category = pcc();
        if (category.size() >= 4 && category[0] == '4' && !gateway)
            return false;
        if (gateway && !gateway->isOnline() && isMeshBleOnline())
            return true;
    }
    if (!parent.empty()) {
        auto gateway = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(parent);
        if (!gateway || (gateway.get() != this && !gateway->isOnline()))
            return false;
    }
    return isWifiOnline();
}

#pragma once
// JarvoSmartDeviceModel: one device as the cloud describes it, as the home
// cache holds it. The cache hands out the record itself and changes it in
// place; every field sits behind the record's own lock, so a reader on any
// thread sees each field whole (a data-point dictionary is copied out).
//
//   auto device = JarvoSmartDeviceModel::fromJSON(cloudJson);
//   device->setDps(merged);
//   bool online = device->isOnline();        // asks the online tables too
//
// The device-objects layer adds the fields and readers it needs here; this
// is the core the cache, the dispatcher and the filters work on.
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JarvoSmartDeviceModel {
public:
    // Decodes the cloud's device JSON; data points pass the report filter.
    static std::shared_ptr<JarvoSmartDeviceModel> fromJSON(const Value& json);
    std::shared_ptr<JarvoSmartDeviceModel> copy() const;

#define JV_DEVICE_FIELD(Type, name, Setter)                        \
    Type name() const { std::lock_guard l(m_lock); return m_##name; } \
    void Setter(Type value) { std::lock_guard l(m_lock); m_##name = std::move(value); }
    JV_DEVICE_FIELD(std::string, devId, setDevId)
    JV_DEVICE_FIELD(std::string, name, setName)
    JV_DEVICE_FIELD(std::string, iconUrl, setIconUrl)
    JV_DEVICE_FIELD(std::string, productId, setProductId)
    JV_DEVICE_FIELD(std::int64_t, homeId, setHomeId)
    JV_DEVICE_FIELD(std::int64_t, roomId, setRoomId)
    JV_DEVICE_FIELD(std::int64_t, displayOrder, setDisplayOrder)
    JV_DEVICE_FIELD(std::int64_t, homeDisplayOrder, setHomeDisplayOrder)
    JV_DEVICE_FIELD(double, activeTime, setActiveTime)
    JV_DEVICE_FIELD(bool, isShare, setIsShare)
    JV_DEVICE_FIELD(std::string, localKey, setLocalKey)
    JV_DEVICE_FIELD(double, pv, setPv)
    JV_DEVICE_FIELD(Value, dps, setDps)
    JV_DEVICE_FIELD(Value, dpName, setDpName)
    JV_DEVICE_FIELD(std::vector<JarvoSmartSchemaModel>, schemaArray, setSchemaArray)
    JV_DEVICE_FIELD(JarvoSmartStandSchemaModel, standSchemaModel, setStandSchemaModel)
    JV_DEVICE_FIELD(bool, standard, setStandard)
    JV_DEVICE_FIELD(std::string, nodeId, setNodeId)
    JV_DEVICE_FIELD(std::string, parentId, setParentId)
    JV_DEVICE_FIELD(std::string, cloudId, setCloudId)
    JV_DEVICE_FIELD(std::string, pcc, setPcc)
    JV_DEVICE_FIELD(std::uint64_t, capability, setCapability)
    JV_DEVICE_FIELD(std::uint64_t, attribute, setAttribute)
    JV_DEVICE_FIELD(std::uint64_t, deviceType, setDeviceType)
    JV_DEVICE_FIELD(std::string, gwType, setGwType)
    JV_DEVICE_FIELD(bool, isMeshBleOnline, setIsMeshBleOnline)
    // The Wi-Fi module's own online flag (moduleMap.wifi.isOnline).
    JV_DEVICE_FIELD(bool, wifiModuleOnline, setWifiModuleOnline)
    JV_DEVICE_FIELD(Value, originJson, setOriginJson)
    // Local protocol version (the LAN link's, 0 when never seen) and
    // whether a LAN link to the device, or to its gateway, is up.
    JV_DEVICE_FIELD(double, lpv, setLpv)
    JV_DEVICE_FIELD(bool, isLocalOnline, setIsLocalOnline)
    JV_DEVICE_FIELD(std::string, timezoneId, setTimezoneId)
    // The device upgrades through the second version of the older calls.
    JV_DEVICE_FIELD(bool, isNewFirmware, setIsNewFirmware)
#undef JV_DEVICE_FIELD

    // The cloud's stored flag; isOnline() is the derived reader.
    bool storedOnline() const;
    void setIsOnline(bool value);
    bool isOnline() const;
    // Online through the cloud or the local network.
    bool isWifiOnline() const { return storedOnline() || isLocalOnline(); }

    bool capabilityIsSupport(unsigned bit) const { return bit < 64 && (capability() >> bit) & 1u; }
    bool attributeIsSupport(unsigned bit) const { return bit < 64 && (attribute() >> bit) & 1u; }

private:
    mutable std::mutex m_lock;
    std::string m_devId, m_name, m_iconUrl, m_productId;
    std::int64_t m_homeId { 0 }, m_roomId { 0 }, m_displayOrder { 0 }, m_homeDisplayOrder { 0 };
    double m_activeTime { 0 };
    bool m_isShare { false };
    std::string m_localKey;
    double m_pv { 0 };
    Value m_dps = Value::dict();
    Value m_dpName = Value::dict();
    std::vector<JarvoSmartSchemaModel> m_schemaArray;
    JarvoSmartStandSchemaModel m_standSchemaModel;
    bool m_standard { false };
    std::string m_nodeId, m_parentId, m_cloudId, m_pcc;
    std::uint64_t m_capability { 0 }, m_attribute { 0 }, m_deviceType { 0 };
    std::string m_gwType;
    bool m_isMeshBleOnline { false };
    bool m_wifiModuleOnline { false };
    Value m_originJson;
    double m_lpv { 0 };
    bool m_isLocalOnline { false };
    std::string m_timezoneId;
    bool m_isNewFirmware { false };
    bool m_isOnline { false };
};

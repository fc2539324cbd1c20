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
// Some readers are derived rather than stored: isOnline and isCloudOnline
// ask the Bluetooth and mesh online tables and the gateway's record,
// isLocalOnline and lpv ask the LAN link (JVLanDeviceLink), dpCodes the
// standardising service. Decoding never fails on a missing or wrongly typed
// field: it reads as empty, zero or false.
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModuleModel.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JarvoSmartDeviceModel {
public:
    // Decodes the cloud's device JSON; data points pass the report filter.
    // A list's devices decode their schemas through one `schemas` memo.
    static std::shared_ptr<JarvoSmartDeviceModel> fromJSON(const Value& json, JarvoSmartSchemaModel::Memo* schemas = nullptr);
    std::shared_ptr<JarvoSmartDeviceModel> copy() const;

#define JV_DEVICE_FIELD(Type, name, Setter)                          \
    Type name() const { std::lock_guard l(m_lock); return m_f.name; } \
    void Setter(Type value) { std::lock_guard l(m_lock); m_f.name = std::move(value); }
    JV_DEVICE_FIELD(std::string, devId, setDevId)
    JV_DEVICE_FIELD(std::string, name, setName)
    JV_DEVICE_FIELD(std::string, iconUrl, setIconUrl)
    JV_DEVICE_FIELD(std::int64_t, ability, setAbility)
    JV_DEVICE_FIELD(bool, isShare, setIsShare)
    JV_DEVICE_FIELD(std::string, verSw, setVerSw)
    JV_DEVICE_FIELD(std::string, productId, setProductId)
    JV_DEVICE_FIELD(bool, supportGroup, setSupportGroup)
    JV_DEVICE_FIELD(std::string, gwType, setGwType)
    JV_DEVICE_FIELD(double, pv, setPv)
    JV_DEVICE_FIELD(double, bv, setBv)
    JV_DEVICE_FIELD(std::string, latitude, setLatitude)
    JV_DEVICE_FIELD(std::string, longitude, setLongitude)
    JV_DEVICE_FIELD(Value, dps, setDps)
    JV_DEVICE_FIELD(Value, dpName, setDpName)
    JV_DEVICE_FIELD(std::string, schema, setSchema)
    JV_DEVICE_FIELD(std::string, schemaExt, setSchemaExt)
    JV_DEVICE_FIELD(std::vector<JarvoSmartSchemaModel>, schemaArray, setSchemaArray)
    JV_DEVICE_FIELD(std::string, runtimeEnv, setRuntimeEnv)
    JV_DEVICE_FIELD(std::uint64_t, attribute, setAttribute)
    JV_DEVICE_FIELD(std::string, localKey, setLocalKey)
    JV_DEVICE_FIELD(std::string, uuid, setUuid)
    JV_DEVICE_FIELD(std::uint64_t, capability, setCapability)
    JV_DEVICE_FIELD(std::string, timezoneId, setTimezoneId)
    JV_DEVICE_FIELD(std::int64_t, homeId, setHomeId)
    JV_DEVICE_FIELD(std::int64_t, roomId, setRoomId)
    JV_DEVICE_FIELD(std::int64_t, sharedTime, setSharedTime)
    JV_DEVICE_FIELD(std::int64_t, displayOrder, setDisplayOrder)
    JV_DEVICE_FIELD(std::int64_t, homeDisplayOrder, setHomeDisplayOrder)
    JV_DEVICE_FIELD(std::string, ip, setIp)
    JV_DEVICE_FIELD(Value, skills, setSkills)
    JV_DEVICE_FIELD(std::string, cloudId, setCloudId)
    JV_DEVICE_FIELD(bool, rnFind, setRnFind)
    JV_DEVICE_FIELD(std::int64_t, i18nTime, setI18nTime)
    JV_DEVICE_FIELD(std::string, ui, setUi)
    JV_DEVICE_FIELD(std::string, uiId, setUiId)
    JV_DEVICE_FIELD(std::string, uiVersion, setUiVersion)
    JV_DEVICE_FIELD(std::string, uiPhase, setUiPhase)
    JV_DEVICE_FIELD(std::string, uiType, setUiType)
    JV_DEVICE_FIELD(std::string, uiName, setUiName)
    JV_DEVICE_FIELD(Value, uiConfig, setUiConfig)
    JV_DEVICE_FIELD(Value, panelConfig, setPanelConfig)
    JV_DEVICE_FIELD(std::string, category, setCategory)
    JV_DEVICE_FIELD(std::string, categoryCode, setCategoryCode)
    JV_DEVICE_FIELD(Value, quickOpDps, setQuickOpDps)
    JV_DEVICE_FIELD(Value, displayDps, setDisplayDps)
    JV_DEVICE_FIELD(Value, faultDps, setFaultDps)
    JV_DEVICE_FIELD(Value, displayMsgs, setDisplayMsgs)
    JV_DEVICE_FIELD(std::string, switchDp, setSwitchDp)
    JV_DEVICE_FIELD(bool, isNewFirmware, setIsNewFirmware)
    JV_DEVICE_FIELD(double, activeTime, setActiveTime)
    JV_DEVICE_FIELD(std::int64_t, errorCode, setErrorCode)
    JV_DEVICE_FIELD(std::uint64_t, deviceType, setDeviceType)
    JV_DEVICE_FIELD(bool, upgrading, setUpgrading)
    JV_DEVICE_FIELD(Value, originJson, setOriginJson)
    JV_DEVICE_FIELD(JarvoSmartDeviceModuleModel, moduleMap, setModuleMap)
    JV_DEVICE_FIELD(std::string, nodeId, setNodeId)
    JV_DEVICE_FIELD(std::string, parentId, setParentId)
    JV_DEVICE_FIELD(std::string, vendorInfo, setVendorInfo)
    JV_DEVICE_FIELD(bool, isMeshBleOnline, setIsMeshBleOnline)
    JV_DEVICE_FIELD(std::string, pcc, setPcc)
    JV_DEVICE_FIELD(std::uint64_t, devAttribute, setDevAttribute)
    JV_DEVICE_FIELD(std::string, devKey, setDevKey)
    JV_DEVICE_FIELD(bool, standard, setStandard)
    JV_DEVICE_FIELD(JarvoSmartStandSchemaModel, standSchemaModel, setStandSchemaModel)
#undef JV_DEVICE_FIELD

    // The cloud's stored flag; isOnline() is the derived reader.
    bool storedOnline() const;
    void setIsOnline(bool value);
    bool isOnline() const;
    bool isCloudOnline() const;
    // The Wi-Fi module's own online flag (moduleMap.wifi.isOnline).
    bool wifiModuleOnline() const;
    void setWifiModuleOnline(bool value);
    // Online through the cloud, or else over the LAN.
    bool isWifiOnline() const { return storedOnline() || isLocalOnline(); }
    // A LAN link to the device, or to its gateway, is up: as the LAN device
    // service marked it, or as the installed LAN road reports.
    bool isLocalOnline() const;
    void setIsLocalOnline(bool value);
    // The LAN protocol version: the link's, else the cloud record's; 0 when
    // never known.
    double lpv() const;
    void setLpv(double value);
    // The data points as standard codes; nil when they do not convert.
    Value dpCodes() const;

    bool capabilityIsSupport(unsigned bit) const { return bit < 64 && (capability() >> bit) & 1u; }
    bool attributeIsSupport(unsigned bit) const { return bit < 64 && (attribute() >> bit) & 1u; }
    bool devAttributeIsSupport(unsigned bit) const { return bit < 64 && (devAttribute() >> bit) & 1u; }

private:
    struct Fields {
        std::string devId, name, iconUrl;
        std::int64_t ability { 0 };
        bool isOnline { false };
        bool isShare { false };
        std::string verSw, productId;
        bool supportGroup { false };
        std::string gwType;
        double pv { 0 }, bv { 0 };
        std::string latitude, longitude;
        Value dps = Value::dict();
        Value dpName = Value::dict();
        std::string schema, schemaExt;
        std::vector<JarvoSmartSchemaModel> schemaArray;
        std::string runtimeEnv;
        std::uint64_t attribute { 0 };
        std::string localKey, uuid;
        std::uint64_t capability { 0 };
        std::string timezoneId;
        std::int64_t homeId { 0 }, roomId { 0 }, sharedTime { 0 }, displayOrder { 0 }, homeDisplayOrder { 0 };
        std::string ip;
        Value skills;
        std::string cloudId;
        bool rnFind { false };
        std::int64_t i18nTime { 0 };
        std::string ui, uiId, uiVersion, uiPhase, uiType, uiName;
        Value uiConfig, panelConfig;
        std::string category, categoryCode;
        Value quickOpDps, displayDps, faultDps, displayMsgs;
        std::string switchDp;
        bool isNewFirmware { false };
        bool isLocalOnline { false };
        double lpv { 0 };
        double activeTime { 0 };
        std::int64_t errorCode { 0 };
        std::uint64_t deviceType { 0 };
        bool upgrading { false };
        Value originJson;
        JarvoSmartDeviceModuleModel moduleMap;
        std::string nodeId, parentId, vendorInfo;
        bool isMeshBleOnline { false };
        std::string pcc;
        std::uint64_t devAttribute { 0 };
        std::string devKey;
        bool standard { false };
        JarvoSmartStandSchemaModel standSchemaModel;
    };

    mutable std::mutex m_lock;
    Fields m_f;
};

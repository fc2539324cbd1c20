#pragma once
// JarvoSmartGroupModel: one group of devices as the home cache holds it,
// changed in place like the device record; each field behind the record's
// lock.
//
//   auto group = JarvoSmartGroupModel::fromJSON(cloudJson);
//   std::int64_t id = group->groupIdValue();
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JarvoSmartGroupModel {
public:
    static std::shared_ptr<JarvoSmartGroupModel> fromJSON(const Value& json);

#define JV_GROUP_FIELD(Type, name, Setter)                         \
    Type name() const { std::lock_guard l(m_lock); return m_##name; } \
    void Setter(Type value) { std::lock_guard l(m_lock); m_##name = std::move(value); }
    JV_GROUP_FIELD(std::string, groupId, setGroupId)
    JV_GROUP_FIELD(std::string, productId, setProductId)
    JV_GROUP_FIELD(std::string, name, setName)
    JV_GROUP_FIELD(std::string, iconUrl, setIconUrl)
    JV_GROUP_FIELD(Value, dps, setDps)
    JV_GROUP_FIELD(Value, dpCodes, setDpCodes)
    JV_GROUP_FIELD(Value, dpName, setDpName)
    JV_GROUP_FIELD(std::int64_t, homeId, setHomeId)
    JV_GROUP_FIELD(std::int64_t, roomId, setRoomId)
    JV_GROUP_FIELD(std::int64_t, displayOrder, setDisplayOrder)
    JV_GROUP_FIELD(std::int64_t, homeDisplayOrder, setHomeDisplayOrder)
    JV_GROUP_FIELD(std::int64_t, time, setTime)
    JV_GROUP_FIELD(bool, isShare, setIsShare)
    JV_GROUP_FIELD(std::string, localKey, setLocalKey)
    JV_GROUP_FIELD(float, pv, setPv)
    JV_GROUP_FIELD(std::int64_t, deviceNum, setDeviceNum)
    JV_GROUP_FIELD(std::string, pcc, setPcc)
    JV_GROUP_FIELD(std::uint64_t, groupType, setGroupType)
    JV_GROUP_FIELD(bool, standard, setStandard)
    JV_GROUP_FIELD(std::string, localId, setLocalId)
    JV_GROUP_FIELD(std::string, meshId, setMeshId)
#undef JV_GROUP_FIELD

    // The kind: groupType when the cloud sent 2 (gateway-local) or 3, else
    // the stored type.
    std::uint64_t type() const;
    void setType(std::uint64_t value);
    // Read from the home cache on every call: the group product's entry,
    // its schema, and the member devices.
    Value productInfo() const;
    std::vector<JarvoSmartSchemaModel> schemaArray() const;

    // The group id read as a 64-bit integer.
    std::int64_t groupIdValue() const;

private:
    mutable std::mutex m_lock;
    std::string m_groupId, m_productId, m_name, m_iconUrl;
    Value m_dps = Value::dict(), m_dpCodes = Value::dict(), m_dpName = Value::dict();
    std::int64_t m_homeId { 0 }, m_roomId { 0 }, m_displayOrder { 0 }, m_homeDisplayOrder { 0 }, m_time { 0 };
    bool m_isShare { false };
    std::string m_localKey;
    float m_pv { 0 };
    std::uint64_t m_type { 0 }, m_groupType { 0 };
    std::int64_t m_deviceNum { 0 };
    std::string m_pcc;
    bool m_standard { false };
    std::string m_localId, m_meshId;
};

#pragma once
// The home, room and mesh-network records the home cache keeps: plain
// fields the cache changes in place, each behind the record's lock. The
// home-records layer completes them.
//
//   auto home = JarvoSmartHomeModel::fromJSON(json);   // "gid" is the home id
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Value.h"

#define JV_RECORD_FIELD(Type, name, Setter)                        \
    Type name() const { std::lock_guard l(m_lock); return m_##name; } \
    void Setter(Type value) { std::lock_guard l(m_lock); m_##name = std::move(value); }

class JarvoSmartHomeModel {
public:
    static std::shared_ptr<JarvoSmartHomeModel> fromJSON(const Value& json);
    JV_RECORD_FIELD(std::int64_t, homeId, setHomeId)
    JV_RECORD_FIELD(std::string, name, setName)
    JV_RECORD_FIELD(std::string, geoName, setGeoName)
    JV_RECORD_FIELD(std::int64_t, displayOrder, setDisplayOrder)
    JV_RECORD_FIELD(std::int64_t, role, setRole)
    JV_RECORD_FIELD(std::int64_t, dealStatus, setDealStatus)
    JV_RECORD_FIELD(double, latitude, setLatitude)
    JV_RECORD_FIELD(double, longitude, setLongitude)
    JV_RECORD_FIELD(bool, admin, setAdmin)
    // "background": the address of the home's background picture.
    JV_RECORD_FIELD(std::string, backgroundUrl, setBackgroundUrl)
    // Sent by the cloud with the home; nothing reads meaning into it.
    JV_RECORD_FIELD(std::string, nickName, setNickName)

private:
    mutable std::mutex m_lock;
    std::int64_t m_homeId { 0 };
    std::string m_name, m_geoName, m_backgroundUrl, m_nickName;
    std::int64_t m_displayOrder { 0 }, m_role { 0 }, m_dealStatus { 0 };
    double m_latitude { 0 }, m_longitude { 0 };
    bool m_admin { false };
};

class JarvoSmartRoomModel {
public:
    static std::shared_ptr<JarvoSmartRoomModel> fromJSON(const Value& json);
    JV_RECORD_FIELD(std::int64_t, roomId, setRoomId)
    JV_RECORD_FIELD(std::string, name, setName)
    JV_RECORD_FIELD(std::int64_t, displayOrder, setDisplayOrder)

private:
    mutable std::mutex m_lock;
    std::int64_t m_roomId { 0 };
    std::string m_name;
    std::int64_t m_displayOrder { 0 };
};

// A Bluetooth mesh network of a home. The cloud names the home "ownerId",
// the app key "meshKey" (empty for the proprietary mesh), and a SIG mesh's
// network key is its "name"; "appKey" and "netKey" keys are not read.
class JarvoSmartBleMeshModel {
public:
    static std::shared_ptr<JarvoSmartBleMeshModel> fromJSON(const Value& json);
    JV_RECORD_FIELD(std::string, name, setName)
    JV_RECORD_FIELD(std::string, meshId, setMeshId)
    JV_RECORD_FIELD(std::string, localKey, setLocalKey)
    JV_RECORD_FIELD(std::string, pv, setPv)
    JV_RECORD_FIELD(std::string, code, setCode)
    JV_RECORD_FIELD(std::string, password, setPassword)
    JV_RECORD_FIELD(bool, share, setShare)
    JV_RECORD_FIELD(std::int64_t, homeId, setHomeId)
    JV_RECORD_FIELD(std::string, netKey, setNetKey)
    JV_RECORD_FIELD(std::string, appKey, setAppKey)

private:
    mutable std::mutex m_lock;
    std::string m_name, m_meshId, m_localKey, m_pv, m_code, m_password;
    bool m_share { false };
    std::int64_t m_homeId { 0 };
    std::string m_netKey, m_appKey;
};

#undef JV_RECORD_FIELD

#include "sdk/device/Model/JarvoSmartHomeModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Model/JVRecordText.h"

std::shared_ptr<JarvoSmartHomeModel> JarvoSmartHomeModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return nullptr;
    auto h = std::make_shared<JarvoSmartHomeModel>();
    h->m_homeId = jvsdk_toInt(json["gid"]);
    h->m_name = jv_recordText(json["name"]);
    h->m_geoName = jv_recordText(json["geoName"]);
    h->m_displayOrder = jvsdk_toInt(json["displayOrder"]);
    h->m_role = jvsdk_toInt(json["role"]);
    h->m_dealStatus = jvsdk_toInt(json["dealStatus"]);
    h->m_latitude = jvsdk_toDouble(json["lat"]);
    h->m_longitude = jvsdk_toDouble(json["lon"]);
    h->m_admin = jvsdk_toBool(json["admin"]);
    h->m_backgroundUrl = jv_recordText(json["background"]);
    h->m_nickName = jv_recordText(json["nickName"]);
    return h;
}

std::shared_ptr<JarvoSmartRoomModel> JarvoSmartRoomModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return nullptr;
    auto r = std::make_shared<JarvoSmartRoomModel>();
    r->m_roomId = jvsdk_toInt(json["id"]);
    r->m_name = jv_recordText(json["name"]);
    r->m_displayOrder = jvsdk_toInt(json["displayOrder"]);
    return r;
}

std::shared_ptr<JarvoSmartBleMeshModel> JarvoSmartBleMeshModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return nullptr;
    auto m = std::make_shared<JarvoSmartBleMeshModel>();
    m->m_name = jv_recordText(json["name"]);
    m->m_meshId = jv_recordText(json["meshId"]);
    m->m_localKey = jv_recordText(json["localKey"]);
    m->m_pv = jv_recordText(json["pv"]);
    m->m_code = jv_recordText(json["code"]);
    m->m_password = jv_recordText(json["password"]);
    m->m_share = jvsdk_toBool(json["share"]);
    m->m_homeId = jvsdk_toInt(json["ownerId"]);
    m->m_netKey = jv_recordText(json["name"]);
    m->m_appKey = jv_recordText(json["meshKey"]);
    return m;
}

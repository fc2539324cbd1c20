#include "sdk/device/Model/JarvoSmartGroupModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

std::shared_ptr<JarvoSmartGroupModel> JarvoSmartGroupModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return nullptr;
    auto text = [](const Value& v) { return jvsdk_toString(v).value_or(""); };
    auto g = std::make_shared<JarvoSmartGroupModel>();
    g->m_groupId = text(json.contains("groupId") ? json["groupId"] : json["id"]);
    g->m_productId = text(json["productId"]);
    g->m_name = text(json["name"]);
    g->m_iconUrl = text(json["iconUrl"]);
    if (json["dps"].isDictionary())
        g->m_dps = json["dps"];
    if (json["dpCodes"].isDictionary())
        g->m_dpCodes = json["dpCodes"];
    if (json["dpName"].isDictionary())
        g->m_dpName = json["dpName"];
    g->m_homeId = jvsdk_toInt(json["homeId"]);
    g->m_roomId = jvsdk_toInt(json["roomId"]);
    g->m_displayOrder = jvsdk_toInt(json["displayOrder"]);
    g->m_homeDisplayOrder = jvsdk_toInt(json["homeDisplayOrder"]);
    g->m_time = jvsdk_toInt(json["time"]);
    g->m_isShare = jvsdk_toBool(json["isShare"]);
    g->m_localKey = text(json["localKey"]);
    g->m_pv = jvsdk_toFloat(json["pv"]);
    g->m_type = jvsdk_toUInt(json["type"]);
    g->m_standard = jvsdk_toBool(json["standard"]);
    g->m_localId = text(json["localId"]);
    g->m_meshId = text(json["meshId"]);
    return g;
}

std::int64_t JarvoSmartGroupModel::groupIdValue() const
{
    return jvsdk_toInt(Value(groupId()));
}

#include "sdk/device/Model/JarvoSmartGroupModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Service/JVHomeCacheService.h"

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
    g->m_groupType = jvsdk_toUInt(json["groupType"]);
    g->m_deviceNum = jvsdk_toInt(json["deviceNum"]);
    g->m_pcc = text(json["category"]);
    g->m_standard = jvsdk_toBool(json["standard"]);
    g->m_localId = text(json["localId"]);
    g->m_meshId = text(json["meshId"]);
    return g;
}

std::int64_t JarvoSmartGroupModel::groupIdValue() const
{
    return jvsdk_toInt(Value(groupId()));
}

std::uint64_t JarvoSmartGroupModel::type() const
{
    std::lock_guard l(m_lock);
    return m_groupType == 2 || m_groupType == 3 ? m_groupType : m_type;
}

void JarvoSmartGroupModel::setType(std::uint64_t value)
{
    std::lock_guard l(m_lock);
    m_type = value;
}

Value JarvoSmartGroupModel::productInfo() const
{
    return JVHomeCacheService::sharedInstance()->getGroupProductWithProductId(productId());
}

std::vector<JarvoSmartSchemaModel> JarvoSmartGroupModel::schemaArray() const
{
    const Value info = productInfo();
    const Value& schema = info["schemaInfo"]["schema"];
    if (schema.isString())
        return JarvoSmartSchemaModel::arrayFromJSONText(schema.stringValue());
    if (schema.isArray())
        return JarvoSmartSchemaModel::arrayFromJSONText(schema.toJSON());
    return {};
}

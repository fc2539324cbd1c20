/*
 * Resolves a device's panel id from two maps, the cloud's dictionary and the ids recorded by the
 * app, and wraps it as JSON text for action records.
 */
#include "features/scene/action/JVSceneDevicePanelManager.h"

#include "foundation/helpers/NSObjectJVJSON.h"

std::shared_ptr<JVSceneDevicePanelManager> JVSceneDevicePanelManager::sharedInstance()
{
    // The pointer is held through a heap object that is never deleted, so the manager is not
    // destroyed at program exit.
    static auto& manager = *new auto(std::make_shared<JVSceneDevicePanelManager>());
    return manager;
}

void JVSceneDevicePanelManager::setUiidDict(const Value& dict)
{
    if (dict.isDictionary())
        m_uiidDict = dict;
}

void JVSceneDevicePanelManager::setUiid_forDevId(const std::string& uiid, const std::string& devId)
{
    if (!uiid.empty() && !devId.empty())
        m_userUiidDict[devId] = uiid;
}

std::optional<std::string> JVSceneDevicePanelManager::getUiidByDevId(const std::string& devId) const
{
    const Value& entry = m_uiidDict[devId];
    // A dictionary entry settles the answer even when its text holds no usable id: the result is
    // then empty and the recorded id is not consulted.
    if (entry.isDictionary()) {
        auto text = entry["uiid"].asString();
        Value decoded = text ? jv_jsonSerialization(*text) : Value();
        if (decoded["id"].isString() && !decoded["id"].stringValue().empty())
            return decoded["id"].stringValue();
        return std::nullopt;
    }
    auto recorded = m_userUiidDict.find(devId);
    return recorded == m_userUiidDict.end() ? std::nullopt : std::optional<std::string>(recorded->second);
}

std::string JVSceneDevicePanelManager::actionUiidText(const std::string& devId) const
{
    auto id = getUiidByDevId(devId);
    return jv_jsonString(id ? Value::dict({ { "id", *id } }) : Value::dict()).value_or("{}");
}

void JVSceneDevicePanelManager::clear()
{
    m_uiidDict = Value::dict();
    m_userUiidDict.clear();
}

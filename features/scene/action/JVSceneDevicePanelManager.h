#pragma once
// JVSceneDevicePanelManager: which device panel the scene actions of a
// device are chosen in, so that an action record can carry its panel id
// ("uiid"). The cloud's word (the action device list's "exts") wins; what
// the app recorded when it opened a panel counts only for devices the
// cloud says nothing about.
//
//   JVSceneDevicePanelManager::sharedInstance()->setUiid_forDevId("ui-7", "plug-1");
//   auto id = JVSceneDevicePanelManager::sharedInstance()->getUiidByDevId("plug-1"); // "ui-7"
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class JVSceneDevicePanelManager {
public:
    static std::shared_ptr<JVSceneDevicePanelManager> sharedInstance();

    // Device id → {"uiid": JSON text of {"id": panel id}}; anything but a
    // dictionary leaves the one before.
    void setUiidDict(const Value& dict);
    const Value& uiidDict() const { return m_uiidDict; }
    // Ignored unless both are given.
    void setUiid_forDevId(const std::string& uiid, const std::string& devId);
    std::optional<std::string> getUiidByDevId(const std::string& devId) const;
    // The "uiid" text an action of the device carries: {"id": ...} or {}.
    std::string actionUiidText(const std::string& devId) const;
    // At sign-out: the next account's devices and panels are its own.
    void clear();

private:
    Value m_uiidDict { Value::dict() };
    std::map<std::string, std::string> m_userUiidDict;
};

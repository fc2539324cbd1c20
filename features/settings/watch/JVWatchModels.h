#pragma once
// The flat records a watch shows: one device or group (JVWatchDeviceModel)
// and one scene (JVWatchSceneModel), made from the kit's records or from
// their dictionary form, and written back to it. A device or group is a
// shortcut when it has a switch data point ("null" in any letter case
// counts as none); a scene is one when it has no conditions. In the
// dictionary form texts are never missing: none, or only spaces and tabs,
// is written as "".
//
// Thread-safety: plain values.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

class JarvoSmartDeviceModel;
class JarvoSmartGroupModel;
struct JarvoSmartSceneModel;

struct JVWatchDeviceModel {
    std::string devId;
    std::string groupId;
    bool isGroup { false };
    std::string deviceName;
    std::string deviceIcon;
    std::string dpId;
    bool dpValue { false };
    bool isOnline { false };
    std::int32_t seq { 0 };
    bool isShortcut { false };
    std::shared_ptr<JarvoSmartDeviceModel> deviceModel;
    std::shared_ptr<JarvoSmartGroupModel> groupModel;

    static JVWatchDeviceModel withDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device);
    static JVWatchDeviceModel withGroup(const std::shared_ptr<JarvoSmartGroupModel>& group);
    static JVWatchDeviceModel withDictionary(const Value& dictionary);
    Value dictionary() const;
    // The id a saved choice names: the group id for a group, else the device id.
    const std::string& choiceId() const { return isGroup ? groupId : devId; }
    // The switch point's id as text; none for nil, null or "null".
    static std::string switchPointText(const Value& id);
};

struct JVWatchSceneModel {
    std::string sceneId;
    std::string code;
    std::string name;
    bool enabled { false };
    std::string subTitle;
    std::string editIcon;
    std::string displayIcon;
    std::string background;
    std::int32_t seq { 0 };
    bool isShortcut { false };
    std::shared_ptr<JarvoSmartSceneModel> sceneModel;

    static JVWatchSceneModel withScene(const std::shared_ptr<JarvoSmartSceneModel>& scene);
    static JVWatchSceneModel withDictionary(const Value& dictionary);
    Value dictionary() const;
};

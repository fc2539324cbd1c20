#pragma once
// JVSceneSelectDeviceDataSource: the pages of the device and group picker
// of scene actions: an all-devices page (groups first, then devices) and
// one page per room of the home (devices first, then groups), filtered to
// a gateway's own sub-devices for a local scene, and what a tap on a row
// leads to.
//
//   auto source = std::make_shared<JVSceneSelectDeviceDataSource>();
//   source->setDeviceType(0);
//   source->updateDeviceComplete([weak] { ... show pages ... }, showError);
//   source->selectedDeviceAtRoomIndex(page, indexPath);   // opens the next step
//
// Kinds (deviceType): 0 device actions, 1 a gateway's local scene (kind 0
// filtered by sceneExtraInfo "parentId"), 3 cameras for a face condition
// (on the first page only; a tap opens the camera's face picker), 4 door
// locks for a member condition (a tap opens the lock's member picker with
// entitySubIds), 2 devices whose points an automation may watch (the
// cloud's condition list; a tap opens the device's condition points, every
// one free: a rule may watch one point twice, "above 30 or below 10").
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/scene/action/JVJXSceneDataMappingService.h"
#include "features/scene/action/JVEditFeatureService.h"
#include "foundation/containers/JVSDKSafeMutableDictionary.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"

class JVSceneSelectDeviceDataSource {
public:
    static constexpr std::int64_t kAllDevicesKey = 1696969;

    // What a tap on a row leads to.
    struct Jump {
        enum Kind { Nothing, GroupEmpty, Offline, Panel, Functions, LockMembers, Faces, ConditionPoints } kind { Nothing };
        std::string devId;
        std::string groupId;
        std::string uiid;
        // Data point id -> value of the scene's actions on this device or group.
        Value executorProperty = Value::dict();
        bool allowMultiDP { true };
    };

    void setDeviceType(std::uint64_t kind) { m_deviceType = kind; }
    std::uint64_t deviceType() const { return m_deviceType; }
    void setSceneExtraInfo(Value extra) { m_extra = std::move(extra); }
    void setEntitySubIds(std::string ids) { m_subIds = std::move(ids); }
    void setHomeId(std::int64_t homeId) { m_homeId = homeId; }

    // Loads the home's lists; `done` runs once the pages are built, `failure`
    // instead when the cloud fails (the pages stay empty).
    void updateDeviceComplete(std::function<void()> done, std::function<void(const NSError&)> failure);
    // Builds the pages from loaded lists (what a successful load does).
    void buildPages(const JarvoSmartSceneManager::ActionTargets& targets);
    // Kinds 2, 3 and 4: every device on the first page; each room's own on
    // its page (kinds 2 and 4), or nothing there (kind 3).
    void buildConditionDevicePages(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices);
    // The room's devices, in the room's order, that are in `availableLocks`.
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> getLockDeviceListWithRoomId(std::int64_t roomId,
        const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& availableLocks) const;
    const std::string& entitySubIds() const { return m_subIds; }

    using Rows = std::vector<JVSceneMappingRow>;
    // Room key (the room's id; kAllDevicesKey for the first page) -> rows.
    using RoomRows = std::map<std::int64_t, Rows>;
    const RoomRows& deviceDataDic() const { return m_deviceData; }
    const RoomRows& groupDataDic() const { return m_groupData; }
    // Each page's rows by room key, as combined from the two above.
    const RoomRows& combinedDataDic() const { return m_combined; }
    // Page index -> room key.
    const JVSDKSafeMutableDictionary<std::size_t, std::int64_t>& roomsShowDictionary() const { return m_roomsShow; }
    // The copy of combinedDataDic the pages read from.
    const JVSDKSafeMutableDictionary<std::int64_t, Rows>& roomDevicesDic() const { return m_roomDevices; }
    const std::vector<std::string>& roomsShowArray() const { return m_titles; }
    std::vector<JVSceneMappingRow> devicesAtRoomIndex(std::size_t index) const;
    const Value& extendsDictionary() const { return m_extends; }

    // The kind-1 filter: a gateway's own sub-devices only.
    std::vector<JVSceneMappingRow> dataFilter(const std::vector<JVSceneMappingRow>& rows) const;
    // Performs a tap on a row of a page: the step below, opened.
    void selectedDeviceAtRoomIndex(std::size_t page, const NSIndexPath& indexPath) const;
    void jump(const JVSceneMappingRow& row) const;
    // What a tap on a row leads to, opening nothing.
    Jump stepAtRoomIndex(std::size_t page, std::size_t row) const;
    Jump stepOf(const JVSceneMappingRow& row) const;
    // The merged executor properties of the scene's device and group actions
    // on `entityId`, later ones winning.
    static Value usedExecutorProperty(const std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>& actions,
        const std::string& entityId);

private:
    void open(const Jump& step) const;
    // The rooms of the home, in its order.
    std::vector<std::shared_ptr<JarvoSmartRoomModel>> rooms() const;
    void loadDevices(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices);
    void loadGroups(const std::vector<std::shared_ptr<JarvoSmartGroupModel>>& groups);
    void combineDeviceAndGroup();
    void makeDeviceCaches();

    std::uint64_t m_deviceType { 0 };
    Value m_extra = Value::dict();
    std::string m_subIds;
    std::int64_t m_homeId { 0 };
    Value m_extends = Value::dict();
    std::vector<std::string> m_titles;
    RoomRows m_deviceData, m_groupData, m_combined;
    JVSDKSafeMutableDictionary<std::size_t, std::int64_t> m_roomsShow;
    JVSDKSafeMutableDictionary<std::int64_t, Rows> m_roomDevices;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

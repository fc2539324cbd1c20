#pragma once
// JarvoSmartSceneManager: the kit's one object for a home's scenes taken
// together: the list (kept in the scene cache, served from it when the
// cloud fails, then marked stale), recommended and collected templates,
// the order, the execution log, and automation changes the cloud reports
// over MQTT 401 (kNotificationAutoSceneUpdate), passed to its delegate.
// Sign-out clears the cache, memory and file.
//
//   manager->getSceneListWithHomeId(homeId, [](const SceneList& scenes, bool stale) { ... }, onError);
//
// Thread-safety: call on the main thread; every operation ends in exactly
// one of its blocks there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "sdk/scene/Model/JarvoSmartSceneLogModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVSceneService;
class JarvoSmartDeviceModel;
class JarvoSmartGroupModel;
class JVSceneCoverService;
class JVSmartLocationService;

class JarvoSmartSceneManagerDelegate {
public:
    virtual ~JarvoSmartSceneManagerDelegate() = default;
    // "update", "enable" or "disable" and the rule's id.
    virtual void sceneManager_state_sceneId(const std::string& state, const std::string& sceneId) = 0;
};

class JarvoSmartSceneManager : public std::enable_shared_from_this<JarvoSmartSceneManager> {
public:
    using SceneList = std::vector<std::shared_ptr<JarvoSmartSceneModel>>;
    // `stale`: the cloud failed and the list is the cached one.
    using ListSuccess = std::function<void(const SceneList& scenes, bool stale)>;
    using TemplatesSuccess = std::function<void(const SceneList& scenes)>;
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;

    static std::shared_ptr<JarvoSmartSceneManager> sharedInstance();
    // Observes 401 changes, and sign-out, which clears the scene cache;
    // sharedInstance() calls it once.
    void observeAutomationChanges();

    void setDelegate(const std::shared_ptr<JarvoSmartSceneManagerDelegate>& delegate) { m_delegate = delegate; }

    void getSceneListWithHomeId(std::int64_t homeId, ListSuccess success, Failure failure);
    void getRecommendedSceneListWithHomeId(std::int64_t homeId, TemplatesSuccess success, Failure failure);
    void getCollectionSceneListWithHomeId(std::int64_t homeId, TemplatesSuccess success, Failure failure);
    // The rules granted to the signed-in custom member of the home.
    void getChildSceneListWithHomeId(std::int64_t homeId, TemplatesSuccess success, Failure failure);
    void matchRecommendLibraryWithHomeId(std::int64_t homeId, Done success, Failure failure);
    void sortSceneWithHomeId(std::int64_t homeId, const std::vector<std::string>& sceneIds, Done success,
        Failure failure);
    void getSmartSceneLogWithHomeId(std::int64_t homeId, std::int64_t startTime, std::int64_t endTime, int size,
        const std::optional<std::string>& lastId, std::int64_t lastRecordTime,
        std::function<void(const JarvoSmartSceneLogModel&)> success, Failure failure);
    void getSmartSceneLogDetailWithHomeId(std::int64_t homeId, const std::optional<std::string>& eventId,
        std::int64_t startTime, std::int64_t endTime, std::int64_t returnType,
        std::function<void(const std::vector<JarvoSmartSceneLogDetailModel>&)> success, Failure failure);
    // The cloud's looks for rules, answered unchanged: {"coverColors",
    // "coverIconList", "coverPics"}; the covers alone as a list of URLs.
    void getSmartSceneCustomStyleListWithSuccess(std::function<void(const Value&)> success, Failure failure);
    void getSmartSceneBackgroundCoverWithSuccess(std::function<void(const Value&)> success, Failure failure);
    // The data points of a device an automation may watch
    // ("jarvo.m.linkage.condition.source" 3.0).
    void getCondicationDeviceDPListWithDevId(const std::string& devId,
        std::function<void(const std::vector<JarvoSmartSceneDPModel>&)> success, Failure failure);
    // The points an action may set on a device ("jarvo.m.action.list" 1.0)
    // or a group (2.0, its first member's).
    void getActionDeviceDPListWithDevId(const std::string& devId,
        std::function<void(const std::vector<JarvoSmartSceneDPModel>&)> success, Failure failure);
    void getActionGroupDPListWithGroupId(const std::string& groupId,
        std::function<void(const std::vector<JarvoSmartSceneDPModel>&)> success, Failure failure);

    // The pickers' devices, in the cloud's order; ids the device cache does
    // not hold are left out. The condition and action lists, and the
    // devices and groups of actions, are kept by id for the room filters.
    using Devices = std::vector<std::shared_ptr<JarvoSmartDeviceModel>>;
    using Groups = std::vector<std::shared_ptr<JarvoSmartGroupModel>>;
    using DevicesSuccess = std::function<void(const Devices&)>;
    void getConditionDeviceListWithHomeId(std::int64_t homeId, DevicesSuccess success, Failure failure);
    void getActionDeviceListWithHomeId(std::int64_t homeId, DevicesSuccess success, Failure failure);
    // Cameras that recognise faces; door locks that tell who unlocked.
    void getFaceDeviceListWithHomeId(std::int64_t homeId, DevicesSuccess success, Failure failure);
    void getLockDeviceListWithHomeId(std::int64_t homeId, DevicesSuccess success, Failure failure);
    struct ActionTargets {
        Devices deviceList;
        Groups groupList;
        // The cloud's "exts" per device id (the panel that composes its actions).
        Value extendsDictionary = Value::dict();
    };
    void getActionGroupListAndDeviceListWithHomeId(std::int64_t homeId, std::function<void(const ActionTargets&)> success,
        Failure failure);
    // A room's share of what the last list of that kind answered, in the
    // room's order; no call. Nothing before that list has loaded.
    Devices getConditionDeviceListWithRoomId(std::int64_t roomId) const;
    Devices getActionDeviceListWithRoomId(std::int64_t roomId) const;
    Groups getActionGroupListWithRoomId(std::int64_t roomId) const;
    const std::vector<std::string>& conditionData() const { return m_conditionData; }
    const std::vector<std::string>& actionData() const { return m_actionData; }
    const std::vector<std::string>& groupData() const { return m_groupData; }
    // Sign-out forgets them.
    void forgetPickerLists();

    // Every condition a home may use ("jarvo.m.linkage.condition.all" 3.0):
    // the weather's and the devices' choices.
    struct ConditionCatalogue {
        std::vector<JarvoSmartSceneDPModel> envConditions;
        std::vector<JarvoSmartSceneDPModel> devConditions;
    };
    // The weather's choices alone ("jarvo.m.linkage.condition.env").
    void getConditionListWithFahrenheit(bool fahrenheit,
        std::function<void(const std::vector<JarvoSmartSceneDPModel>&)> success, Failure failure);
    void getAllConditionListWithFahrenheit(bool fahrenheit, std::int64_t homeId,
        std::function<void(const ConditionCatalogue&)> success, Failure failure);
    void getAllConditionListWithFahrenheit(bool fahrenheit, const std::optional<std::string>& windSpeedUnit,
        std::int64_t homeId, std::function<void(const ConditionCatalogue&)> success, Failure failure);
    using CitiesSuccess = std::function<void(const std::vector<JarvoSmartCityModel>&)>;
    using CitySuccess = std::function<void(const JarvoSmartCityModel&)>;
    // Weather cities; a city answer that is not a record fails.
    void getCityListWithCountryCode(const std::string& countryCode, CitiesSuccess success, Failure failure);
    void getCityInfoWithLatitude_longitude(const std::string& latitude, const std::string& longitude, CitySuccess success,
        Failure failure);
    void getCityInfoWithCityId(const std::string& cityId, CitySuccess success, Failure failure);
    void cancelRequest();

    // Marks templates 1 without conditions, 2 with (recommended or collected).
    static void markTemplates(SceneList& scenes, bool recommended);

private:
    std::shared_ptr<JVSceneService> service();
    std::shared_ptr<JVSceneCoverService> coverService();
    std::shared_ptr<JVSmartLocationService> locationService();

    void actionPoints(const Value& params, const std::string& version, const std::string& devId,
        std::function<void(const std::vector<JarvoSmartSceneDPModel>&)> success, Failure failure);
    void deviceList(std::int64_t homeId, const std::string& api, std::vector<std::string>* kept, DevicesSuccess success,
        Failure failure);
    Devices roomDevices(std::int64_t roomId, const std::vector<std::string>& kept) const;

    std::weak_ptr<JarvoSmartSceneManagerDelegate> m_delegate;
    std::vector<std::string> m_conditionData, m_actionData, m_groupData;
    // The home of the last list kept: its rooms are the ones filtered.
    std::int64_t m_listHomeId { 0 };
    std::shared_ptr<JVSceneService> m_service;
    std::shared_ptr<JVSceneCoverService> m_coverService;
    std::shared_ptr<JVSmartLocationService> m_locationService;
    std::shared_ptr<int> m_observerOwner = std::make_shared<int>(0);
};

#include "sdk/scene/Service/JarvoSmartSceneManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "sdk/device/Model/JVRecordText.h"
#include "sdk/scene/Model/JVSceneError.h"
#include "sdk/scene/Service/JVSceneCoverService.h"
#include "sdk/scene/Service/JVSceneService.h"
#include "sdk/scene/Service/JVSmartLocationService.h"
#include "sdk/scene/Service/JarvoSmartSceneCacheService.h"

std::shared_ptr<JarvoSmartSceneManager> JarvoSmartSceneManager::sharedInstance()
{
    static auto& instance = *new auto([] {
        auto manager = std::make_shared<JarvoSmartSceneManager>();
        manager->observeAutomationChanges();
        return manager;
    }());
    return instance;
}

void JarvoSmartSceneManager::observeAutomationChanges()
{
    std::weak_ptr<JarvoSmartSceneManager> weak = weak_from_this();
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kNotificationAutoSceneUpdate,
        [weak](const NSNotification& n) {
            auto self = weak.lock();
            auto delegate = self ? self->m_delegate.lock() : nullptr;
            if (!delegate)
                return;
            Value body = JVNotificationPayload::valueOf(n);
            delegate->sceneManager_state_sceneId(jv_recordScalarText(body["type"]), jv_recordScalarText(body["ruleId"]));
        });
    // The account's scenes do not outlive its session, on disk neither.
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kNotificationLogout, [weak](const NSNotification&) {
        auto clear = [weak] {
            JarvoSmartSceneCacheService::sharedInstance()->clear();
            // Nor the picker lists' ids.
            if (auto self = weak.lock())
                self->forgetPickerLists();
        };
        if (DispatchQueue::isMainThread())
            clear();
        else
            DispatchQueue::main()->async(clear);
    });
}

std::shared_ptr<JVSceneService> JarvoSmartSceneManager::service()
{
    if (!m_service)
        m_service = std::make_shared<JVSceneService>();
    return m_service;
}

std::shared_ptr<JVSceneCoverService> JarvoSmartSceneManager::coverService()
{
    if (!m_coverService)
        m_coverService = std::make_shared<JVSceneCoverService>();
    return m_coverService;
}

std::shared_ptr<JVSmartLocationService> JarvoSmartSceneManager::locationService()
{
    if (!m_locationService)
        m_locationService = std::make_shared<JVSmartLocationService>();
    return m_locationService;
}

void JarvoSmartSceneManager::cancelRequest()
{
    if (m_service)
        m_service->cancel();
    m_service.reset();
    if (m_locationService)
        m_locationService->cancel();
    m_locationService.reset();
    if (m_coverService)
        m_coverService->cancel();
    m_coverService.reset();
}

void JarvoSmartSceneManager::markTemplates(SceneList& scenes, bool recommended)
{
    for (auto& scene : scenes) {
        std::uint64_t mark = scene->conditions.empty() ? 1 : 2;
        (recommended ? scene->recommendType : scene->collectionType) = mark;
    }
}

void JarvoSmartSceneManager::getSceneListWithHomeId(std::int64_t homeId, ListSuccess success, Failure failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const SceneList&, bool>(std::move(success), std::move(failure));
    service()->getSmartSceneListWithHomeId(homeId,
        [done, homeId](const Value& result) {
            SceneList scenes = JarvoSmartSceneModel::listFromJSON(result);
            auto cache = JarvoSmartSceneCacheService::sharedInstance();
            cache->updateSceneList(scenes);
            if (result.isArray())
                cache->updateSceneListToDisk(result, homeId);
            done(scenes, false);
        },
        [done, failed, homeId](const NSError& error) {
            auto cache = JarvoSmartSceneCacheService::sharedInstance();
            auto cached = cache->loadSceneListFromDiskWithHomeId(homeId);
            if (!cached)
                return failed(error);
            cache->updateSceneList(*cached);
            done(*cached, true);
        });
}

void JarvoSmartSceneManager::getRecommendedSceneListWithHomeId(std::int64_t homeId, TemplatesSuccess success,
    Failure failure)
{
    service()->getRecommendedSceneListWithHomeId(homeId,
        [success](const Value& result) {
            SceneList scenes = JarvoSmartSceneModel::listFromJSON(result);
            markTemplates(scenes, true);
            if (success)
                success(scenes);
        },
        std::move(failure));
}

void JarvoSmartSceneManager::getChildSceneListWithHomeId(std::int64_t homeId, TemplatesSuccess success, Failure failure)
{
    service()->getChildSceneListWithHomeId(homeId,
        [success](const Value& result) {
            if (success)
                success(JarvoSmartSceneModel::listFromJSON(result));
        },
        std::move(failure));
}

void JarvoSmartSceneManager::matchRecommendLibraryWithHomeId(std::int64_t homeId, Done success, Failure failure)
{
    service()->matchRecommendLibraryWithHomeId(homeId, std::move(success), std::move(failure));
}

void JarvoSmartSceneManager::getCollectionSceneListWithHomeId(std::int64_t homeId, TemplatesSuccess success,
    Failure failure)
{
    service()->getCollectionSceneListWithHomeId(homeId,
        [success](const Value& result) {
            SceneList scenes = JarvoSmartSceneModel::listFromJSON(result);
            markTemplates(scenes, false);
            if (success)
                success(scenes);
        },
        std::move(failure));
}

void JarvoSmartSceneManager::sortSceneWithHomeId(std::int64_t homeId, const std::vector<std::string>& sceneIds,
    Done success, Failure failure)
{
    Value ids = Value::array();
    for (const auto& id : sceneIds)
        ids.append(id);
    service()->sortSceneWithHomeId(homeId, Value::dict({ { "sortedRuleIds", ids.toJSON() } }), std::move(success),
        std::move(failure));
}

void JarvoSmartSceneManager::getSmartSceneLogWithHomeId(std::int64_t homeId, std::int64_t startTime,
    std::int64_t endTime, int size, const std::optional<std::string>& lastId, std::int64_t lastRecordTime,
    std::function<void(const JarvoSmartSceneLogModel&)> success, Failure failure)
{
    Value params = Value::dict({ { "startTime", startTime }, { "endTime", endTime }, { "size", size } });
    if (lastId)
        params.set("lastId", *lastId);
    if (lastRecordTime > 0)
        params.set("lastRecordTime", lastRecordTime);
    service()->getSmartSceneLogWithHomeId(homeId, params,
        [success](const Value& result) {
            if (success)
                success(JarvoSmartSceneLogModel::fromJSON(result));
        },
        std::move(failure));
}

void JarvoSmartSceneManager::getSmartSceneLogDetailWithHomeId(std::int64_t homeId,
    const std::optional<std::string>& eventId, std::int64_t startTime, std::int64_t endTime, std::int64_t returnType,
    std::function<void(const std::vector<JarvoSmartSceneLogDetailModel>&)> success, Failure failure)
{
    Value params = Value::dict({ { "startTime", startTime }, { "endTime", endTime }, { "returnType", returnType } });
    if (eventId)
        params.set("eventId", *eventId);
    service()->getSmartSceneLogDetailWithHomeId(homeId, params,
        [success](const Value& result) {
            if (success)
                success(JarvoSmartSceneLogDetailModel::listFromJSON(result));
        },
        std::move(failure));
}

void JarvoSmartSceneManager::getSmartSceneCustomStyleListWithSuccess(std::function<void(const Value&)> success,
    Failure failure)
{
    coverService()->getSmartSceneCustomStyleListWithSuccess_failure(std::move(success), std::move(failure));
}

void JarvoSmartSceneManager::getSmartSceneBackgroundCoverWithSuccess(std::function<void(const Value&)> success,
    Failure failure)
{
    coverService()->getSmartSceneBackgroundCoverWithsuccess_failure(std::move(success), std::move(failure));
}

void JarvoSmartSceneManager::getCondicationDeviceDPListWithDevId(const std::string& devId,
    std::function<void(const std::vector<JarvoSmartSceneDPModel>&)> success, Failure failure)
{
    service()->getCondicationDPListWithParams(Value::dict({ { "devId", devId } }),
        [success, failure](const Value& result) {
            if (!result.isArray()) {
                if (failure)
                    failure(NSError("JVSceneErrorDomain", 1501, "the cloud did not answer the device's condition points"));
                return;
            }
            auto list = JarvoSmartSceneDPModel::listFromJSON(result);
            // The cloud's records name their device; a record without one is this device's.
            for (auto& dp : list)
                if (dp.devId.empty())
                    dp.devId = dp.entityId.empty() ? std::string() : dp.entityId;
            if (success)
                success(list);
        },
        std::move(failure));
}

void JarvoSmartSceneManager::getActionDeviceDPListWithDevId(const std::string& devId,
    std::function<void(const std::vector<JarvoSmartSceneDPModel>&)> success, Failure failure)
{
    actionPoints(Value::dict({ { "devId", devId } }), "1.0", devId, std::move(success), std::move(failure));
}

void JarvoSmartSceneManager::getActionGroupDPListWithGroupId(const std::string& groupId,
    std::function<void(const std::vector<JarvoSmartSceneDPModel>&)> success, Failure failure)
{
    actionPoints(Value::dict({ { "groupId", groupId } }), "2.0", "", std::move(success), std::move(failure));
}

void JarvoSmartSceneManager::actionPoints(const Value& params, const std::string& version, const std::string& devId,
    std::function<void(const std::vector<JarvoSmartSceneDPModel>&)> success, Failure failure)
{
    service()->getActionDPListWithParams(params, version,
        [success, failure, devId](const Value& result) {
            if (!result.isArray()) {
                if (failure)
                    failure(NSError("JVSceneErrorDomain", 1501, "the cloud did not answer the action points"));
                return;
            }
            auto list = JarvoSmartSceneDPModel::listFromJSON(result);
            for (auto& dp : list)
                if (dp.devId.empty())
                    dp.devId = !dp.entityId.empty() ? dp.entityId : devId;
            if (success)
                success(list);
        },
        std::move(failure));
}

namespace {

JarvoSmartRequest::Success oneCity(JarvoSmartSceneManager::CitySuccess success, JarvoSmartSceneManager::Failure failure)
{
    return [success, failure](const Value& result) {
        if (!result.isDictionary()) {
            if (failure)
                failure(JVSceneError::make("the cloud did not answer a city"));
            return;
        }
        if (success)
            success(JarvoSmartCityModel::fromJSON(result));
    };
}

} // namespace

void JarvoSmartSceneManager::getCityListWithCountryCode(const std::string& countryCode, CitiesSuccess success, Failure failure)
{
    locationService()->getCityListWithCountryCode(countryCode,
        [success](const Value& result) {
            std::vector<JarvoSmartCityModel> cities;
            for (const auto& entry : result.arrayValue())
                if (entry.isDictionary())
                    cities.push_back(JarvoSmartCityModel::fromJSON(entry));
            if (success)
                success(cities);
        },
        std::move(failure));
}

void JarvoSmartSceneManager::getCityInfoWithLatitude_longitude(const std::string& latitude, const std::string& longitude,
    CitySuccess success, Failure failure)
{
    locationService()->getCityInfo(latitude, longitude, oneCity(std::move(success), failure), failure);
}

void JarvoSmartSceneManager::getCityInfoWithCityId(const std::string& cityId, CitySuccess success, Failure failure)
{
    locationService()->getCityInfoByCityId(cityId, oneCity(std::move(success), failure), failure);
}

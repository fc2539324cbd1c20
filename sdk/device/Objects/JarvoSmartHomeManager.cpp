#include "sdk/device/Objects/JarvoSmartHomeManager.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceKitLog.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheArchive.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVHomeService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"

JarvoSmartHomeManager::~JarvoSmartHomeManager()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

std::shared_ptr<JarvoSmartRequest> JarvoSmartHomeManager::request()
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    return m_request;
}

std::vector<std::shared_ptr<JarvoSmartHomeModel>> JarvoSmartHomeManager::homes() const
{
    return JVHomeCacheService::sharedInstance()->getHomeList();
}

void JarvoSmartHomeManager::setDelegate(const std::shared_ptr<JarvoSmartHomeManagerDelegate>& delegate)
{
    m_delegate = delegate;
    auto& center = NSNotificationCenter::defaultCenter();
    center.removeObserver(m_observerOwner.get());
    std::weak_ptr<JarvoSmartHomeManager> weak = weak_from_this();
    center.addObserver(m_observerOwner, kNotificationHomeAdded, [weak](const NSNotification& n) {
        auto self = weak.lock();
        auto d = self ? self->delegate() : nullptr;
        if (d)
            d->homeManager_didAddHome(*self,
                JVHomeCacheService::sharedInstance()->getHomeInfoWithHomeId(jvsdk_toInt(JVNotificationPayload::valueOf(n)["homeId"])));
    });
    center.addObserver(m_observerOwner, kNotificationHomeRemoved, [weak](const NSNotification& n) {
        std::int64_t homeId = jvsdk_toInt(JVNotificationPayload::valueOf(n)["homeId"]);
        if (auto self = weak.lock())
            if (auto d = self->delegate())
                d->homeManager_didRemoveHome(*self, homeId);
        JVHomeCacheArchive::removeDetailOfHome(JVSessionTag::current().account(), homeId);
    });
    auto channel = jvDeviceKitChannel();
    channel->removeDelegate(shared_from_this());
    channel->addDelegate(shared_from_this());
}

void JarvoSmartHomeManager::mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t state,
    const std::optional<NSError>&)
{
    if (state != 2)
        return;
    if (auto d = delegate())
        d->serviceConnectedSuccess();
}

void JarvoSmartHomeManager::getHomeListWithSuccess(HomesSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::vector<std::shared_ptr<JarvoSmartHomeModel>>&>(success, failure);
    JVSessionTag tag = JVSessionTag::current();
    request()->requestWithApiName("jarvo.m.location.list", Value::dict(), "3.0",
        [tag, done, failed](const Value& list) {
            if (!tag.isCurrent()) {
                // Another account's homes never reach this one's cache or archive.
                failed(NSError("JarvoSmartErrorDomain", JVHomeService::kErrorSessionEnded,
                    "the account changed during the load"));
                return;
            }
            DispatchQueue::global()->async([tag, list] {
                if (auto status = JVHomeCacheArchive::writeHomeList(tag, list); !status)
                    JV_DEVICE_LOG_WARN("home list archive not written: " + status.error().message());
            });
            std::vector<std::shared_ptr<JarvoSmartHomeModel>> homes;
            for (const auto& item : list.arrayValue())
                if (auto home = JarvoSmartHomeModel::fromJSON(item))
                    homes.push_back(home);
            JVSessionScope scope(tag);
            JVHomeCacheService::sharedInstance()->updateHomesList(homes);
            done(homes);
        },
        failed);
}

void JarvoSmartHomeManager::addHomeWithName(const std::string& name, const std::string& geoName,
    const std::vector<std::string>& rooms, double latitude, double longitude, IdSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<std::int64_t>(success, failure);
    Value names = Value::array();
    for (const auto& room : rooms)
        names.append(room);
    Value params = Value::dict({ { "name", name }, { "rooms", names } });
    if (!geoName.empty())
        params.set("geoName", geoName);
    if (latitude != 0 || longitude != 0) {
        params.set("lat", latitude);
        params.set("lon", longitude);
    }
    request()->requestWithApiName("jarvo.m.location.add", params, "2.0",
        [name, geoName, latitude, longitude, done](const Value& result) {
            auto home = std::make_shared<JarvoSmartHomeModel>();
            home->setHomeId(jvsdk_toInt(result["gid"]));
            home->setName(name);
            home->setGeoName(geoName);
            home->setLatitude(latitude);
            home->setLongitude(longitude);
            home->setDisplayOrder(jvsdk_toInt(result["displayOrder"]));
            home->setDealStatus(2);
            home->setRole(2);
            home->setAdmin(true);
            JVHomeCacheService::sharedInstance()->addHomeInfo(home);
            done(home->homeId());
        },
        failed);
}

void JarvoSmartHomeManager::sortHomeList(const std::vector<std::shared_ptr<JarvoSmartHomeModel>>& homes,
    SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    Value gids = Value::array();
    for (const auto& home : homes)
        if (home)
            gids.append(home->homeId());
    request()->requestWithApiName("jarvo.m.location.sort", Value::dict({ { "gids", gids } }), "1.0",
        [done](const Value& result) {
            std::vector<std::shared_ptr<JarvoSmartHomeModel>> sorted;
            for (const auto& item : result.arrayValue()) {
                if (!item.contains("id"))
                    continue;
                auto home = JarvoSmartHome::homeWithHomeId(jvsdk_toInt(item["id"]))->homeModel();
                if (!home)
                    continue;
                home->setDisplayOrder(jvsdk_toInt(item["displayOrder"]));
                sorted.push_back(home);
            }
            JVHomeCacheService::sharedInstance()->updateHomesList(sorted);
            done();
        },
        failed);
}

void JarvoSmartHomeManager::joinFamilyWithHomeId(std::int64_t homeId, bool action, BoolSuccess success,
    FailureBlock failure)
{
    JarvoSmartHome::homeWithHomeId(homeId)->joinFamilyWithAccept(action, std::move(success), std::move(failure));
}

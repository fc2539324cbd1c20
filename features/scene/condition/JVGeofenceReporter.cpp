#include "features/scene/condition/JVGeofenceReporter.h"

#include <algorithm>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/condition/JVGeofenceCondition.h"
#include "features/scene/condition/JVGeofenceUtil.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"

namespace {

bool hasFence(const JarvoSmartSceneModel& scene, bool withoutId)
{
    for (const auto& c : scene.conditions)
        if (c && c->entityType == JVGeofenceCondition::kEntityType
            && (!withoutId || !c->entityId.starts_with("fence-")))
            return true;
    return false;
}

} // namespace

std::shared_ptr<JVGeofenceReporter> JVGeofenceReporter::start()
{
    auto reporter = std::make_shared<JVGeofenceReporter>();
    reporter->m_manager = std::make_shared<CLLocationManager>();
    reporter->m_manager->setDelegate(reporter);
    std::weak_ptr<JVGeofenceReporter> weak = reporter;
    NSNotificationCenter::defaultCenter().addObserver(reporter, kNotificationAutoSceneUpdate,
        [](const NSNotification&) {
            std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
            JarvoSmartSceneManager::sharedInstance()->getSceneListWithHomeId(homeId,
                [homeId](const JarvoSmartSceneManager::SceneList& scenes, bool stale) {
                    if (!stale)
                        reconcile(homeId, scenes);
                },
                [](const NSError& error) { JVLOG(2, "JVGeofence", "fences not brought in line: %s", error.message().c_str()); });
        });
    NSNotificationCenter::defaultCenter().addObserver(reporter, kNotificationSmartSceneCreateSmartSuccess,
        [weak](const NSNotification& note) {
            if (auto self = weak.lock())
                self->automationSaved(JarvoSmartSceneModel::fromJSON(note.userInfo["sceneModel"]));
        });
    return reporter;
}

namespace {

std::shared_ptr<JVGeofenceReporter>& sharedSlot()
{
    static std::shared_ptr<JVGeofenceReporter>& reporter = *new std::shared_ptr<JVGeofenceReporter>();
    return reporter;
}

} // namespace

std::shared_ptr<JVGeofenceReporter> JVGeofenceReporter::shared()
{
    auto& slot = sharedSlot();
    if (!slot)
        slot = start();
    return slot;
}

void JVGeofenceReporter::reset() { sharedSlot().reset(); }

JVGeofenceReporter::~JVGeofenceReporter() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void JVGeofenceReporter::locationManager_didEnterRegion(CLLocationManager&, const CLCircularRegion& region)
{
    report(region, "enter");
}

void JVGeofenceReporter::locationManager_didExitRegion(CLLocationManager&, const CLCircularRegion& region)
{
    report(region, "exit");
}

void JVGeofenceReporter::report(const CLCircularRegion& region, const char* action)
{
    auto fence = JVGeofenceUtil::fenceIdOfIdentifier(region.identifier);
    if (!fence)
        return;
    ++m_reports;
    auto request = std::make_shared<JarvoSmartRequest>();
    std::weak_ptr<JVGeofenceReporter> weak = weak_from_this();
    // Nobody waits for the answer; a refusal is only logged.
    request->requestWithApiName(kApi, Value::dict({ { "fenceId", *fence }, { "action", action } }), kApiVersion,
        [request, weak](const Value&) {
            if (auto self = weak.lock())
                ++self->m_answered;
        },
        [request, weak](const NSError& error) {
            JVLOG(2, "JVGeofence", "fence report refused: %s", error.message().c_str());
            if (auto self = weak.lock())
                ++self->m_answered;
        });
}

void JVGeofenceReporter::reconcile(std::int64_t homeId, const std::vector<std::shared_ptr<JarvoSmartSceneModel>>& scenes)
{
    std::vector<CLCircularRegion> wanted;
    for (const auto& scene : scenes)
        if (scene && scene->enabled && !scene->isManualScene())
            for (const auto& c : scene->conditions)
                if (c)
                    if (auto region = JVGeofenceUtil::regionOf(*c, homeId))
                        wanted.push_back(*region);
    auto manager = std::make_shared<CLLocationManager>();
    const std::string prefix = std::to_string(homeId) + "_";
    for (const auto& region : CLLocationManager::monitoredRegions()) {
        bool keep = false;
        for (const auto& w : wanted)
            keep = keep || w.identifier == region.identifier;
        if (region.identifier.starts_with(prefix) && !keep)
            manager->stopMonitoringForRegion(region.identifier);
    }
    // A region already watched as it is keeps the side it learnt.
    auto same = [](const CLCircularRegion& a, const CLCircularRegion& b) {
        return a.identifier == b.identifier && a.center.latitude == b.center.latitude
            && a.center.longitude == b.center.longitude && a.radius == b.radius && a.notifyOnEntry == b.notifyOnEntry
            && a.notifyOnExit == b.notifyOnExit;
    };
    auto watched = CLLocationManager::monitoredRegions();
    for (const auto& w : wanted)
        if (std::none_of(watched.begin(), watched.end(), [&](const CLCircularRegion& r) { return same(r, w); }))
            manager->startMonitoringForRegion(w);
}

void JVGeofenceReporter::automationSaved(const std::shared_ptr<JarvoSmartSceneModel>& saved)
{
    if (!saved || saved->isManualScene() || !hasFence(*saved, false))
        return;
    if (!hasFence(*saved, true)) {
        JVGeofenceUtil().startMonitorWithConditionModels(saved->conditions);
        return;
    }
    // The editor kept only what it sent: the fence ids are in the cloud's record.
    std::string sceneId = saved->sceneId;
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    JarvoSmartSceneManager::sharedInstance()->getSceneListWithHomeId(homeId,
        [sceneId](const JarvoSmartSceneManager::SceneList& scenes, bool stale) {
            if (stale)
                return;
            for (const auto& scene : scenes)
                if (scene && scene->sceneId == sceneId && !hasFence(*scene, true))
                    JVGeofenceUtil().startMonitorWithConditionModels(scene->conditions);
        },
        [](const NSError& error) { JVLOG(2, "JVGeofence", "no fences for a saved automation: %s", error.message().c_str()); });
}

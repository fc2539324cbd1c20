#include "features/scene/condition/JVGeofenceUtil.h"

#include <cmath>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/condition/JVGeofenceCondition.h"
#include "foundation/localization/NSStringJVLocalized.h"

JVGeofenceUtil::JVGeofenceUtil()
    : m_manager(std::make_shared<CLLocationManager>())
{
}

std::string JVGeofenceUtil::identifier(std::int64_t homeId, const std::string& entityId)
{
    return std::to_string(homeId) + "_" + entityId;
}

std::string JVGeofenceUtil::getIdentifyWithEntityId(const std::string& entityId)
{
    return identifier(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(), entityId);
}

std::optional<std::string> JVGeofenceUtil::fenceIdOfIdentifier(const std::string& identifier)
{
    auto cut = identifier.find('_');
    if (cut == std::string::npos || cut + 1 >= identifier.size())
        return std::nullopt;
    return identifier.substr(cut + 1);
}

std::optional<CLCircularRegion> JVGeofenceUtil::regionOf(const JarvoSmartSceneConditionModel& c, std::int64_t homeId)
{
    if (c.entityType != JVGeofenceCondition::kEntityType || c.entityId.empty())
        return std::nullopt;
    auto place = JVGeofenceCondition::geoLocation(c);
    double radius = JVGeofenceCondition::geoRadius(c);
    auto type = JVGeofenceCondition::fenceType(c);
    // No centre, no region: a circle at (0, 0) would never be the user's place.
    if (!place || !(radius > 0) || !std::isfinite(radius) || type == JVGeofenceCondition::Unknown)
        return std::nullopt;
    CLCircularRegion region;
    region.identifier = identifier(homeId, c.entityId);
    region.center = place->coordinate();
    region.radius = radius;
    region.notifyOnEntry = type == JVGeofenceCondition::Enter;
    region.notifyOnExit = type == JVGeofenceCondition::Exit;
    return region;
}

void JVGeofenceUtil::startMonitorWithConditionModels(const std::vector<ConditionPtr>& conditions)
{
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    for (const auto& c : conditions)
        if (c)
            if (auto region = regionOf(*c, homeId)) {
                // Starting replaces a region of the same name.
                m_manager->startMonitoringForRegion(*region);
            }
}

void JVGeofenceUtil::stopMonitorWithConditionModels(const std::vector<ConditionPtr>& conditions)
{
    for (const auto& c : conditions)
        if (c && c->entityType == JVGeofenceCondition::kEntityType && !c->entityId.empty())
            m_manager->stopMonitoringForRegion(getIdentifyWithEntityId(c->entityId));
}

void JVGeofenceUtil::removeMonitorWithActionModel(const JarvoSmartSceneModel& automation)
{
    stopMonitorWithConditionModels(automation.conditions);
}

void JVGeofenceUtil::removeCurrentHomeMonitors()
{
    const std::string prefix = std::to_string(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId()) + "_";
    for (const auto& region : CLLocationManager::monitoredRegions())
        if (region.identifier.starts_with(prefix))
            m_manager->stopMonitoringForRegion(region.identifier);
}

void JVGeofenceUtil::removeAllMonitors()
{
    for (const auto& region : CLLocationManager::monitoredRegions())
        m_manager->stopMonitoringForRegion(region.identifier);
}

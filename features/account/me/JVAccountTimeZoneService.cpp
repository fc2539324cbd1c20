/*
 * Fetches the time-zone list, keeps the latest one and finds the signed-in user's zone in a list
 * the caller passes in. A request object is made on the first fetch and used again for later ones
 * until reset drops it together with the list.
 */
#include "features/account/me/JVAccountTimeZoneService.h"

#include "sdk/base/account/JarvoSmartUser.h"

std::shared_ptr<JVAccountTimeZoneService> JVAccountTimeZoneService::sharedInstance()
{
    // The pointer lives on the heap and is never deleted, so the service is not destroyed with
    // other statics at exit.
    static const auto& instance = *new auto(std::make_shared<JVAccountTimeZoneService>());
    return instance;
}

void JVAccountTimeZoneService::getTimeZoneList(ListSuccess success, std::function<void(const NSError&)> failure)
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    std::weak_ptr<JVAccountTimeZoneService> weak = weak_from_this();
    m_request->requestWithApiName("jarvo.m.timezone.list", Value(), "1.0",
        [weak, success](const Value& result) {
            std::vector<JVTimeZoneModel> zones;
            // Entries that are not dictionaries are skipped, so the list can be shorter than the
            // answer, or empty.
            for (const auto& entry : result.arrayValue())
                if (entry.isDictionary())
                    zones.push_back(JVTimeZoneModel::fromJSON(entry));
            // Stored before success runs, so a caller that reads timeZoneList() from its block
            // already sees the new list.
            if (auto self = weak.lock())
                self->m_timeZoneList = zones;
            if (success)
                success(zones);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

std::optional<std::string> JVAccountTimeZoneService::getTimeZoneDisplayWithList(const std::vector<JVTimeZoneModel>& zones)
{
    std::string mine = JarvoSmartUser::sharedInstance()->timezoneId();
    for (const auto& zone : zones)
        if (zone.timezoneId == mine)
            return zone.display;
    return std::nullopt;
}

/*
 * Reads permission states from the platform afresh on each call and keeps no copy, so a changed
 * setting shows at the next call.
 */
#include "foundation/helpers/JVAuthorizationManager.h"

#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/CTCellularData.h"

JV_REGISTER_CLASS(JVAuthorizationManager);

bool JV_AuthorizationLocationAvailable()
{
    if (!CLLocationManager::locationServicesEnabled())
        return false;
    auto status = CLLocationManager::authorizationStatus();
    // True does not promise a position yet, as the user may still have to answer the prompt.
    return status != CLAuthorizationStatus::Denied && status != CLAuthorizationStatus::Restricted;
}

std::shared_ptr<JVAuthorizationManager> JVAuthorizationManager::shareInstance()
{
    // Never deleted, so it stays usable during exit.
    static const auto& instance = *new auto(std::make_shared<JVAuthorizationManager>());
    return instance;
}

int32_t JVAuthorizationManager::locationAuthorizationStatus()
{
    return static_cast<int32_t>(CLLocationManager::authorizationStatus());
}

uint64_t JVAuthorizationManager::cellularDataAuthorizationStatus()
{
    return static_cast<uint64_t>(CTCellularData().restrictedState());
}

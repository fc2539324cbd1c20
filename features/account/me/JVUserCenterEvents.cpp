/*
 * Passes the id and attributes straight to jv_usageEvent, unchanged.
 */
#include "features/account/me/JVUserCenterEvents.h"

#include "modulekit/JVUsageEvent.h"

void jv_userCenterEvent(const std::string& eventId, const Value& attributes) { jv_usageEvent(eventId, attributes); }

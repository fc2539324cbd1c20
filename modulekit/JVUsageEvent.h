#pragma once
// Records a usage event with the analytics service that the monitoring
// module registers for "JarvoSmartAPMEventProtocol". Screens call it after
// an action; without that service the event is dropped, since analytics
// never decides what a screen does.
//
//   jv_usageEvent(JV_EVENT_CLICK_HOME_WEATHER);
//
// Thread-safety: main thread, like the screens that record.

#include <string>

#include "platform/foundation/Value.h"

void jv_usageEvent(const std::string& eventId, const Value& attributes = Value::dict());

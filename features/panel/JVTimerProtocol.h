#pragma once
// JVTimerProtocol: the timer service panels open a device's or group's timer
// list through. Found with JVModule::serviceOfProtocol<JVTimerProtocol>();
// absent when the app carries no timer module.
//
//   if (auto timers = JVModule::serviceOfProtocol<JVTimerProtocol>())
//       timers->goToAlarmListActivity(Value::dict({ { "gwId", id }, { "devId", id }, { "config", points } }));
//
// Thread-safety: main queue only.

#include "platform/foundation/Value.h"

class JVTimerProtocol {
public:
    static constexpr const char* kProtocolName = "JVTimerProtocol";
    virtual ~JVTimerProtocol() = default;

    // {"gwId", "devId", "config": [data-point options], "groupId"}: the cloud
    // timer list; false when no screen could be pushed.
    virtual bool goToAlarmListActivity(const Value& params) = 0;
    // {"gwId", "isGroup", "devId", "groupId", "config": {...}}: the category
    // timer list of one timer category; false when no screen could be pushed.
    virtual bool gotoDpAlarm(const Value& params) = 0;
};

#pragma once
// JVTimerProtocolImpl: builds the timer list a panel asks for from its
// parameter dictionary and pushes it on the navigation controller of the
// top-most screen. Values of another form than the one expected are
// ignored, so a page cannot make the list read out of range.
//
// Thread-safety: main queue only.

#include "features/panel/JVTimerProtocol.h"
#include "platform/foundation/NSObject.h"

class JVTimerListViewController;
class JXDeviceTimerListViewController;

class JVTimerProtocolImpl : public NSObject, public JVTimerProtocol {
    JV_CLASS(JVTimerProtocolImpl, NSObject)
public:
    bool goToAlarmListActivity(const Value& params) override;
    bool gotoDpAlarm(const Value& params) override;

    // The list goToAlarmListActivity pushes, filled from `params`.
    static std::shared_ptr<JVTimerListViewController> timerListWithParams(const Value& params);
    // The category list gotoDpAlarm pushes: "devId" becomes the group id
    // when "isGroup" holds, so every call and the detail screen use it.
    static std::shared_ptr<JXDeviceTimerListViewController> categoryListWithParams(const Value& params);
};

#pragma once
// JVRCTAPMEventManager and JVRCTAPMTrackManager: analytics for panels.
// "event(eventType, attributes)" goes to the analytics event service;
// "beginEvent" / "trackEvent" / "endEvent" (name, attributes, infos,
// identifier) go to the timed analytics service. Neither answers; without
// its service a call records nothing.
//
// Thread rule: methods on each module's own serial queue.
#include "features/panel/bridges/JVRCTBridgeModule.h"

class JVRCTAPMEventManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTAPMEventManager, JVRCTBridgeModule)
public:
    JVRCTAPMEventManager();
    std::shared_ptr<DispatchQueue> methodQueue() const override { return ownQueue(); }
};

class JVRCTAPMTrackManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTAPMTrackManager, JVRCTBridgeModule)
public:
    JVRCTAPMTrackManager();
    std::shared_ptr<DispatchQueue> methodQueue() const override { return ownQueue(); }
};

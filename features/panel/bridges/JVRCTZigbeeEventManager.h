#pragma once
// JVRCTZigbeeEventManager: tells a panel, while it asks to hear it, that the
// Zigbee group editor saved a group's device relations
// ("zigbeeConfigDataChange" on the module's own channel, no body). Each
// subscribe adds one observer; one unsubscribe removes them all.
//
// Thread rule: methods on the module's own serial queue; the notification
// handler on the posting thread.
#include <memory>

#include "features/panel/bridges/JVRCTBridgeModule.h"

inline constexpr const char* kZigbeePairSuccessNotification = "kZigbeePairSuccessNotification";

class JVRCTZigbeeEventManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTZigbeeEventManager, JVRCTBridgeModule)
public:
    JVRCTZigbeeEventManager();
    ~JVRCTZigbeeEventManager() override;
    std::shared_ptr<DispatchQueue> methodQueue() const override { return ownQueue(); }
    std::vector<std::string> supportedEvents() const override { return { "zigbeeConfigDataChange" }; }

private:
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};

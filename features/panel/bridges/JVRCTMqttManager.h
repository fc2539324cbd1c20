#pragma once
// JVRCTMqttManager: custom MQTT messages between a panel and its own
// device. "receiverMqttData(protocol)" adds a protocol the panel listens
// to; each message of the panel's device with such a protocol arrives as
// "receiveMqttData" {"protocol", "data"} on the panel's app channel and the
// module's own. "sendMqttData(protocol, param, success, failure)" publishes
// to the panel's device only, and only the custom-message protocols of
// allowedSendProtocols(): data points go through the main module, whose
// checks they need.
//
// Thread rule: methods on the main queue; the kit's messages arrive there.
#include <memory>
#include <set>

#include "features/panel/bridges/JVRCTBridgeModule.h"

class JVRCTMqttManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTMqttManager, JVRCTBridgeModule)
public:
    JVRCTMqttManager();
    ~JVRCTMqttManager() override;
    std::vector<std::string> supportedEvents() const override { return { "receiveMqttData" }; }

    static const std::set<std::int64_t>& allowedSendProtocols();
    const std::set<std::int64_t>& protocols() const { return m_protocols; }

private:
    std::string devId() const;

    std::set<std::int64_t> m_protocols;
    std::shared_ptr<int> m_observerOwner;
};

/*
 * Carries messages between a panel and one device, whose id is read from the panel context anew
 * for each message in either direction. Receiving is set up late: the first numeric
 * receiverMqttData adds the notification observer, and later calls only add to the protocol set it
 * checks. Sending tests protocol and device before it publishes anything.
 */
#include "features/panel/bridges/JVRCTMqttManager.h"

#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTMqttManager)

JVRCTMqttManager::JVRCTMqttManager()
    : JVRCTBridgeModule({ "sendMqttData", "receiverMqttData" })
{
    implement("receiverMqttData", [this](const ScriptCall& call) {
        if (!call[0].isNumber())
            return;
        m_protocols.insert(call[0].intValue());
        if (m_observerOwner)
            return;
        // The int is never read: the pointer is the observer's identity, and a non-null one means
        // it is already added. Without the test above, a second call would add a second observer
        // and each message would arrive twice.
        m_observerOwner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kNotificationMQTTMessage,
            [this](const NSNotification& n) {
                auto object = std::dynamic_pointer_cast<JVMQTTMessageObject>(n.object);
                if (!object)
                    return;
                const auto& message = object->message();
                std::string id = devId();
                // With no panel context the id is empty; the first test keeps a message with an
                // empty device id from matching it.
                if (id.empty() || message.devId() != id || !m_protocols.contains(message.protocol()))
                    return;
                sendEventBothRoads("receiveMqttData",
                    Value::dict({ { "protocol", message.protocol() }, { "data", message.message() } }));
            });
    });
    implement("sendMqttData", [this](const ScriptCall& call) {
        std::int64_t protocol = call[0].intValue();
        std::string id = devId();
        auto kit = JVRCTPanelDeviceKit::shared();
        if (!call[0].isNumber() || !allowedSendProtocols().contains(protocol))
            return answerError(call, error("protocol not allowed"));
        if (id.empty() || !kit || !kit->deviceWithId(id))
            return answerError(call, error("no device"));
        auto ok = call.callback(2);
        kit->publishCustomMessage(id, call[1].isDictionary() ? call[1] : Value::dict(), int(protocol),
            [ok](const Value&) { ok(Value::Array {}); }, [call](const NSError& e) { answerError(call, e); });
    });
}

JVRCTMqttManager::~JVRCTMqttManager()
{
    // The observer captures a bare `this`, so it has to be removed before the object is gone.
    if (m_observerOwner)
        NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

const std::set<std::int64_t>& JVRCTMqttManager::allowedSendProtocols()
{
    // Custom messages a device answers: the signal query, product messages
    // and the device's own events. Never the data-point command (5).
    static const std::set<std::int64_t> protocols = { 23, 43, 501 };
    return protocols;
}

std::string JVRCTMqttManager::devId() const
{
    auto context = panelContext();
    return context ? context->devId() : std::string();
}

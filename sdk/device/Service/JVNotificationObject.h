#pragma once
// The device kit's change notifications carry their payload as the
// notification's object. A dictionary payload travels in a
// JVNotificationPayload; an MQTT message record in a JVMQTTMessageObject.
//
//   Value payload = JVNotificationPayload::valueOf(notification);   // {"gwId": ...}
//   if (auto m = notification.object ... JVMQTTMessageObject ...)
//
// Thread-safety: immutable after construction.

#include <memory>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "sdk/base/mqtt/JarvoSmartResponseMessageModel.h"

class JVNotificationPayload : public NSObject {
    JV_CLASS(JVNotificationPayload, NSObject)
public:
    explicit JVNotificationPayload(Value value) : m_value(std::move(value)) {}
    const Value& value() const { return m_value; }
    // The payload of a device-kit notification; nil when it has none.
    static Value valueOf(const NSNotification& notification);
    static std::shared_ptr<NSObject> make(Value value);

private:
    Value m_value;
};

class JVMQTTMessageObject : public NSObject {
    JV_CLASS(JVMQTTMessageObject, NSObject)
public:
    explicit JVMQTTMessageObject(JarvoSmartResponseMessageModel message) : m_message(std::move(message)) {}
    const JarvoSmartResponseMessageModel& message() const { return m_message; }

private:
    JarvoSmartResponseMessageModel m_message;
};

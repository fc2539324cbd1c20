#include "sdk/device/Service/JVNotificationObject.h"

Value JVNotificationPayload::valueOf(const NSNotification& notification)
{
    auto payload = std::dynamic_pointer_cast<JVNotificationPayload>(notification.object);
    return payload ? payload->value() : Value();
}

std::shared_ptr<NSObject> JVNotificationPayload::make(Value value)
{
    return std::make_shared<JVNotificationPayload>(std::move(value));
}

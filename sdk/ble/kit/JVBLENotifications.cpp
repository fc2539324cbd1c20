/*
 * Builds the dictionary that describes an advertisement and posts the kit's notifications on the
 * main queue.
 */
#include "sdk/ble/kit/JVBLENotifications.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVNotificationObject.h"

Value jvBLEAdvRecord(const JVBLEAdvModel& adv)
{
    return Value::dict({ { "uuid", adv.uuid }, { "productId", adv.productId }, { "mac", adv.mac },
        { "isActive", adv.isActive }, { "bleType", adv.bleType }, { "bleProtocolV", adv.bleProtocolV },
        { "isSupport5G", adv.isSupport5G }, { "rssi", adv.rssi } });
}

void jvBLEPost(const char* name, const Value& payload)
{
    // A nil payload is posted as a null object, so observers must check it before reading.
    NSNotificationCenter::defaultCenter().postOnMain(name,
        payload.isNil() ? nullptr : JVNotificationPayload::make(payload));
}

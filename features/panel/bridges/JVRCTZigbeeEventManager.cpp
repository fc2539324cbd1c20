#include "features/panel/bridges/JVRCTZigbeeEventManager.h"

#include "platform/foundation/NSNotificationCenter.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTZigbeeEventManager)

JVRCTZigbeeEventManager::JVRCTZigbeeEventManager()
    : JVRCTBridgeModule({ "subscribeZigbeeConfigData", "unsubscribeZigbeeConfigData" })
{
    implement("subscribeZigbeeConfigData", [this](const ScriptCall&) {
        NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kZigbeePairSuccessNotification,
            [this](const NSNotification&) { sendEvent_("zigbeeConfigDataChange"); });
    });
    implement("unsubscribeZigbeeConfigData", [this](const ScriptCall&) {
        NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get(), kZigbeePairSuccessNotification);
    });
}

JVRCTZigbeeEventManager::~JVRCTZigbeeEventManager()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

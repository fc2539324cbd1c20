/*
 * Passes Bluetooth connecting notices for one chosen device on to the panel. Subscribing stores
 * the device id and registers one observer, whose handler compares each notice with the id stored
 * at that moment. A later subscription therefore replaces the device rather than adding one.
 */
#include "features/panel/bridges/JVRCTBLEManager.h"

#include "features/panel/bridges/JVRCTBridgeKit.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVNotificationObject.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTBLEManager)

JVRCTBLEManager::JVRCTBLEManager()
    : JVRCTBridgeModule({ "subscribeBleConnectStatus", "unsubscribeBleConnectStatus", "startConnectBleDevice" })
{
    implement("subscribeBleConnectStatus", [this](const ScriptCall& call) {
        {
            std::lock_guard guard(m_lock);
            m_devId = call[0].stringValue();
        }
        auto& center = NSNotificationCenter::defaultCenter();
        // One observer however often a panel subscribes: one event per notice.
        center.removeObserver(m_observerOwner.get(), kNotificationBLEDeviceConnecting);
        center.addObserver(m_observerOwner, kNotificationBLEDeviceConnecting, [this](const NSNotification& n) {
            Value payload = JVNotificationPayload::valueOf(n);
            std::string wanted;
            {
                // Copies the id out so that the lock, shared with the subscribe method on another
                // thread, is not held while the event is sent.
                std::lock_guard guard(m_lock);
                wanted = m_devId;
            }
            if (payload["devId"].stringValue() == wanted)
                sendEvent_("bleConnectStatusChange", payload);
        });
    });
    implement("startConnectBleDevice", [](const ScriptCall&) { JVRCTBridgeKit::shared()->startBleListening(); });
    implement("unsubscribeBleConnectStatus", [this](const ScriptCall&) {
        NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get(), kNotificationBLEDeviceConnecting);
    });
}

JVRCTBLEManager::~JVRCTBLEManager()
{
    // The handler holds a bare this, so the registration must not outlive the module.
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

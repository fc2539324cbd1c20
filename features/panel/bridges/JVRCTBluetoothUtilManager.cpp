/*
 * Reports the phone's Bluetooth state to panels on request and on change, both through
 * panelStateOf so that the two agree. The observer is registered at construction, so changes are
 * sent without a subscribe call, and it is removed in the destructor because its handler holds a
 * bare this.
 */
#include "features/panel/bridges/JVRCTBluetoothUtilManager.h"

#include "features/panel/bridges/JVRCTBridgeKit.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVNotificationObject.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTBluetoothUtilManager)

JVRCTBluetoothUtilManager::JVRCTBluetoothUtilManager()
    : JVRCTBridgeModule({ "getBluetoothState", "jumpToAppSettings" })
{
    implement("getBluetoothState", [](const ScriptCall& call) {
        if (auto done = call.callback(0))
            done({ Value::dict({ { "state", panelStateOf(JVRCTBridgeKit::shared()->bluetoothCentralState()) } }) });
    });
    implement("jumpToAppSettings", [](const ScriptCall&) {
        // The method runs on the module's serial queue, while this kit call belongs on the main
        // queue.
        DispatchQueue::main()->async([] { JVRCTBridgeKit::shared()->openAppSettings(nullptr); });
    });
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kNotificationBluetoothCentralStateChanged,
        [this](const NSNotification& n) {
            Value payload = JVNotificationPayload::valueOf(n);
            sendEventBothRoads("bluetoothStateChanged",
                Value::dict({ { "state", panelStateOf(payload["state"].intValue()) } }));
        });
}

JVRCTBluetoothUtilManager::~JVRCTBluetoothUtilManager()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

int JVRCTBluetoothUtilManager::panelStateOf(std::int64_t centralState)
{
    // Raw state 2 comes out as 4, and 5 stays 5.
    return centralState == 3 || centralState == 5 ? int(centralState) : 4;
}

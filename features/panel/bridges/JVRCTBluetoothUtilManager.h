#pragma once
// JVRCTBluetoothUtilManager: the phone's Bluetooth power state for panels.
// "getBluetoothState(callback)" answers {"state"}: 3 unauthorized, 4 off,
// 5 on; every other state of the Bluetooth central (unknown, resetting,
// unsupported) reads as 4. A change, posted by the Bluetooth layer as
// kNotificationBluetoothCentralStateChanged {"state": raw central state},
// goes out as "bluetoothStateChanged" {"state"} on the panel's app channel
// and the module's own. "jumpToAppSettings" asks the platform to open the
// app's settings link ("app-settings:<bundle id>"); a desktop has no such
// page, so there it opens nothing and the panel hears nothing either way.
//
// Thread rule: methods on the module's own serial queue; the notification
// handler on the posting thread.
#include <memory>

#include "features/panel/bridges/JVRCTBridgeModule.h"
#include "sdk/ble/kit/JVBLENotifications.h"


class JVRCTBluetoothUtilManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTBluetoothUtilManager, JVRCTBridgeModule)
public:
    JVRCTBluetoothUtilManager();
    ~JVRCTBluetoothUtilManager() override;
    std::shared_ptr<DispatchQueue> methodQueue() const override { return ownQueue(); }
    std::vector<std::string> supportedEvents() const override { return { "bluetoothStateChanged" }; }

    // The panels' three values for a raw central state (0 unknown,
    // 1 resetting, 2 unsupported, 3 unauthorized, 4 powered off, 5 powered on).
    static int panelStateOf(std::int64_t centralState);

private:
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};

#pragma once
// JVRCTBLEManager: tells a panel when the Bluetooth device it names starts
// connecting. "subscribeBleConnectStatus(devId)" listens to
// kNotificationBLEDeviceConnecting; each one whose payload names that
// device goes out as "bleConnectStatusChange" with the payload unchanged
// ({"devId", "state": "CONNECTING"}) on the module's own channel; others are
// dropped. "unsubscribeBleConnectStatus()" stops listening.
// "startConnectBleDevice" has the Bluetooth kit listen for advertising
// devices and connect the paired ones it finds (it takes no callback; the
// device it names is not used).
//
// Thread rule: methods on the module's own serial queue; the notification
// handler on the posting thread.
#include <memory>
#include <mutex>
#include <string>

#include "features/panel/bridges/JVRCTBridgeModule.h"
#include "sdk/ble/kit/JVBLENotifications.h"


class JVRCTBLEManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTBLEManager, JVRCTBridgeModule)
public:
    JVRCTBLEManager();
    ~JVRCTBLEManager() override;
    std::shared_ptr<DispatchQueue> methodQueue() const override { return ownQueue(); }
    std::vector<std::string> supportedEvents() const override { return { "bleConnectStatusChange" }; }

private:
    std::mutex m_lock;
    std::string m_devId;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};

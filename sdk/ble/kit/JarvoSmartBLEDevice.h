#pragma once
// JarvoSmartBLEDevice: the device object of a single-point Bluetooth LE
// device (kind 1). Data points go to the device over Bluetooth through the
// base service; an unreachable device starts listening and fails at once.
// Removal unbinds the device over Bluetooth when it is reachable (the
// cloud's removal follows in the device object), a reset resets it.
//
// Thread-safety: as JarvoSmartDevice.

#include "sdk/device/Objects/JarvoSmartDevice.h"

class JarvoSmartBLEDevice : public JarvoSmartDevice {
    JV_CLASS(JarvoSmartBLEDevice, JarvoSmartDevice)
public:
    // An unreachable device has the base service listen for it.
    bool initWithDeviceId(const std::string& devId) override;
    void publishDps(const Value& dps, unsigned mode, SuccessBlock success, FailureBlock failure) override;
    void remove(SuccessBlock success, FailureBlock failure) override;
    void resetFactory(SuccessBlock success, FailureBlock failure) override;

private:
    void sendToDevice(std::uint8_t command, SuccessBlock success, FailureBlock failure);
};

class JVBLEKit {
public:
    // Puts JarvoSmartBLEDevice in front for kind 1, has the base service
    // listen, and lets the account's devices go at sign-out; once.
    static void start();
    // Disconnects every paired device and empties the registry.
    static void signedOut();
};

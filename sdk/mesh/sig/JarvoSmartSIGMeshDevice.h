#pragma once
// JarvoSmartSIGMeshDevice: a SIG mesh node (device kind 12) reached through
// the SIG mesh manager's proxy connection. The switch (data point 1, a
// boolean) goes as Generic OnOff Set to the node's primary address and
// ends when the node's status comes back, or with the proxy connection's
// error, or after kAnswerTimeout without a status; data points the kit cannot carry yet, a manager that is not
// logged in, and a record without a node id fail at once. Removal and
// factory reset are not built yet and say so.
//
//   JVSIGMeshKit::start();   // once: the class takes kind 12
//   JarvoSmartDevice::deviceWithDeviceId(id)->publishDps({"1": true}, 0, ok, failed);
//
// Every call ends in exactly one of its blocks, on the main queue.
//
// Thread-safety: as JarvoSmartDevice.

#include "sdk/device/Objects/JarvoSmartDevice.h"

class JarvoSmartSIGMeshDevice : public JarvoSmartDevice {
    JV_CLASS(JarvoSmartSIGMeshDevice, JarvoSmartDevice)
public:
    // How long the node's status may take.
    static constexpr double kAnswerTimeout = 5.0;

    void publishDps(const Value& dps, unsigned mode, SuccessBlock success, FailureBlock failure) override;
    void remove(SuccessBlock success, FailureBlock failure) override;
    void resetFactory(SuccessBlock success, FailureBlock failure) override;
};

class JVSIGMeshKit {
public:
    // Registers JarvoSmartSIGMeshDevice for kind 12, before the stand-in.
    static void start();
};

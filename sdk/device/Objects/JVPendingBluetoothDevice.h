#pragma once
// JVPendingBluetoothDevice: the common ground of the Bluetooth LE, mesh and
// SIG mesh device classes while their kits are not built: each is
// registered for its device kind, so a device of that kind takes its road,
// and each operation fails at once, on the main queue, with an error that
// names the missing kit ("... is not available yet") rather than never
// answering.
//
// Thread-safety: as JarvoSmartDevice.

#include <string>

#include "sdk/device/Objects/JarvoSmartDevice.h"

class JVPendingBluetoothDevice : public JarvoSmartDevice {
    JV_CLASS(JVPendingBluetoothDevice, JarvoSmartDevice)
public:
    void publishDps(const Value& dps, unsigned mode, SuccessBlock success, FailureBlock failure) override;
    void remove(SuccessBlock success, FailureBlock failure) override;
    void resetFactory(SuccessBlock success, FailureBlock failure) override;

protected:
    // The kit's name in the error text.
    virtual std::string kitName() const = 0;

private:
    void fail(FailureBlock failure) const;
};

// Kind 1: a single Bluetooth LE device, for programs without the Bluetooth
// LE kit (sdk/ble registers JarvoSmartBLEDevice in front of it).
class JVPendingBLEDevice : public JVPendingBluetoothDevice {
    JV_CLASS(JVPendingBLEDevice, JVPendingBluetoothDevice)
public:
    // Without the kit the device is not reached over Bluetooth: the cloud's
    // removal or reset goes ahead, and the device lets its binding go when
    // a cloud check reports it free.
    void remove(SuccessBlock success, FailureBlock failure) override;
    void resetFactory(SuccessBlock success, FailureBlock failure) override;

protected:
    std::string kitName() const override { return "the Bluetooth LE kit"; }
};

// Kind 6: a node of the proprietary Bluetooth mesh, for programs without
// the mesh kit (sdk/mesh registers JarvoSmartBLEMeshDevice in front of it).
class JVPendingBLEMeshDevice : public JVPendingBluetoothDevice {
    JV_CLASS(JVPendingBLEMeshDevice, JVPendingBluetoothDevice)
protected:
    std::string kitName() const override { return "the Bluetooth mesh kit"; }
};

// Kind 12: a node of a SIG mesh, for programs without the SIG mesh kit
// (sdk/mesh registers JarvoSmartSIGMeshDevice in front of it).
class JVPendingSIGMeshDevice : public JVPendingBluetoothDevice {
    JV_CLASS(JVPendingSIGMeshDevice, JVPendingBluetoothDevice)
protected:
    std::string kitName() const override { return "the SIG mesh kit"; }
};

// Registers the three classes by name and for their kinds; once.
void JVRegisterBluetoothDeviceKinds();

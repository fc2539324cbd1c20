#pragma once
// JarvoSmartSIGMeshDevice: a SIG mesh node (device kind 12) reached through
// the SIG mesh manager's proxy connection. Data points go by the product's
// schema as model or vendor messages (JVSIGMeshPublishService); a publish
// succeeds once every message is sent, and fails when no proxy is logged
// in, a point is not in the schema or its value does not fit its field. A
// light mode equal to the cached one is not sent again. Whether the node
// took it shows in its report and in the online patrol. Removal and a
// factory reset both take the node out of the home in the cloud, then
// send it Node Reset over the mesh.
//
//   JVSIGMeshKit::start();   // once: the class takes kind 12
//   JarvoSmartDevice::deviceWithDeviceId(id)->publishDps({"20": true}, 0, ok, failed);
//
// Every call ends in exactly one of its blocks, on the main queue.
//
// Thread-safety: as JarvoSmartDevice.

#include "sdk/device/Objects/JarvoSmartDevice.h"

class JarvoSmartSIGMeshDevice : public JarvoSmartDevice {
    JV_CLASS(JarvoSmartSIGMeshDevice, JarvoSmartDevice)
public:
    // The points a publish sends: all but a light mode the record already has.
    static Value pointsToSend(const Value& dps, const JarvoSmartDeviceModel& record);

    void publishDps(const Value& dps, unsigned mode, SuccessBlock success, FailureBlock failure) override;
    void remove(SuccessBlock success, FailureBlock failure) override;
    void resetFactory(SuccessBlock success, FailureBlock failure) override;
};

class JVSIGMeshKit {
public:
    // Registers JarvoSmartSIGMeshDevice for kind 12, before the stand-in.
    static void start();
    // Logs in to the home's SIG mesh, when it has one (the home's detail
    // loaded); nothing before start().
    static void joinHome(std::int64_t homeId);
};

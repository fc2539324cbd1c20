#pragma once
// JVSIGMeshReportService: what SIG nodes report, as data points of their
// cached devices. Vendor statuses carry data-point frames; Generic OnOff,
// Light Lightness, CTL, HSL and light mode statuses become the switch,
// brightness, temperature, colour and mode points by the product's schema.
// A standard status is reported only when it changes the cached value or
// the device was not reachable over the mesh; any report tells the patrol
// that the node answered and marks the device reachable.
//
//   JVSIGMeshReportService reports(devicesOfTheHome, nodeAnswered);
//   reports.vendorStatus(payload, address);   // from the proxy's handler
//
// Delivery goes through JVMeshDeviceCacheService, which writes the record
// and posts one kNotificationMeshDeviceDpsChange per report.
//
// Thread-safety: main queue, where the proxy delivers statuses.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVSIGMeshReportService {
public:
    using Devices = std::function<std::vector<std::shared_ptr<JarvoSmartDeviceModel>>()>;
    using NodeAnswered = std::function<void(const std::string& nodeId)>;

    JVSIGMeshReportService(Devices devices, NodeAnswered answered)
        : m_devices(std::move(devices)), m_answered(std::move(answered))
    {
    }

    // The SIG device (kind 12) at a 2-byte address, or nothing.
    std::shared_ptr<JarvoSmartDeviceModel> deviceAt(const Bytes& address) const;

    void vendorStatus(const Bytes& payload, const Bytes& address);
    void onOffStatus(const Bytes& state, const Bytes& address);
    void lightnessStatus(const Bytes& lightness, const Bytes& address);
    void temperatureStatus(const Bytes& kelvin, const Bytes& address);
    void hslStatus(const Bytes& hue, const Bytes& saturation, const Bytes& lightness, const Bytes& address);
    void modeStatus(const Bytes& mode, const Bytes& address);

    // Delivers decoded points of a SIG device (also when empty: the node answered).
    void reportDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device, const Value& dps);

private:
    using Calculation = std::function<Value(const JarvoSmartSchemaModel&)>;
    void updateIfChanged(const std::string& code, const Bytes& address, const Calculation& calculation);

    Devices m_devices;
    NodeAnswered m_answered;
};

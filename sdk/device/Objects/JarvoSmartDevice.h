#pragma once
// JarvoSmartDevice: the live object through which screens and modules talk
// to one device. It holds only the device id and reads the record from the
// home cache on every use; it turns the kit's notifications into calls on
// its delegate, hands custom MQTT messages to delegates registered by
// protocol number, and carries data-point commands by one of the roads of
// JVDevicePublishRoad.
//
//   auto device = JarvoSmartDevice::deviceWithDeviceId(devId);   // nullptr when not cached
//   device->setDelegate(self);
//   device->publishDps(Value::dict({{"1", true}}), [] { ... }, [](const NSError& e) { ... });
//
// Bluetooth, mesh and SIG mesh devices go through the object of the class
// registered for their kind (JVRegisterDevice; batchedDevice()).
//
// Every operation ends in exactly one of its blocks, on the main queue.
//
// Thread-safety: use on the main queue.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Firmware/JarvoSmartFirmwareUpgradeModel.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"

struct NSNotification;
class JVDeviceService;
class JVFirmwareService;
class JVUploadService;

class JarvoSmartDevice : public NSObject {
    JV_CLASS(JarvoSmartDevice, NSObject)
public:
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const NSError& error)>;
    using PathSuccess = std::function<void(const std::string& path)>;
    using ValueSuccess = std::function<void(const Value& result)>;

    // A new object of the class registered under `className` (this class
    // by default), or nullptr when the id is empty or not cached.
    static std::shared_ptr<JarvoSmartDevice> deviceWithDeviceId(const std::string& devId,
        std::string_view className = kClassName);
    // Answers whether the id was usable; objects made by name start empty.
    virtual bool initWithDeviceId(const std::string& devId);
    ~JarvoSmartDevice() override;

    const std::string& devId() const { return m_devId; }
    std::shared_ptr<JarvoSmartDeviceModel> deviceModel() const;
    void setDelegate(const std::shared_ptr<JarvoSmartDeviceDelegate>& delegate);
    std::shared_ptr<JarvoSmartDeviceDelegate> delegate() const { return m_delegate.lock(); }

    // Data points. Mode: 0 LAN only, 1 internet only, other automatic.
    void publishDps(const Value& dps, SuccessBlock success, FailureBlock failure);
    virtual void publishDps(const Value& dps, unsigned mode, SuccessBlock success, FailureBlock failure);
    void publishDpWithCommands(const Value& dpCodes, SuccessBlock success, FailureBlock failure);
    void updateDeviceDpsToCloud(const std::string& devId, const Value& dps, SuccessBlock success,
        FailureBlock failure);
    void updateDeviceDpsToLanWithGwId(const std::string& gwId, const std::string& devId, const Value& dps,
        SuccessBlock success, FailureBlock failure);

    // Custom protocols. A delegate hears only the messages of this device
    // and those its gateway sends naming it ("cid" or "devId" of the body).
    void addDelegate(const std::shared_ptr<JarvoSmartDeviceDelegate>& delegate, std::int64_t protocol);
    void removeDelegate(const std::shared_ptr<JarvoSmartDeviceDelegate>& delegate, std::int64_t protocol);
    void publishCustomMessageWithData(const Value& data, std::int64_t protocol, SuccessBlock success,
        FailureBlock failure);

    // 0 linked on the LAN (itself or its gateway), 1 online, 2 offline.
    unsigned onlineMode() const;
    // The Bluetooth or mesh object of the registered class for the kind.
    std::shared_ptr<JarvoSmartDevice> batchedDevice();

    // Operations on the device.
    void updateName(const std::string& name, SuccessBlock success, FailureBlock failure);
    // The icon as PNG bytes.
    void updateIcon(const Bytes& png, SuccessBlock success, FailureBlock failure);
    void uploadToServe(const std::string& fileName, const std::string& biz, const std::string& type, const Bytes& data,
        PathSuccess success, FailureBlock failure);
    virtual void remove(SuccessBlock success, FailureBlock failure);
    virtual void resetFactory(SuccessBlock success, FailureBlock failure);
    void syncWithCloud(SuccessBlock success, FailureBlock failure);
    static void syncDeviceInfoWithDevId(const std::string& devId, std::int64_t homeId, SuccessBlock success,
        FailureBlock failure);
    static void syncSubDeviceInfoWithGatewayId(const std::string& gwId, const std::string& devId,
        SuccessBlock success, FailureBlock failure);
    void getSubDeviceListFromCloudWithSuccess(std::function<void(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>&)> success,
        FailureBlock failure);
    void getInitiativeQueryDpsInfoWithDpsArray(const Value& dpIds, SuccessBlock success, FailureBlock failure);
    void getWifiSignalStrengthWithSuccess(SuccessBlock success, FailureBlock failure);
    void awakeDeviceWithSuccess(SuccessBlock success, FailureBlock failure);
    void publishMessageInLanWithBody(const Value& body, int type, ValueSuccess success, FailureBlock failure);
    void syncLocationToDeviceWithSucecess(SuccessBlock success, FailureBlock failure);

    // Firmware (JarvoSmartDeviceFirmware.cpp). Devices of kind 0 without a
    // Wi-Fi module version ("cadv") use the older calls by the record, all
    // others the calls by device id.
    void getFirmwareUpgradeInfo(std::function<void(const std::vector<JarvoSmartFirmwareUpgradeModel>&)> success,
        FailureBlock failure);
    void upgradeFirmware(std::int64_t type, SuccessBlock success, FailureBlock failure);
    // Calls in flight end in their failure block (cancelled); the next
    // firmware operation makes a new service.
    void cancelFirmwareRequest();
    void updateDeviceVersion(const std::string& version, std::int64_t type, SuccessBlock success,
        FailureBlock failure);
    std::shared_ptr<JVFirmwareService> firmwareService();
    void setFirmwareService(std::shared_ptr<JVFirmwareService> service) { m_firmwareService = std::move(service); }

    // The 4-byte wake-up message: CRC-32 of the local key, big-endian.
    static Bytes awakeMessage(const std::string& localKey);

    std::shared_ptr<JVDeviceService> deviceService();
    void setDeviceService(std::shared_ptr<JVDeviceService> service) { m_deviceService = std::move(service); }

protected:
    // The registered Bluetooth and mesh classes fail every operation with
    // this until their kits exist.
    static NSError notAvailableYet(const std::string& what);

private:
    void observe(const char* name, void (JarvoSmartDevice::*handler)(const NSNotification&));
    void mqttMessage(const NSNotification& n);
    void deviceDpsUpdate(const NSNotification& n);
    void deviceRemovedNote(const NSNotification& n);
    void deviceInfoUpdateNote(const NSNotification& n);
    void firmwareUpgradeChange(const NSNotification& n);
    void firmwareUpgradeProgress(const NSNotification& n);
    void signalStrength(const NSNotification& n);
    void warningInfoUpdate(const NSNotification& n);

    std::string m_devId;
    std::weak_ptr<JarvoSmartDeviceDelegate> m_delegate;
    std::map<std::int64_t, std::vector<std::weak_ptr<JarvoSmartDeviceDelegate>>> m_delegateDict;
    std::shared_ptr<JVDeviceService> m_deviceService;
    std::shared_ptr<JVFirmwareService> m_firmwareService;
    std::shared_ptr<JarvoSmartDevice> m_batchedDevice;
    // Observers are registered for this token, so they die with the object.
    std::shared_ptr<int> m_observerOwner = std::make_shared<int>(0);
};

// The device class registry: Bluetooth and mesh classes register by name
// with the kinds they handle; batchedDevice() asks them in order.
using JVCanHandleMessage = std::function<bool(std::uint64_t deviceType)>;
void JVRegisterDevice(std::string className, JVCanHandleMessage canHandleMessage);
// The first registered class that handles the kind; empty when none.
std::string JVDeviceClassForKind(std::uint64_t deviceType);

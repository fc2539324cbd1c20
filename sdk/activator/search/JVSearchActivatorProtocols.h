#pragma once
// What the search engine and its technology services say to each other
// and to the page that drives them.
//
// JVSearchActivatorDelegate: the six reports, each optional (a receiver
// says which it answers through respondsTo). Technology services report to
// the engine with it and the engine reports to its caller with it:
//   deviceUpdate                 a device was found, or a found one changed
//   activatorAction_deviceModel  an action about one entry
//   searchActivator_didReceiveDevice_error   one device's result
//   activatorAction_deviceModels the service asks the caller before it
//                                configures: 0 show progress (a single-point
//                                BLE entry is then activated by the caller),
//                                1 Wi-Fi credentials first, 2 the caller
//                                activates mesh nodes itself
//   searchActivator_didReceiveDevices_error  results of one configuration;
//                                no error on success
//   activatorAction_actionStatus_deviceModels
//
// JVDeviceActivatorProtocol: what the engine asks of a technology service.
//
// JVSearchActivatorEnvironment: what the services need from above the SDK
// (the current home, showing an error, the phone's Wi-Fi and Bluetooth,
// the HomeKit provider, the Bluetooth pairing calls). The pairing module
// installs it at start; tests install doubles and reset it.
//
// Thread rule: every report reaches its receiver on the main queue, and
// none is made while a service holds its lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "sdk/activator/search/JVMeshActivateViewing.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"

class JVDeviceActivatorProtocol;

enum class JVSearchActivatorOp {
    DeviceUpdate,
    ActionDeviceModel,
    DidReceiveDevice,
    ActionDeviceModels,
    DidReceiveDevices,
    ActionStatusDeviceModels,
};

enum JVSearchActivatorAction : std::uint64_t {
    JVSearchActionShowProgress = 0,
    JVSearchActionNeedWifi = 1,
    JVSearchActionCustomMesh = 2,
};

class JVSearchActivatorDelegate {
public:
    virtual ~JVSearchActivatorDelegate() = default;
    virtual bool respondsTo(JVSearchActivatorOp op) const
    {
        (void)op;
        return false;
    }
    virtual void deviceUpdate(const JVActivatorDeviceModelPtr& entry) { (void)entry; }
    virtual void activatorAction_deviceModel(std::uint64_t action, const JVActivatorDeviceModelPtr& entry)
    {
        (void)action, (void)entry;
    }
    virtual void searchActivator_didReceiveDevice_error(JVDeviceActivatorProtocol* service,
        const JVActivatorDeviceModelPtr& entry, const std::optional<NSError>& error)
    {
        (void)service, (void)entry, (void)error;
    }
    virtual void activatorAction_deviceModels(std::uint64_t action, const JVActivatorDeviceModels& entries)
    {
        (void)action, (void)entries;
    }
    virtual void searchActivator_didReceiveDevices_error(JVDeviceActivatorProtocol* service,
        const JVActivatorDeviceModels& entries, const std::optional<NSError>& error)
    {
        (void)service, (void)entries, (void)error;
    }
    virtual void activatorAction_actionStatus_deviceModels(std::uint64_t action, std::uint64_t status,
        const JVActivatorDeviceModels& entries)
    {
        (void)action, (void)status, (void)entries;
    }
};

class JVDeviceActivatorProtocol {
public:
    virtual ~JVDeviceActivatorProtocol() = default;
    virtual void startSearchDevice() {}
    virtual void startConfig(const JVActivatorDeviceModels& entries) { (void)entries; }
    virtual void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache)
    {
        (void)mask, (void)config, (void)clearCache;
    }
    virtual void activeDevice(const JVActivatorDeviceModelPtr& entry) { (void)entry; }
    virtual void activateResult(const JVActivatorDeviceModels& entries, const std::optional<NSError>& error)
    {
        (void)entries, (void)error;
    }
    virtual void resetUnbindDevices(const JVActivatorDeviceModels& entries) { (void)entries; }
};

// A provider of HomeKit accessory pairing; none is installed on Linux.
class JVSearchHomeKitProvider {
public:
    virtual ~JVSearchHomeKitProvider() = default;
    virtual void startSearchHomekitDevice(std::function<void(const std::shared_ptr<JVHomekitDevice>&)> found) = 0;
    virtual void configJarvoSmartHomeKitDevice(const std::shared_ptr<JVHomekitDevice>& accessory, double timeout, std::int64_t homeId,
        std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)> success,
        std::function<void(const NSError&)> failure)
        = 0;
    virtual void clearDisplayHomekitDevices() = 0;
};

// The Bluetooth pairing calls the search needs: a single-point device
// activated into a home, and a BLE+Wi-Fi device given its Wi-Fi. Each call
// ends in exactly one block on the main queue. Until the Bluetooth kit
// answers them, the default refuses with "not available".
class JVSearchBlePairing {
public:
    virtual ~JVSearchBlePairing() = default;
    // Success with the paired device's record; a device bound to another
    // account comes back with originJson "errorCode" "DEVICE_ALREADY_BIND".
    virtual void activeBLE(const JVBLEAdvModel& adv, std::int64_t homeId,
        std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)> success,
        std::function<void(const NSError&)> failure)
        = 0;
    // One of the two blocks when the run ends (device or error).
    virtual void startConfigBLEWifiDevice(const std::string& uuid, std::int64_t homeId, const std::string& productId,
        const std::string& ssid, const std::string& password, double timeout,
        std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)> success,
        std::function<void(const NSError&)> failure)
        = 0;
    virtual void stopDiscover() = 0;
};

class JVSearchActivatorEnvironment {
public:
    std::function<std::int64_t()> currentHomeId;
    std::function<void(const NSError&)> showError;
    // Wi-Fi as the pages count it (the network status reads 100).
    std::function<bool()> isOnWifi;
    // The Bluetooth state reads 5 (powered on).
    std::function<bool()> isBluetoothOn;
    std::shared_ptr<JVSearchHomeKitProvider> homeKit;
    // Unset: the Bluetooth LE kit's own pairing, for every caller.
    std::shared_ptr<JVSearchBlePairing> blePairing;
    // The mesh activation card for a service (nullptr: no card).
    std::function<std::shared_ptr<JVMeshActivateViewing>(std::weak_ptr<JVASBleMeshActivateViewDelegate>)> meshActivateView;

    // A copy of the installed environment, defaults filled in.
    static JVSearchActivatorEnvironment current();
    static void install(JVSearchActivatorEnvironment environment);
    // Back to the defaults (tests).
    static void reset();
};

// Errors of the search itself, in the SDK's domain: 1501
// "JARVO_COMMON_ERROR" and a technology this system cannot run here.
NSError JVSearchCommonError();
NSError JVSearchNotAvailable(const std::string& what);

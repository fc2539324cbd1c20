#include <mutex>

#include "foundation/helpers/JVNetworkStatus.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/activator/search/JVSearchActivatorProtocols.h"
#include "sdk/ble/kit/JVBluetoothStateManager.h"

namespace {

// Bluetooth pairing as the search asks it, until the Bluetooth kit serves
// the cloud registration of a new device: every call refuses at once.
class JVSearchBlePairingUnavailable : public JVSearchBlePairing {
public:
    void activeBLE(const JVBLEAdvModel&, std::int64_t, std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)>,
        std::function<void(const NSError&)> failure) override
    {
        DispatchQueue::main()->async([failure] { failure(JVSearchNotAvailable("Bluetooth pairing")); });
    }
    void startConfigBLEWifiDevice(const std::string&, std::int64_t, const std::string&, const std::string&,
        const std::string&, double, std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)>,
        std::function<void(const NSError&)> failure) override
    {
        DispatchQueue::main()->async([failure] { failure(JVSearchNotAvailable("BLE+Wi-Fi pairing")); });
    }
    void stopDiscover() override {}
};

std::mutex& searchEnvironmentLock()
{
    static std::mutex lock;
    return lock;
}

JVSearchActivatorEnvironment& searchEnvironmentSlot()
{
    static JVSearchActivatorEnvironment& environment = *new JVSearchActivatorEnvironment();
    return environment;
}

} // namespace

JVSearchActivatorEnvironment JVSearchActivatorEnvironment::current()
{
    JVSearchActivatorEnvironment copy;
    {
        std::lock_guard guard(searchEnvironmentLock());
        copy = searchEnvironmentSlot();
    }
    if (!copy.currentHomeId)
        copy.currentHomeId = [] { return std::int64_t { 0 }; };
    if (!copy.showError)
        copy.showError = [](const NSError&) {};
    if (!copy.isOnWifi)
        copy.isOnWifi = [] { return JV_NetworkStatus() == kJVNetworkStatusWiFi; };
    if (!copy.isBluetoothOn)
        copy.isBluetoothOn = [] { return std::make_shared<JVBluetoothStateManager>()->state() == 5; };
    if (!copy.blePairing)
        copy.blePairing = std::make_shared<JVSearchBlePairingUnavailable>();
    return copy;
}

void JVSearchActivatorEnvironment::install(JVSearchActivatorEnvironment environment)
{
    std::lock_guard guard(searchEnvironmentLock());
    searchEnvironmentSlot() = std::move(environment);
}

void JVSearchActivatorEnvironment::reset()
{
    install({});
}

NSError JVSearchCommonError()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, "JARVO_COMMON_ERROR");
}

NSError JVSearchNotAvailable(const std::string& what)
{
    return NSError(JVSDKErrorDomain, JVSDKErrorCommon, what + " is not available", "NOT_AVAILABLE");
}

/*
 * Keeps one process-wide environment behind a lock and gives callers copies of it with the gaps
 * filled. It also builds the two errors the search reports on its own account.
 */
#include <mutex>

#include "foundation/helpers/JVNetworkStatus.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/activator/search/JVSearchActivatorProtocols.h"
#include "sdk/activator/search/JVSearchBlePairingKit.h"
#include "sdk/ble/kit/JVBluetoothStateManager.h"

namespace {

// Every caller that installs no pairing of its own pairs through the
// Bluetooth LE kit; one object, so a BLE+Wi-Fi run that a later call
// replaces ends with the kit's cancel error rather than answering twice.
std::shared_ptr<JVSearchBlePairing> kitBlePairing()
{
    // The pointer is allocated and never freed, so no destructor runs on it at process exit.
    static auto& pairing = *new std::shared_ptr<JVSearchBlePairing>(JVSearchBlePairingKit::create());
    return pairing;
}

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
        // Only the copy is made under the lock. Defaults go into the copy, not the slot, so a
        // later install starts from what was really installed.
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
    // homeKit and meshActivateView get no default, so callers must test them for null.
    if (!copy.blePairing)
        copy.blePairing = kitBlePairing();
    return copy;
}

void JVSearchActivatorEnvironment::install(JVSearchActivatorEnvironment environment)
{
    // Replaces the whole environment: members left unset fall back to defaults on the next read,
    // and copies already taken do not change.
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

#include "foundation/sdk/JVSDKDevice.h"

#include <mutex>

#include "foundation/sdk/JVSDKUtil.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/Value.h"

namespace {

std::mutex& providerLock()
{
    static std::mutex lock;
    return lock;
}

std::function<std::string()>& appGroupNameProvider()
{
    static std::function<std::string()> provider;
    return provider;
}

std::string appGroupName()
{
    std::function<std::string()> provider;
    {
        std::lock_guard guard(providerLock());
        provider = appGroupNameProvider();
    }
    return provider ? provider() : std::string();
}

} // namespace

std::string JVSDKDevice::jvsdk_generateUUID()
{
    return NSUUID().UUIDString();
}

std::string JVSDKDevice::deviceNameForMachine(std::string_view machine)
{
    std::string name(machine);
    const auto sdk = jvsdk_bundle();
    if (!sdk)
        return name;
    const auto path = sdk->pathForResource("deviceNameMap", "json");
    if (!path)
        return name;
    const auto bytes = NSFileManager::defaultManager()->contentsAtPath(*path);
    if (!bytes)
        return name;
    const auto map = Value::fromJSON(stringFromBytes(*bytes));
    if (!map)
        return name;
    if (const auto* model = (*map)[machine].asString())
        return *model;
    return name;
}

std::string JVSDKDevice::jvsdk_deviceNameString()
{
    static const std::string name = deviceNameForMachine(ProcessInfo::machine());
    return name;
}

std::string JVSDKDevice::jvsdk_model()
{
    // The kind of machine the platform layer runs on.
    return "Linux";
}

std::string JVSDKDevice::jvsdk_systemName()
{
    return "IOS";
}

std::string JVSDKDevice::jvsdk_systemVersion()
{
    return ProcessInfo::operatingSystemVersionString();
}

void JVSDKDevice::setAppGroupNameProvider(std::function<std::string()> provider)
{
    std::lock_guard guard(providerLock());
    appGroupNameProvider() = std::move(provider);
}

std::optional<std::string> JVSDKDevice::jvsdk_UUID()
{
    // Two threads racing on a first start must not make two ids.
    static std::mutex lock;
    std::lock_guard guard(lock);

    const std::string group = appGroupName();
    auto suite = NSUserDefaults::initWithSuiteName(group);
    if (!JVSDKUtil::jvsdk_isHostApp()) {
        if (!suite)
            return std::nullopt;
        return suite->stringForKey(JVUniqueIdentifierKey);
    }

    auto standard = NSUserDefaults::standardUserDefaults();
    std::string identifier;
    if (auto stored = standard->stringForKey(JVUniqueIdentifierKey); stored && !stored->empty()) {
        identifier = *stored;
    } else {
        identifier = jvsdk_generateUUID();
        standard->setObject(Value(identifier), JVUniqueIdentifierKey);
        standard->synchronize();
    }
    if (!group.empty() && suite && suite->stringForKey(JVUniqueIdentifierKey) != identifier) {
        suite->setObject(Value(identifier), JVUniqueIdentifierKey);
        suite->synchronize();
    }
    return identifier;
}

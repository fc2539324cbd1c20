#pragma once
// The device's identity texts that every cloud request carries: a new UUID
// per request, the model name, the system name and version, and the SDK
// device id that names this installation.
//
//   params.set("requestId", JVSDKDevice::jvsdk_generateUUID());
//   params.set("platform", JVSDKDevice::jvsdk_deviceNameString());
//   params.set("deviceId", JVSDKDevice::jvsdk_UUID().value_or(""));
//
// Thread-safety: any thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* JVUniqueIdentifierKey = "JVUniqueIdentifier";

class JVSDKDevice {
public:
    // A new random UUID, upper-case 8-4-4-4-12.
    static std::string jvsdk_generateUUID();
    // The display name of this machine from the SDK bundle's
    // deviceNameMap.json, or the machine identifier itself; read once.
    static std::string jvsdk_deviceNameString();
    // The same lookup for any machine identifier, read afresh.
    static std::string deviceNameForMachine(std::string_view machine);
    static std::string jvsdk_model();
    // The operating-system name the cloud expects in its "os" parameter.
    static std::string jvsdk_systemName();
    static std::string jvsdk_systemVersion();

    // The SDK device id. The host app makes it once and keeps it under
    // "JVUniqueIdentifier" in its standard defaults, mirrored into the app
    // group's suite; an extension only reads the suite (nullopt until the
    // app has written it).
    static std::optional<std::string> jvsdk_UUID();
    // Where the app group's name comes from (the SDK's environment
    // configuration installs it); without a provider there is no group.
    static void setAppGroupNameProvider(std::function<std::string()> provider);
};

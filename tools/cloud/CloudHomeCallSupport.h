#pragma once
// What the calls on homes, rooms, devices, groups and members share: their
// registration over the home store and their common refusals.
//
//   registerHomeStoreApi(cloud, "jarvo.m.room.add", { "1.0" },
//       [](CloudCallContext& call, CloudHomeStore& homes) { ... });
//
// Thread rule: as the gateway's handlers (any request thread; the store
// serialises itself).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/helpers/JVNameRule.h"
#include "tools/cloud/CloudApi.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/LocalCloud.h"

inline CloudReply cloudParamError(const std::string& what) { return CloudReply::error("PARAM_ERROR", what); }

inline CloudReply cloudStoreFailed(const NSError& error)
{
    return CloudReply::error("JARVO_COMMON_ERROR", error.message());
}

inline CloudReply cloudManagersOnly()
{
    return CloudReply::error("PERMISSION_DENIED", "only the home's owner or an admin may do this");
}

// A name a user typed as the cloud keeps it: without the bidirectional
// controls that can show it reversed or hide what it says, as the app's
// own screens take names in (JVNameRule). Checked and stored as such.
inline std::string cloudTypedName(const Value& typed) { return JVNameRule::withoutBidiControls(typed.stringValue()); }

// Names a user types (homes, rooms, groups): not blank and at most this
// many characters, the app's own rule (JVNameRule).
constexpr std::size_t kCloudNameLimit = 25;

// The refusal of a name the cloud does not keep, or nullopt.
inline std::optional<CloudReply> cloudNameRefusal(const std::string& name)
{
    if (name.find_first_not_of(" \t\r\n") == std::string::npos)
        return cloudParamError("a name is needed");
    std::size_t characters = 0;
    for (unsigned char c : name)
        characters += (c & 0xC0) != 0x80;
    if (characters > kCloudNameLimit)
        return CloudReply::error("NAME_TOO_LONG", "a name has at most " + std::to_string(kCloudNameLimit) + " characters");
    return std::nullopt;
}

// Device names: not blank and at most this many UTF-16 units, the longest
// any of the app's rename pages lets through (a camera's settings page;
// the other pages stop at 25 characters).
constexpr std::size_t kCloudDeviceNameUnits = 50;

inline std::optional<CloudReply> cloudDeviceNameRefusal(const std::string& name)
{
    if (name.find_first_not_of(" \t\r\n") == std::string::npos)
        return cloudParamError("a name is needed");
    std::size_t units = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if ((c & 0xC0) == 0x80)
            continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    if (units > kCloudDeviceNameUnits)
        return CloudReply::error("NAME_TOO_LONG",
            "a device name has at most " + std::to_string(kCloudDeviceNameUnits) + " UTF-16 units");
    return std::nullopt;
}

inline const std::string& cloudUidOf(const CloudCallContext& call) { return call.session->uid; }

// A call that needs a session and works on the home store.
inline void registerHomeStoreApi(LocalCloud& cloud, const char* name, std::vector<std::string> versions,
    std::function<CloudReply(CloudCallContext&, CloudHomeStore&)> handler)
{
    cloud.registerApi(name, CloudApiEntry { std::move(versions), true, [handler](CloudCallContext& call) {
        CloudHomeStore homes(call.cloud.store());
        return handler(call, homes);
    } });
}

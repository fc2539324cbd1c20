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
#include <string>
#include <vector>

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

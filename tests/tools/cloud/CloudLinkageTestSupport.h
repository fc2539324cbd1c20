#pragma once
// The demo home with its wall switches, signed in as the demo account, and
// the linkage calls the multi-control and sync tests send.

#include <string>

#include "platform/foundation/Value.h"
#include "tests/tools/cloud/CloudTestClient.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudLinkageStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace linkagetest {

inline constexpr const char* kHall = CloudDemo::kHallSwitch;
inline constexpr const char* kStairs = CloudDemo::kStairsSwitch;
inline constexpr const char* kBedroom = CloudDemo::kBedroomSwitch;
inline constexpr const char* kLamp = "demo-lamp-0001";
inline constexpr const char* kPlug = "demo-plug-0001";

inline std::int64_t demoHomeId(LocalCloud& cloud, const std::string& uid)
{
    for (const auto& home : cloud.store().homes(uid))
        if (home.name == "Demo home")
            return home.homeId;
    return 0;
}

// Sends the call with "gid" among the common parameters (none for 0).
inline Value call(CloudTestClient& client, const std::string& api, const std::string& version, Value params,
    std::int64_t homeId = 0)
{
    CloudTestRequest request = client.make(api, version, std::move(params));
    if (homeId)
        request.common.set("gid", std::to_string(homeId));
    return client.send(request).envelope;
}

inline Value key(const std::string& devId, int dpId, Value id = "")
{
    return Value::dict({ { "devId", devId }, { "dpId", dpId }, { "id", id } });
}

inline Value groupExpr(Value keys, Value id = "", const std::string& name = "Hall and stairs")
{
    return Value::dict({ { "groupExpr", Value::dict({ { "groupName", name }, { "groupType", 1 }, { "id", id }, { "groupDetail", keys } }) } });
}

// Removes every kept group and link, so a test starts from none.
inline void clearLinks(LocalCloud& cloud)
{
    for (const char* kind : { CloudLinkageStore::kGroupKind, CloudLinkageStore::kSyncKind })
        for (const auto& [id, doc] : cloud.store().documents(kind))
            (void)cloud.store().removeDocument(kind, id);
}

} // namespace linkagetest

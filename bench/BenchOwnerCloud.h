// The local cloud on loopback, the SDK pointed at it and a fresh owner
// account signed in: how the benchmarks that fill a home of their own
// start. Main thread (adopted here), before any call. Header-only.

#pragma once

#include <memory>
#include <string>

#include "bench/BenchCloudSdk.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/session/JarvoUser.h"
#include "tools/cloud/LocalCloud.h"

namespace benchcloud {

inline constexpr const char* kOwnerUid = "bench-owner";

struct OwnerCloud {
    std::unique_ptr<LocalCloud> cloud;
    // Empty when the cloud runs and the owner is signed in.
    std::string error;
};

inline OwnerCloud startCloudWithOwner(const std::string& appKey, const std::string& secret,
    const std::string& bundleId = "com.kalvor.smart")
{
    OwnerCloud c;
    NSRunLoop::adoptCurrentThreadAsMain();
    c.cloud = std::make_unique<LocalCloud>(LocalCloudOptions { .keepAliveSeconds = 30 });
    if (!c.cloud->start() || !c.cloud->registerApp(appKey, secret, bundleId)) {
        c.error = "the local cloud did not start";
        return c;
    }
    pointSdkAtCloud(*c.cloud, appKey, secret, bundleId);
    CloudAccount account;
    account.uid = kOwnerUid;
    account.username = "bench@example.com";
    auto created = c.cloud->createAccount(account, "password");
    auto session = c.cloud->openSession(kOwnerUid, appKey);
    if (!created || !session) {
        c.error = "no account";
        return c;
    }
    JarvoUser::resetWithUserInfo(c.cloud->loginResult(*created, *session), 6);
    return c;
}

} // namespace benchcloud

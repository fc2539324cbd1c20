#pragma once
// Signs the SDK in again with the cloud's own login reply, its addresses
// pointed at a relay's port (testsupport::PeerRelay), so every call from
// then on goes through the relay, which a test freezes to play a cloud
// that hangs.

#include <string>

#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace testsupport {

inline std::string throughRelay(std::string url, std::uint16_t cloudPort, std::uint16_t relayPort)
{
    std::string from = ":" + std::to_string(cloudPort) + "/";
    if (auto at = url.find(from); at != std::string::npos)
        url.replace(at, from.size(), ":" + std::to_string(relayPort) + "/");
    return url;
}

// False when the account or its session could not be had.
inline bool signInThroughRelay(LocalCloud& cloud, const std::string& uid, const std::string& appKey, std::uint16_t relayPort)
{
    auto account = cloud.store().account(uid);
    if (!account || relayPort == 0)
        return false;
    auto session = cloud.openSession(uid, appKey);
    if (!session)
        return false;
    Value reply = cloud.loginResult(*account, *session);
    Value domain = reply["domain"];
    for (const char* key : { "mobileApiUrl", "gwApiUrl", "voxletHttpsUrl" })
        domain.set(key, throughRelay(domain[key].stringValue(), cloud.port(), relayPort));
    reply.set("domain", domain);
    JVEnvConfig::sharedInstance()->setBaseApiUrl(throughRelay(cloud.apiUrl(), cloud.port(), relayPort));
    JarvoUser::resetWithUserInfo(reply, 6);
    return JarvoUser::isLogin();
}

} // namespace testsupport

#include "sdk/base/entry/JVSDKApiEnvironment.h"

#include "foundation/sdk/JVSDKDevice.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/pinning/JarvoCertificateManager.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/base/settings/JVSDKSettings.h"

namespace {

// Loads the stored session when none is held yet, which also hands its
// endpoint record to the environment tables before they are read.
std::shared_ptr<JarvoUser> session()
{
    return JarvoUser::sharedInstance();
}

} // namespace

std::string JVSDKApiEnvironment::appKey() const { return JVEnvConfig::sharedInstance()->appKey(); }
std::string JVSDKApiEnvironment::secretKey() const { return JVEnvConfig::sharedInstance()->secretKey(); }
std::string JVSDKApiEnvironment::bundleIdForLog() const { return JVEnvConfig::sharedInstance()->bundleId(); }
bool JVSDKApiEnvironment::isJarvoApp() const { return JVEnvConfig::isJarvoApp(); }
double JVSDKApiEnvironment::timeoutInterval() const { return JVEnvConfig::sharedInstance()->timeoutInterval(); }

std::string JVSDKApiEnvironment::apiBaseUrl() const
{
    session();
    return JVEnvConfig::apiConfig().mbUrl;
}

std::string JVSDKApiEnvironment::speechBaseUrl() const
{
    session();
    return JVEnvConfig::apiConfig().speechUrl;
}

std::optional<std::string> JVSDKApiEnvironment::channel() const { return JVSDKSettings::sharedInstance()->channel(); }
double JVSDKApiEnvironment::latitude() const { return JVSDKSettings::sharedInstance()->latitude(); }
double JVSDKApiEnvironment::longitude() const { return JVSDKSettings::sharedInstance()->longitude(); }

Value JVSDKApiEnvironment::appRnVersion() const
{
    return JVSDKSettings::sharedInstance()->valueForKey("appRnVersion");
}

std::optional<std::string> JVSDKApiEnvironment::deviceId() const { return JVSDKDevice::jvsdk_UUID(); }
bool JVSDKApiEnvironment::debugMode() const { return JVSDKSettings::sharedInstance()->debugMode(); }
std::int64_t JVSDKApiEnvironment::env() const { return JVSDKSettings::sharedInstance()->env(); }

std::string JVSDKApiEnvironment::sid() const
{
    auto user = session();
    return user ? user->sid() : std::string();
}

std::string JVSDKApiEnvironment::ecode() const
{
    auto user = session();
    return user ? user->ecode() : std::string();
}

void JVSDKApiEnvironment::clearSession() { JarvoUser::clearUserInfo(); }

std::optional<std::string> JVSDKApiEnvironment::addressForHost(std::string_view hostOrUrl)
{
    // The resolver's service follows the signed-in account's region.
    session();
    return JarvoSmartHTTPDNS::sharedInstance()->getIpWithHost(hostOrUrl);
}

bool JVSDKApiEnvironment::isDegraded(std::string_view host) const
{
    return JarvoSmartHTTPDNS::sharedInstance()->isDegradated(host);
}

void JVSDKApiEnvironment::degrade(std::string_view host)
{
    JarvoSmartHTTPDNS::sharedInstance()->setDegradationWithHost(host, true);
}

void JVSDKApiEnvironment::setUpPinning() { JarvoCertificateManager::sharedInstance()->setup(); }

bool JVSDKApiEnvironment::isLegal(const std::string& host, const NSURLServerTrust& trust) const
{
    return JarvoCertificateManager::sharedInstance()->isLegalWithHost(host, trust);
}

NSURLSessionConfiguration JVSDKApiEnvironment::sessionConfiguration() const
{
    return JVSDKSettings::sharedInstance()->sessionConfiguration();
}

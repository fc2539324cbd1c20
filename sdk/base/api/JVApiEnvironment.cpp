#include "sdk/base/api/JVApiEnvironment.h"

#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/pinning/JarvoCertificateManager.h"
#include "sdk/base/sdk/JarvoSmartSDK.h"
#include "sdk/base/session/JarvoUser.h"

std::string JVApiEnvironment::appKey() { return JVEnvConfig::sharedInstance()->appKey(); }
std::string JVApiEnvironment::secretKey() { return JVEnvConfig::sharedInstance()->secretKey(); }
std::string JVApiEnvironment::bundleIdForLog() { return JVEnvConfig::sharedInstance()->bundleId(); }
bool JVApiEnvironment::isJarvoApp() { return JVEnvConfig::isJarvoApp(); }
double JVApiEnvironment::timeoutInterval() { return JVEnvConfig::sharedInstance()->timeoutInterval(); }
std::string JVApiEnvironment::apiBaseUrl() { return JVEnvConfig::apiConfig().mbUrl; }
std::string JVApiEnvironment::speechBaseUrl() { return JVEnvConfig::apiConfig().speechUrl; }

std::optional<std::string> JVApiEnvironment::channel() { return JarvoSmartSDK::sharedInstance()->channel(); }
double JVApiEnvironment::latitude() { return JarvoSmartSDK::sharedInstance()->latitude(); }
double JVApiEnvironment::longitude() { return JarvoSmartSDK::sharedInstance()->longitude(); }
Value JVApiEnvironment::appRnVersion() { return JarvoSmartSDK::sharedInstance()->valueForKey("appRnVersion"); }
std::optional<std::string> JVApiEnvironment::deviceId() { return JarvoSmartSDK::sharedInstance()->uuid(); }
bool JVApiEnvironment::debugMode() { return JarvoSmartSDK::sharedInstance()->debugMode(); }
std::int64_t JVApiEnvironment::env() { return JarvoSmartSDK::sharedInstance()->env(); }

std::string JVApiEnvironment::sid()
{
    auto user = JarvoUser::sharedInstance();
    return user ? user->sid() : std::string();
}

std::string JVApiEnvironment::ecode()
{
    auto user = JarvoUser::sharedInstance();
    return user ? user->ecode() : std::string();
}

void JVApiEnvironment::clearSession() { JarvoUser::clearUserInfo(); }

std::optional<std::string> JVApiEnvironment::addressForHost(std::string_view hostOrUrl)
{
    return JarvoSmartHTTPDNS::sharedInstance()->getIpWithHost(hostOrUrl);
}

bool JVApiEnvironment::isDegraded(std::string_view host) { return JarvoSmartHTTPDNS::sharedInstance()->isDegradated(host); }
void JVApiEnvironment::degrade(std::string_view host) { JarvoSmartHTTPDNS::sharedInstance()->setDegradationWithHost(host, true); }

void JVApiEnvironment::setUpPinning() { JarvoCertificateManager::sharedInstance()->setup(); }

bool JVApiEnvironment::isLegal(const std::string& host, const NSURLServerTrust& trust)
{
    return JarvoCertificateManager::sharedInstance()->isLegalWithHost(host, trust);
}

NSURLSessionConfiguration JVApiEnvironment::sessionConfiguration()
{
    return JarvoSmartSDK::sharedInstance()->sessionConfiguration();
}

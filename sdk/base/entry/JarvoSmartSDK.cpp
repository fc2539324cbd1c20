#include "sdk/base/entry/JarvoSmartSDK.h"

#include "platform/foundation/NSNotificationCenter.h"

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKDevice.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/entry/JVSDKApiEnvironment.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/base/settings/JVSDKStorageKeys.h"

namespace {

std::string envString(std::int64_t env)
{
    if (env == JarvoSmartSDK::kEnvPrepare)
        return JVEnvConfig::kAppEnvPrepare;
    if (env == JarvoSmartSDK::kEnvDaily)
        return JVEnvConfig::kAppEnvDaily;
    return JVEnvConfig::kAppEnvRelease;
}

std::string textOf(const Value& value)
{
    return jvsdk_toString(value).value_or("");
}

std::shared_ptr<JVSDKSettings> settings()
{
    return JVSDKSettings::sharedInstance();
}

// Before main(), so that no request can start without it.
[[maybe_unused]] const bool kApiEnvironmentInstalled = (JarvoSmartSDK::installApiEnvironment(), true);

} // namespace

void JarvoSmartSDK::installApiEnvironment()
{
    static std::once_flag once;
    std::call_once(once, [] { JVApiEnvironment::install(std::make_shared<JVSDKApiEnvironment>()); });
}

std::shared_ptr<JarvoSmartSDK> JarvoSmartSDK::sharedInstance()
{
    static const auto& shared = *new auto([] {
        installApiEnvironment();
        auto sdk = std::make_shared<JarvoSmartSDK>();
        sdk->setEnv(kEnvRelease);
        return sdk;
    }());
    return shared;
}

JarvoSmartSDK::JarvoSmartSDK() = default;

JarvoSmartSDK::~JarvoSmartSDK()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_loginObserver.get());
}

bool JarvoSmartSDK::useSSLPinning() const { return settings()->useSSLPinning(); }
void JarvoSmartSDK::setUseSSLPinning(bool value) { settings()->setUseSSLPinning(value); }
bool JarvoSmartSDK::debugMode() const { return settings()->debugMode(); }

void JarvoSmartSDK::setDebugMode(bool value)
{
    settings()->setDebugMode(value);
    JVSDKLogSetConsoleEcho(value);
}

double JarvoSmartSDK::latitude() const { return settings()->latitude(); }
void JarvoSmartSDK::setLatitude(double value) { settings()->setLatitude(value); }
double JarvoSmartSDK::longitude() const { return settings()->longitude(); }
void JarvoSmartSDK::setLongitude(double value) { settings()->setLongitude(value); }
void JarvoSmartSDK::updateLatitude(double latitude, double longitude) { settings()->updateLatitude(latitude, longitude); }
std::int64_t JarvoSmartSDK::env() const { return settings()->env(); }

void JarvoSmartSDK::setEnv(std::int64_t env)
{
    settings()->setEnv(env);
    JVEnvConfig::setAppEnvConfig(envString(env));
}

std::string JarvoSmartSDK::appKey() const { return settings()->appKey(); }
std::string JarvoSmartSDK::secretKey() const { return settings()->secretKey(); }
std::optional<std::string> JarvoSmartSDK::channel() const { return settings()->channel(); }
void JarvoSmartSDK::setChannel(std::optional<std::string> channel) { settings()->setChannel(std::move(channel)); }
Bytes JarvoSmartSDK::deviceToken() const { return settings()->deviceToken(); }

std::optional<std::string> JarvoSmartSDK::pushToken() const
{
    Bytes token = deviceToken();
    if (token.empty())
        return std::nullopt;
    return jvsdk_hexString(token);
}

Value JarvoSmartSDK::extraParams() const { return settings()->extraParams(); }

void JarvoSmartSDK::setValue(const Value& value, std::string_view key)
{
    auto env = JVEnvConfig::sharedInstance();
    if (key == "appEnv") {
        JVEnvConfig::setAppEnvConfig(textOf(value));
    } else if (key == "appGroupName") {
        setAppGroupId(textOf(value));
    } else if (key == "bleMeshEnable") {
        env->setSupportBleMesh(jvsdk_toBool(value));
    } else if (key == "logEnable") {
        setDebugMode(jvsdk_toBool(value));
    } else if (key == "deviceToken") {
        setDeviceToken(jvsdk_dataFromHexString(textOf(value)));
    } else if (key == "latitude") {
        setLatitude(jvsdk_toDouble(value));
    } else if (key == "longitude") {
        setLongitude(jvsdk_toDouble(value));
    } else if (key == "bundleId") {
        env->setBundleId(textOf(value));
        JarvoSmartCore::setBundleId(textOf(value));
    } else if (key == "baseApiUrl") {
        env->setBaseApiUrl(textOf(value));
    } else if (key == "areaCode") {
        env->setAreaCode(textOf(value));
    } else if (key == "configPath") {
        setConfigPath(textOf(value));
    } else if (key == kSSLPinningKey) {
        setUseSSLPinning(jvsdk_toBool(value));
    } else if (key == kDnsStoreKeyKey || key == kCertificateStoreKeyKey || key == kSessionStorageKeyKey) {
        // Key texts are secrets: applied, never kept among the free-form
        // parameters that others read and log.
        std::string text = textOf(value);
        if (key == kDnsStoreKeyKey)
            JVSDKStorageKeys::setStoreKeyText(text);
        else if (key == kCertificateStoreKeyKey)
            JVSDKStorageKeys::setCertificateStoreKey(text);
        else
            JVSDKStorageKeys::setSessionStorageKey(text);
        return;
    }
    settings()->setExtraParam(value, key);
}

Value JarvoSmartSDK::valueForKey(std::string_view key) const { return settings()->valueForKey(key); }
std::string JarvoSmartSDK::configPath() const { return settings()->configPath(); }
void JarvoSmartSDK::setConfigPath(std::string path) { settings()->setConfigPath(std::move(path)); }
std::string JarvoSmartSDK::appGroupId() const { return JVEnvConfig::sharedInstance()->appGroupName(); }
void JarvoSmartSDK::setAppGroupId(std::string groupId) { JVEnvConfig::sharedInstance()->setAppGroupName(std::move(groupId)); }
std::optional<std::string> JarvoSmartSDK::uuid() const { return JVSDKDevice::jvsdk_UUID(); }

std::string JarvoSmartSDK::additionalTrustedCertificatesPEM() const
{
    return settings()->additionalTrustedCertificatesPEM();
}

void JarvoSmartSDK::setAdditionalTrustedCertificatesPEM(std::string pem)
{
    settings()->setAdditionalTrustedCertificatesPEM(std::move(pem));
}

HostAddressMap JarvoSmartSDK::hostAddressOverrides() const { return settings()->hostAddressOverrides(); }

void JarvoSmartSDK::setHostAddressOverrides(HostAddressMap overrides)
{
    settings()->setHostAddressOverrides(std::move(overrides));
}

NSURLSessionConfiguration JarvoSmartSDK::sessionConfiguration() const { return settings()->sessionConfiguration(); }

void JarvoSmartSDK::reset()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_loginObserver.get());
    {
        std::lock_guard guard(m_servicesLock);
        m_pushService.reset();
        m_userService.reset();
        m_registrationError.reset();
    }
    settings()->reset();
    JVSDKLogSetConsoleEcho(false);
    setEnv(kEnvRelease);
}

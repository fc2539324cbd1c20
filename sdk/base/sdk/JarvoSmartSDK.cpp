#include "sdk/base/sdk/JarvoSmartSDK.h"

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKDevice.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/sdk/JVSDKStorageKeys.h"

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

} // namespace

std::shared_ptr<JarvoSmartSDK> JarvoSmartSDK::sharedInstance()
{
    static const auto shared = [] {
        auto sdk = std::make_shared<JarvoSmartSDK>();
        sdk->setEnv(kEnvRelease);
        return sdk;
    }();
    return shared;
}

JarvoSmartSDK::JarvoSmartSDK() = default;

bool JarvoSmartSDK::useSSLPinning() const
{
    std::lock_guard lock(m_lock);
    return m_useSSLPinning;
}

void JarvoSmartSDK::setUseSSLPinning(bool value)
{
    std::lock_guard lock(m_lock);
    m_useSSLPinning = value;
}

bool JarvoSmartSDK::debugMode() const
{
    std::lock_guard lock(m_lock);
    return m_debugMode;
}

void JarvoSmartSDK::setDebugMode(bool value)
{
    std::lock_guard lock(m_lock);
    m_debugMode = value;
}

double JarvoSmartSDK::latitude() const
{
    std::lock_guard lock(m_lock);
    return m_latitude;
}

void JarvoSmartSDK::setLatitude(double value)
{
    std::lock_guard lock(m_lock);
    m_latitude = value;
}

double JarvoSmartSDK::longitude() const
{
    std::lock_guard lock(m_lock);
    return m_longitude;
}

void JarvoSmartSDK::setLongitude(double value)
{
    std::lock_guard lock(m_lock);
    m_longitude = value;
}

void JarvoSmartSDK::updateLatitude(double latitude, double longitude)
{
    std::lock_guard lock(m_lock);
    m_latitude = latitude;
    m_longitude = longitude;
}

std::int64_t JarvoSmartSDK::env() const
{
    std::lock_guard lock(m_lock);
    return m_env;
}

void JarvoSmartSDK::setEnv(std::int64_t env)
{
    {
        std::lock_guard lock(m_lock);
        m_env = env;
    }
    JVEnvConfig::setAppEnvConfig(envString(env));
}

std::string JarvoSmartSDK::appKey() const
{
    std::lock_guard lock(m_lock);
    return m_appKey;
}

std::string JarvoSmartSDK::secretKey() const
{
    std::lock_guard lock(m_lock);
    return m_secretKey;
}

std::optional<std::string> JarvoSmartSDK::channel() const
{
    std::lock_guard lock(m_lock);
    return m_channel;
}

void JarvoSmartSDK::setChannel(std::optional<std::string> channel)
{
    std::lock_guard lock(m_lock);
    m_channel = std::move(channel);
}

Bytes JarvoSmartSDK::deviceToken() const
{
    std::lock_guard lock(m_lock);
    return m_deviceToken;
}

void JarvoSmartSDK::setDeviceToken(Bytes token)
{
    std::lock_guard lock(m_lock);
    m_deviceToken = std::move(token);
}

std::optional<std::string> JarvoSmartSDK::pushToken() const
{
    Bytes token = deviceToken();
    if (token.empty())
        return std::nullopt;
    return jvsdk_hexString(token);
}

Value JarvoSmartSDK::extraParams() const
{
    std::lock_guard lock(m_lock);
    return m_extraParams;
}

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
    if (value.isNil() || key.empty())
        return;
    std::lock_guard lock(m_lock);
    m_extraParams.set(std::string(key), value);
}

Value JarvoSmartSDK::valueForKey(std::string_view key) const
{
    std::lock_guard lock(m_lock);
    return m_extraParams[key];
}

std::string JarvoSmartSDK::configPath() const
{
    std::lock_guard lock(m_lock);
    return m_configPath;
}

void JarvoSmartSDK::setConfigPath(std::string path)
{
    std::lock_guard lock(m_lock);
    m_configPath = std::move(path);
}

std::string JarvoSmartSDK::appGroupId() const
{
    return JVEnvConfig::sharedInstance()->appGroupName();
}

void JarvoSmartSDK::setAppGroupId(std::string groupId)
{
    JVEnvConfig::sharedInstance()->setAppGroupName(std::move(groupId));
}

std::optional<std::string> JarvoSmartSDK::uuid() const
{
    return JVSDKDevice::jvsdk_UUID();
}

std::string JarvoSmartSDK::additionalTrustedCertificatesPEM() const
{
    std::lock_guard lock(m_lock);
    return m_trustedCertificatesPEM;
}

void JarvoSmartSDK::setAdditionalTrustedCertificatesPEM(std::string pem)
{
    std::lock_guard lock(m_lock);
    m_trustedCertificatesPEM = std::move(pem);
}

HostAddressMap JarvoSmartSDK::hostAddressOverrides() const
{
    std::lock_guard lock(m_lock);
    return m_hostAddressOverrides;
}

void JarvoSmartSDK::setHostAddressOverrides(HostAddressMap overrides)
{
    std::lock_guard lock(m_lock);
    m_hostAddressOverrides = std::move(overrides);
}

NSURLSessionConfiguration JarvoSmartSDK::sessionConfiguration() const
{
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    config.setTimeoutIntervalForRequest(JVEnvConfig::sharedInstance()->timeoutInterval());
    std::lock_guard lock(m_lock);
    config.setAdditionalTrustedCertificatesPEM(m_trustedCertificatesPEM);
    config.setHostAddressOverrides(m_hostAddressOverrides);
    return config;
}

void JarvoSmartSDK::reset()
{
    {
        std::lock_guard lock(m_lock);
        m_useSSLPinning = false;
        m_debugMode = false;
        m_latitude = 0;
        m_longitude = 0;
        m_appKey.clear();
        m_secretKey.clear();
        m_channel.reset();
        m_deviceToken.clear();
        m_extraParams = Value(Value::Dictionary {});
        m_configPath.clear();
        m_trustedCertificatesPEM.clear();
        m_hostAddressOverrides.clear();
    }
    setEnv(kEnvRelease);
}

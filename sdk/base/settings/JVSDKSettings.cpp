/*
 * Keeps the app's settings in memory, in one shared object whose single mutex guards every member.
 * Setters replace values and getters return copies, so callers hold no reference into the guarded
 * state. Nothing is written to storage or announced here. sessionConfiguration() is where stored
 * values are combined: it builds a fresh network configuration from them on each call, so a
 * changed setting counts from the next call on.
 */
#include "sdk/base/settings/JVSDKSettings.h"

#include "sdk/base/env/JVEnvConfig.h"

std::shared_ptr<JVSDKSettings> JVSDKSettings::sharedInstance()
{
    // Initialised once even when several threads arrive together, and not destroyed at exit, so
    // late callers still find it.
    static const auto& shared = *new auto(std::make_shared<JVSDKSettings>());
    return shared;
}

bool JVSDKSettings::useSSLPinning() const
{
    std::lock_guard lock(m_lock);
    return m_useSSLPinning;
}

void JVSDKSettings::setUseSSLPinning(bool value)
{
    std::lock_guard lock(m_lock);
    m_useSSLPinning = value;
}

bool JVSDKSettings::debugMode() const
{
    std::lock_guard lock(m_lock);
    return m_debugMode;
}

void JVSDKSettings::setDebugMode(bool value)
{
    std::lock_guard lock(m_lock);
    m_debugMode = value;
}

double JVSDKSettings::latitude() const
{
    std::lock_guard lock(m_lock);
    return m_latitude;
}

void JVSDKSettings::setLatitude(double value)
{
    std::lock_guard lock(m_lock);
    m_latitude = value;
}

double JVSDKSettings::longitude() const
{
    std::lock_guard lock(m_lock);
    return m_longitude;
}

void JVSDKSettings::setLongitude(double value)
{
    std::lock_guard lock(m_lock);
    m_longitude = value;
}

// Both coordinates change under one lock. Moving from (10, 20) to (30, 40) this way does not pass
// through (30, 20), as two separate setter calls would.
void JVSDKSettings::updateLatitude(double latitude, double longitude)
{
    std::lock_guard lock(m_lock);
    m_latitude = latitude;
    m_longitude = longitude;
}

std::string JVSDKSettings::appKey() const
{
    std::lock_guard lock(m_lock);
    return m_appKey;
}

std::string JVSDKSettings::secretKey() const
{
    std::lock_guard lock(m_lock);
    return m_secretKey;
}

// The pair is replaced in one step, so the object does not hold a new key beside an old secret.
void JVSDKSettings::setCredentials(std::string appKey, std::string secretKey)
{
    std::lock_guard guard(m_lock);
    m_appKey = std::move(appKey);
    m_secretKey = std::move(secretKey);
}

// nullopt means no channel was given, which stays distinct from an empty one.
std::optional<std::string> JVSDKSettings::channel() const
{
    std::lock_guard lock(m_lock);
    return m_channel;
}

void JVSDKSettings::setChannel(std::optional<std::string> channel)
{
    std::lock_guard lock(m_lock);
    m_channel = std::move(channel);
}

Bytes JVSDKSettings::deviceToken() const
{
    std::lock_guard lock(m_lock);
    return m_deviceToken;
}

void JVSDKSettings::setDeviceToken(Bytes token)
{
    std::lock_guard lock(m_lock);
    m_deviceToken = std::move(token);
}

Value JVSDKSettings::extraParams() const
{
    std::lock_guard lock(m_lock);
    return m_extraParams;
}

// The lookup runs under the lock because setExtraParam() may be changing the same dictionary.
Value JVSDKSettings::valueForKey(std::string_view key) const
{
    std::lock_guard lock(m_lock);
    return m_extraParams[key];
}

std::string JVSDKSettings::configPath() const
{
    std::lock_guard lock(m_lock);
    return m_configPath;
}

void JVSDKSettings::setConfigPath(std::string path)
{
    std::lock_guard lock(m_lock);
    m_configPath = std::move(path);
}

std::string JVSDKSettings::additionalTrustedCertificatesPEM() const
{
    std::lock_guard lock(m_lock);
    return m_trustedCertificatesPEM;
}

void JVSDKSettings::setAdditionalTrustedCertificatesPEM(std::string pem)
{
    std::lock_guard lock(m_lock);
    m_trustedCertificatesPEM = std::move(pem);
}

HostAddressMap JVSDKSettings::hostAddressOverrides() const
{
    std::lock_guard lock(m_lock);
    return m_hostAddressOverrides;
}

void JVSDKSettings::setHostAddressOverrides(HostAddressMap overrides)
{
    std::lock_guard lock(m_lock);
    m_hostAddressOverrides = std::move(overrides);
}

NSURLSessionConfiguration JVSDKSettings::sessionConfiguration() const
{
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    // Read before m_lock is taken, so no JVEnvConfig code runs under it; a call from there back
    // into these getters would otherwise deadlock.
    config.setTimeoutIntervalForRequest(JVEnvConfig::sharedInstance()->timeoutInterval());
    std::lock_guard lock(m_lock);
    config.setAdditionalTrustedCertificatesPEM(m_trustedCertificatesPEM);
    config.setHostAddressOverrides(m_hostAddressOverrides);
    return config;
}

std::int64_t JVSDKSettings::env() const
{
    std::lock_guard lock(m_lock);
    return m_env;
}

void JVSDKSettings::setEnv(std::int64_t env)
{
    std::lock_guard lock(m_lock);
    m_env = env;
}

// A nil value is ignored and does not erase an earlier one; only reset() empties the parameters.
void JVSDKSettings::setExtraParam(const Value& value, std::string_view key)
{
    if (value.isNil() || key.empty())
        return;
    std::lock_guard lock(m_lock);
    m_extraParams.set(std::string(key), value);
}

// Mirrors the member initialisers in the class, all under one lock so no reader sees a half-reset
// object. A new member needs a line here as well.
void JVSDKSettings::reset()
{
    std::lock_guard lock(m_lock);
    m_useSSLPinning = false;
    m_debugMode = false;
    m_latitude = 0;
    m_longitude = 0;
    // The starting environment is release, which is 2; zero would select daily.
    m_env = kEnvRelease;
    m_appKey.clear();
    m_secretKey.clear();
    m_channel.reset();
    m_deviceToken.clear();
    // Becomes an empty dictionary rather than nil, matching the state a new object starts with.
    m_extraParams = Value(Value::Dictionary {});
    m_configPath.clear();
    m_trustedCertificatesPEM.clear();
    m_hostAddressOverrides.clear();
}

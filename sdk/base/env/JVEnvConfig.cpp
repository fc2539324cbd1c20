/*
 * Keeps the app's settings in one shared record and the signed-in endpoint record in a separate
 * holder, each behind its own lock. An endpoint request reads the environment string, gathers a
 * fresh context from both and passes it to the matching builder. The region is worked out only
 * when a builder asks, falling from session to settings to the phone's country. Settings therefore
 * have to be in place before the request that should see them.
 */
#include "sdk/base/env/JVEnvConfig.h"

#include <algorithm>
#include <array>

#include "foundation/sdk/JVSDKDevice.h"
#include "foundation/sdk/JVSDKUtil.h"
#include "sdk/base/env/JVDefaultPhoneCodes.h"

namespace {

// Calling codes served by the "AZ" region; "594" is listed although no row
// of the phone-code list carries it.
constexpr std::array<std::string_view, 29> kAZCallingCodes { "61", "591", "1", "56", "57", "593", "594", "502", "62",
    "81", "82", "60", "52", "95", "64", "595", "51", "63", "1787", "597", "66", "598", "58", "84", "54", "55", "852",
    "853", "886" };

// The provider looks the name up each time it is called instead of capturing it, so installing it
// during static initialisation still lets a group name set later be found.
void installAppGroupProvider()
{
    JVSDKDevice::setAppGroupNameProvider([] { return JVEnvConfig::sharedInstance()->appGroupName(); });
}

// The device identifier must find the app group even when nothing made the
// shared record yet.
[[maybe_unused]] const bool g_providerInstalled = (installAppGroupProvider(), true);

// Returns the code of the first row whose country matches exactly. An empty or unlisted country
// gives an empty string, which regionCode() then turns into "EU".
std::string callingCodeOfCountry(std::string_view isoCountry)
{
    if (isoCountry.empty())
        return {};
    // The list needs a name of its own: calling arrayValue() on a temporary in the loop header
    // could leave the loop walking storage that is already gone.
    Value list = JVEnvConfig::getDefaultPhoneCodeList();
    for (const Value& row : list.arrayValue())
        if (row["a"].stringValue() == isoCountry)
            return row["c"].stringValue();
    return {};
}

// Kept apart from JVEnvConfig's fields, which is why reset() does not touch it.
struct SignedInDomain {
    std::mutex lock;
    std::optional<JVDomainModel> domain;
};

SignedInDomain& signedIn()
{
    // Allocated once and never freed, so threads still running while the process exits can lock
    // it.
    static SignedInDomain& shared = *new SignedInDomain();
    return shared;
}

} // namespace

std::optional<JVDomainModel> JVEnvConfig::signedInDomain()
{
    auto& s = signedIn();
    std::lock_guard lock(s.lock);
    return s.domain;
}

void JVEnvConfig::setSignedInDomain(std::optional<JVDomainModel> domain)
{
    auto& s = signedIn();
    std::lock_guard lock(s.lock);
    s.domain = std::move(domain);
}

std::shared_ptr<JVEnvConfig> JVEnvConfig::sharedInstance()
{
    static const auto& shared = *new auto(std::make_shared<JVEnvConfig>());
    return shared;
}

void JVEnvConfig::setAppEnvConfig(std::string appEnv)
{
    sharedInstance()->setAppEnv(std::move(appEnv));
}

namespace {

// The region goes in as a function, not a value, because finding it may parse the whole phone-code
// list; a builder that never calls it skips that cost. The other values are copied one after
// another under separate locks, so a setter running at the same time may affect some of them and
// not others.
JVEndpointContext endpointContext()
{
    auto shared = JVEnvConfig::sharedInstance();
    return { [] { return JVEnvConfig::regionCode(); }, shared->baseApiUrl(), shared->mqttPort(),
        JVEnvConfig::signedInDomain() };
}

} // namespace

JVApiConfig JVEnvConfig::apiConfig()
{
    // One copy serves both comparisons, so a concurrent setAppEnv() cannot change the answer
    // between them.
    std::string env = sharedInstance()->appEnv();
    if (env == kAppEnvDaily)
        return JVApiConfig::dailyConfig(endpointContext());
    if (env == kAppEnvPrepare)
        return JVApiConfig::prepareConfig(endpointContext());
    return JVApiConfig::releaseConfig(endpointContext());
}

JVMqttConfig JVEnvConfig::mqttConfig()
{
    std::string env = sharedInstance()->appEnv();
    if (env == kAppEnvDaily)
        return JVMqttConfig::dailyConfig(endpointContext());
    if (env == kAppEnvPrepare)
        return JVMqttConfig::prepareConfig(endpointContext());
    return JVMqttConfig::releaseConfig(endpointContext());
}

// Takes the first source that has something to say. Signed out, with no area code and calling code
// "81", the result is "AZ"; with area code "EU" set as well, it is "EU" and the calling code is
// not consulted.
std::string JVEnvConfig::regionCode()
{
    // A record without a region does not end the search; the settings are asked next.
    if (auto domain = signedInDomain(); domain && !domain->regionCode.empty())
        return domain->regionCode;
    auto shared = sharedInstance();
    if (std::string area = shared->areaCode(); !area.empty())
        return area;
    std::string callingCode = shared->countryCode();
    // The phone's country is only a last resort, used when no calling code has been stored.
    if (callingCode.empty())
        callingCode = callingCodeOfCountry(JVSDKUtil::jvsdk_getISOcountryCode().value_or(""));
    return getCountryNumWithCountryCode(callingCode);
}

// Compares whole strings without normalising them: "86" gives "AY" and "81" gives "AZ", but "+86",
// "44" and an empty code all give "EU". Callers must pass bare digits.
std::string JVEnvConfig::getCountryNumWithCountryCode(std::string_view callingCode)
{
    if (callingCode == "86")
        return "AY";
    if (std::ranges::find(kAZCallingCodes, callingCode) != kAZCallingCodes.end())
        return "AZ";
    return "EU";
}

Value JVEnvConfig::getDefaultPhoneCodeList()
{
    // If the literal does not parse, callers get an empty array and their loops simply find
    // nothing.
    return Value::fromJSON(JVDefaultPhoneCodes::json()).value_or(Value::array());
}

bool JVEnvConfig::isJarvoApp()
{
    std::string key = sharedInstance()->appKey();
    return key == kJarvoAppShortKey || key == kJarvoAppKey;
}

// Like the other getters, this returns a copy made under the lock, so the caller's string stays
// intact when another thread sets a new value.
std::string JVEnvConfig::appEnv() const
{
    std::lock_guard lock(m_lock);
    return m_appEnv;
}

void JVEnvConfig::setAppEnv(std::string value)
{
    std::lock_guard lock(m_lock);
    m_appEnv = std::move(value);
}

std::string JVEnvConfig::appKey() const
{
    std::lock_guard lock(m_lock);
    return m_appKey;
}

void JVEnvConfig::setAppKey(std::string value)
{
    std::lock_guard lock(m_lock);
    m_appKey = std::move(value);
}

std::string JVEnvConfig::secretKey() const
{
    std::lock_guard lock(m_lock);
    return m_secretKey;
}

void JVEnvConfig::setSecretKey(std::string value)
{
    std::lock_guard lock(m_lock);
    m_secretKey = std::move(value);
}

std::string JVEnvConfig::bundleId() const
{
    std::lock_guard lock(m_lock);
    return m_bundleId;
}

void JVEnvConfig::setBundleId(std::string value)
{
    std::lock_guard lock(m_lock);
    m_bundleId = std::move(value);
}

std::string JVEnvConfig::countryCode() const
{
    std::lock_guard lock(m_lock);
    return m_countryCode;
}

void JVEnvConfig::setCountryCode(std::string value)
{
    std::lock_guard lock(m_lock);
    m_countryCode = std::move(value);
}

double JVEnvConfig::timeoutInterval() const
{
    std::lock_guard lock(m_lock);
    return m_timeoutInterval;
}

void JVEnvConfig::setTimeoutInterval(double seconds)
{
    std::lock_guard lock(m_lock);
    m_timeoutInterval = seconds;
}

std::string JVEnvConfig::appGroupName() const
{
    std::lock_guard lock(m_lock);
    return m_appGroupName;
}

void JVEnvConfig::setAppGroupName(std::string value)
{
    std::lock_guard lock(m_lock);
    m_appGroupName = std::move(value);
}

bool JVEnvConfig::supportBleMesh() const
{
    std::lock_guard lock(m_lock);
    return m_supportBleMesh;
}

void JVEnvConfig::setSupportBleMesh(bool value)
{
    std::lock_guard lock(m_lock);
    m_supportBleMesh = value;
}

std::string JVEnvConfig::baseApiUrl() const
{
    std::lock_guard lock(m_lock);
    return m_baseApiUrl;
}

void JVEnvConfig::setBaseApiUrl(std::string value)
{
    std::lock_guard lock(m_lock);
    m_baseApiUrl = std::move(value);
}

std::int32_t JVEnvConfig::mqttPort() const
{
    std::lock_guard lock(m_lock);
    return m_mqttPort;
}

void JVEnvConfig::setMqttPort(std::int32_t value)
{
    std::lock_guard lock(m_lock);
    m_mqttPort = value;
}

std::string JVEnvConfig::areaCode() const
{
    std::lock_guard lock(m_lock);
    return m_areaCode;
}

void JVEnvConfig::setAreaCode(std::string value)
{
    std::lock_guard lock(m_lock);
    m_areaCode = std::move(value);
}

// These values repeat the member initialisers in the class, so a changed default has to be changed
// in both places, and a new field needs a line here.
void JVEnvConfig::reset()
{
    std::lock_guard lock(m_lock);
    m_appEnv = kAppEnvRelease;
    m_appKey.clear();
    m_secretKey.clear();
    m_bundleId.clear();
    m_countryCode.clear();
    m_timeoutInterval = 15.0;
    m_appGroupName.clear();
    m_supportBleMesh = false;
    m_baseApiUrl.clear();
    m_mqttPort = 0;
    m_areaCode.clear();
}

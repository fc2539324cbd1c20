/*
 * Builds the list of domains for the network diagnosis. current() collects the region, the user's
 * endpoints and the configured hosts; fromConfig() lays configured values over the initial ones;
 * standardList() combines all three into six entries in a fixed order.
 */
#include "features/diagnostics/netdiag/JVNetDiagnoDomains.h"
#include "features/diagnostics/netdiag/JVNetDiagnoHostText.h"

#include "modulekit/JVCustomConfig.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/country/JXCountryService.h"

namespace {

// Anything but a string becomes empty text, so a missing endpoint keeps its place in the list with
// no address.
std::string textOf(const Value& v) { return v.isString() ? v.stringValue() : std::string(); }

} // namespace

JVNetDiagnoHosts JVNetDiagnoHosts::fromConfig(const Value& config)
{
    JVNetDiagnoHosts hosts;
    // Only a non-empty string replaces the initial host; a missing key, a number or "" leaves it
    // as it was.
    auto take = [&config](const char* key, std::string& into) {
        if (config[key].isString() && !config[key].stringValue().empty())
            into = config[key].stringValue();
    };
    take("imageHostAY", hosts.imageHostAY);
    take("imageHost", hosts.imageHost);
    take("officialWeb", hosts.officialWeb);
    take("baidu", hosts.baidu);
    take("google", hosts.google);
    take("apple", hosts.apple);
    return hosts;
}

namespace JVNetDiagnoDomains {

std::vector<JVNetDiagnoDomain> standardList(const std::string& regionCode, const Value& endpoints, const JVNetDiagnoHosts& hosts)
{
    // Region "AY" selects imageHostAY and the Baidu entry; any other region, the empty one
    // included, selects imageHost and Google.
    const bool ay = regionCode == "AY";
    return {
        { jv_netDiagnoWithoutSecureScheme(textOf(endpoints["mobileApiUrl"])), "API Domain", 3 },
        { textOf(endpoints["mobileMqttsUrl"]), "MQTT Domain", 2 },
        { ay ? hosts.imageHostAY : hosts.imageHost, "Image Domain", 3 },
        { hosts.officialWeb, "Official Web Domain", 3 },
        { ay ? hosts.baidu : hosts.google, ay ? "Baidu Domain" : "Google Domain", 3 },
        { hosts.apple, "Apple Domain", 3 },
    };
}

std::vector<JVNetDiagnoDomain> current()
{
    auto user = JarvoSmartUser::sharedInstance();
    std::string region;
    // A logged-in account's own region wins; otherwise the region follows from the chosen
    // country's code, and without a user it stays empty.
    if (user && user->isLogin()) {
        region = user->regionCode().value_or("");
    } else if (user) {
        auto country = JXCountryService::getCurrentCountryModel();
        region = user->getDefaultRegionWithCountryCode(country ? country->countryCode : std::string());
    }
    Value config;
    if (auto custom = JVCustomConfig::sharedInstance())
        config = custom->rawConfig()["netDiagnosisHosts"];
    return standardList(region, user ? user->getDefaultDomain() : Value(), JVNetDiagnoHosts::fromConfig(config));
}

} // namespace JVNetDiagnoDomains

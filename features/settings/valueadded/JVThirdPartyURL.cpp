/*
 * Completes a service's base address with identity values as query pairs. forItem picks one of
 * three builders by the item's name key, and the builders share small helpers for the separator,
 * the encoding and the scheme. They differ in which pairs they add, in what order, and in whether
 * they touch the scheme.
 */
#include "features/settings/valueadded/JVThirdPartyURL.h"

#include "foundation/helpers/NSStringJVUtil.h"

namespace {

// Decides only how the first pair is attached; a query exists after that, so the builders join
// further pairs with a plain "&".
std::string joiner(const std::string& base)
{
    return base.find('?') == std::string::npos ? "?" : "&";
}

// Only the value is encoded, so names must be literals that need no escaping.
std::string pair(const char* name, const std::string& value)
{
    return std::string(name) + "=" + jv_urlEncode(value);
}

// The second test keeps an https base from being changed again. The comparison is case-sensitive.
std::string secured(std::string base)
{
    if (base.starts_with("http") && !base.starts_with("https"))
        base.replace(0, 4, "https");
    return base;
}

} // namespace

JVThirdPartyURL::Kind JVThirdPartyURL::kindOfNameKey(const std::string& nameKey)
{
    if (nameKey == "personal_push_call_service" || nameKey == "personal_push_sms_service")
        return Kind::Home;
    if (nameKey == "personal_ipc_service_order_list" || nameKey == "personal_ipc_service_cloud_storage"
        || nameKey == "personal_ipc_service_body_detection")
        return Kind::Camera;
    return Kind::Client;
}

std::string JVThirdPartyURL::client(const std::string& base, const Identity& id)
{
    // The base is used as it stands, scheme included: "page?x=1" with key "k" and language "en"
    // becomes "page?x=1&clientId=k&lang=en".
    return base + joiner(base) + pair("clientId", id.appKey) + "&" + pair("lang", id.language);
}

std::string JVThirdPartyURL::camera(const std::string& given, const Identity& id)
{
    std::string base = given.starts_with("http") ? secured(given) : "https://" + given;
    std::string out = base + joiner(base) + pair("appId", std::to_string(id.appId)) + "&" + pair("lang", id.language);
    if (id.homeId != 0)
        out += "&" + pair("homeId", std::to_string(id.homeId));
    return out;
}

std::string JVThirdPartyURL::home(const std::string& given, const Identity& id)
{
    // An empty base stays empty, so callers can test for a missing address instead of receiving a
    // bare query.
    if (given.empty())
        return {};
    std::string base = secured(given);
    std::string out = base + joiner(base) + pair("lang", id.language) + "&" + pair("clientId", id.appKey);
    if (id.homeId != 0)
        out += "&" + pair("homeId", std::to_string(id.homeId));
    return out + "&" + pair("appId", std::to_string(id.appId));
}

std::string JVThirdPartyURL::forItem(const Value& item, const Identity& id)
{
    const Value& url = item["url"];
    // Checked before the builder is chosen, so a missing or non-text address gives "" for each
    // kind.
    if (!url.isString())
        return {};
    switch (kindOfNameKey(item["nameKey"].stringValue())) {
    case Kind::Home:
        return home(url.stringValue(), id);
    case Kind::Camera:
        return camera(url.stringValue(), id);
    case Kind::Client:
        break;
    }
    return client(url.stringValue(), id);
}

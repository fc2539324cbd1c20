/*
 * Sorts a scanned text into one of three outcomes: a route to open, a route to refuse, or a text
 * for the cloud. Prefixed codes with a query are first rewritten as a maker address, so they and
 * ordinary addresses carrying the scan type go through the same query parsing. Both paths end in
 * routeAction(), the one place where a route is checked against the allow-list. The cloud's later
 * answer is mapped separately by pairingRoute(), which does not consult that list.
 */
#include "features/settings/qrcode/JVQRCodeDispatch.h"

#include <algorithm>
#include <cctype>

#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "modulekit/JVCustomConfig.h"

namespace {

constexpr const char* kDefaultMakerAddress = "https://www.kalvor.com";
// Counted in bytes; a name of exactly 64 still passes.
constexpr std::size_t kMaxRouteLength = 64;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 may be as plain char.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The search restarts at the beginning after each erase, so a copy formed by joining the two sides
// goes as well. The part must not be empty: it would be found forever and the loop would not end.
std::string removeAll(std::string text, const std::string& part)
{
    for (std::size_t at; (at = text.find(part)) != std::string::npos;)
        text.erase(at, part.size());
    return text;
}

// Empty pieces are kept: "a?" gives "a" and "", and an empty text gives one empty piece, so the
// first element always exists.
std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

JVQRCodeAction routeAction(const std::string& route, Value params, const std::vector<std::string>& allowed)
{
    JVQRCodeAction action;
    action.route = route;
    // Case is ignored for the match, yet the action keeps the route as the code spelled it. Being
    // listed is not enough: the name must also pass isRouteHost().
    bool listed = std::any_of(allowed.begin(), allowed.end(), [&](const std::string& a) { return lower(a) == lower(route); });
    action.kind = JVQRCodeDispatch::isRouteHost(route) && listed ? JVQRCodeAction::Kind::OpenRoute
                                                                  : JVQRCodeAction::Kind::RefusedRoute;
    action.params = params.isDictionary() ? std::move(params) : Value::dict();
    return action;
}

} // namespace

std::string JVQRCodeDispatch::makerAddress()
{
    auto config = JVCustomConfig::sharedInstance();
    const Value& address = config ? config->rawConfig()["qr_code_address"] : Value();
    // isWebAddress() accepts http too, so the last test narrows it to https. Anything else falls
    // back to the default address.
    if (address.isString() && isWebAddress(address.stringValue()) && lower(address.stringValue()).starts_with("https://"))
        return address.stringValue();
    return kDefaultMakerAddress;
}

std::vector<std::string> JVQRCodeDispatch::allowedRoutes()
{
    auto config = JVCustomConfig::sharedInstance();
    const Value& list = config ? config->rawConfig()["qr_code_routes"] : Value();
    // An array replaces the defaults even when it is empty or holds no usable name; in that case
    // no route opens at all.
    if (list.isArray()) {
        std::vector<std::string> routes;
        for (const auto& route : list.arrayValue())
            if (route.isString() && isRouteHost(route.stringValue()))
                routes.push_back(route.stringValue());
        return routes;
    }
    return { "device_net_conn", "device_net_conn_multi_ver", "device_net_conn_bind_nb" };
}

// Characters such as "/", ":", "?" and "%" are refused, so a name cannot bring a path or a query
// with it.
bool JVQRCodeDispatch::isRouteHost(const std::string& text)
{
    return !text.empty() && text.size() <= kMaxRouteLength
        && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

bool JVQRCodeDispatch::isWebAddress(const std::string& text)
{
    if (!jv_isValidURLString(text))
        return false;
    auto scheme = jv_scheme(text);
    if (!scheme || (lower(*scheme) != "http" && lower(*scheme) != "https"))
        return false;
    auto host = jv_host(text);
    return host && !host->empty();
}

// Example: "jarvoSmart--scan?a=1" splits into "scan" and "a=1", becomes the maker's page with the
// query "JVScanType=scan&a=1", and reaches routeAction() with "scan". Without a "?" the name goes
// there directly with empty parameters.
JVQRCodeAction JVQRCodeDispatch::decide(const std::string& text, const std::vector<std::string>& allowed,
    const std::string& maker)
{
    std::string address = text;
    if (text.starts_with(kPrefix)) {
        auto parts = splitAt(removeAll(text, kPrefix), '?');
        if (parts.size() == 1)
            return routeAction(parts[0], Value::dict(), allowed);
        // The maker's page carries the route as "JVScanType" and the rest
        // of the code as its query.
        std::string base = maker.ends_with("/") ? maker : maker + "/";
        // The route is encoded so that a "&" or "=" in it cannot start another key; the second
        // part is already a query and is added as it stands.
        address = base + "?" + kScanTypeKey + "=" + jv_urlEncode(parts[0]) + "&" + parts[1];
    }
    auto scanType = jv_valueForQueryKey(address, kScanTypeKey);
    if (scanType && !scanType->empty()) {
        Value params = jv_queryDictionary(address);
        return routeAction(*scanType, params, allowed);
    }
    // The text is the scanned one, except for a prefixed code with an empty route, such as
    // "jarvoSmart--?a=1": then it is the maker address built above.
    JVQRCodeAction action;
    action.kind = JVQRCodeAction::Kind::Parse;
    action.text = address;
    return action;
}

// Action names are compared exactly, case included. The first passes its whole data on, the other
// two a single field of it.
std::optional<std::pair<std::string, Value>> JVQRCodeDispatch::pairingRoute(const JVQRCodeModel& model)
{
    // A nil value leaves "data" out altogether instead of passing a null.
    auto dataOf = [](const Value& value) {
        Value params = Value::dict();
        if (!value.isNilOrNull())
            params.set("data", value);
        return params;
    };
    const Value& data = model.actionData;
    if (model.actionName == "device_net_conn")
        return std::pair { std::string("device_net_conn"), dataOf(data) };
    // Data that is not a dictionary still gives the route, with empty parameters.
    if (model.actionName == "device_net_conn_multi_ver")
        return std::pair { std::string("device_net_conn_multi_ver"), dataOf(data.isDictionary() ? data["uuid"] : Value()) };
    if (model.actionName == "device_net_conn_bind_nb")
        return std::pair { std::string("device_net_conn_bind_nb"), dataOf(data.isDictionary() ? data["id"] : Value()) };
    return std::nullopt;
}

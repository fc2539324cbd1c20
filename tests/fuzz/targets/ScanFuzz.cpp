// What a scanned code hands the app: any text through the dispatch table,
// and the cloud's parse answer through the pairing table; and the query of
// an app-flip link, which the Google app (or anyone) opens the app with;
// the cloud's partner service items made into addresses; and the
// "<address>@<key>" texts photo pages are given.

#include <algorithm>
#include <cctype>
#include <string>

#include "features/settings/qrcode/JVQRCodeDispatch.h"
#include "features/settings/valueadded/JVGoogleFlipLink.h"
#include "features/settings/valueadded/JVThirdPartyURL.h"
#include "platform/foundation/Value.h"
#include "uikit/photobrowser/JVPhoto.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

int scanText(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> allowed = { "device_net_conn", "device_net_conn_bind_nb" };
    auto action = JVQRCodeDispatch::decide(text, allowed, "https://www.kalvor.com");
    switch (action.kind) {
    case JVQRCodeAction::Kind::OpenRoute:
        // Only a plain host from the list opens, with texts for parameters.
        JV_FUZZ_CHECK(JVQRCodeDispatch::isRouteHost(action.route));
        JV_FUZZ_CHECK(lowered(action.route) == "device_net_conn" || lowered(action.route) == "device_net_conn_bind_nb");
        JV_FUZZ_CHECK(action.params.isDictionary());
        for (const auto& [key, value] : action.params.dictionaryValue())
            JV_FUZZ_CHECK(value.isString());
        break;
    case JVQRCodeAction::Kind::RefusedRoute:
        JV_FUZZ_CHECK(!text.empty());
        break;
    case JVQRCodeAction::Kind::Parse:
        // Unprefixed text goes to the cloud as it was scanned.
        if (!text.starts_with(JVQRCodeDispatch::kPrefix))
            JV_FUZZ_CHECK(action.text == text);
        break;
    }
    if (JVQRCodeDispatch::isWebAddress(text)) {
        std::string scheme = lowered(text.substr(0, text.find(':')));
        JV_FUZZ_CHECK(scheme == "http" || scheme == "https");
    }
    return 0;
}

int scanCloudAnswer(const std::uint8_t* data, std::size_t size)
{
    auto json = Value::fromJSON(std::string(reinterpret_cast<const char*>(data), size));
    if (!json)
        return 0;
    auto model = JVQRCodeModel::fromJSON(*json);
    if (!model)
        return 0;
    auto route = JVQRCodeDispatch::pairingRoute(*model);
    if (!route)
        return 0;
    JV_FUZZ_CHECK(route->first == model->actionName);
    JV_FUZZ_CHECK(route->second.isDictionary());
    JV_FUZZ_CHECK(route->second.dictionaryValue().size() <= 1);
    return 0;
}

} // namespace jvfuzz

namespace jvfuzz {

int flipQuery(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto link = JVGoogleFlipLink::parse("https://app.kalvor.test/flip?" + text);
    if (!link)
        return 0;
    const std::vector<std::string> hosts = { "oauth-redirect.googleusercontent.com" };
    if (JVGoogleFlipLink::check(*link, "kalvor-g", hosts) != JVGoogleFlipLink::Verdict::Accepted)
        return 0;
    // An accepted link answers only to an allowed https host, whatever the state holds.
    JV_FUZZ_CHECK(link->clientId == "kalvor-g");
    for (const auto& answer : { link->consentAnswer(link->state), link->refusalAnswer(), link->backAnswer() }) {
        JV_FUZZ_CHECK(JVGoogleFlipLink::isAllowedRedirect(answer, hosts));
        std::string query = answer.substr(answer.find('?') + 1);
        JV_FUZZ_CHECK(query.find('#') == std::string::npos);
        JV_FUZZ_CHECK(std::count(query.begin(), query.end(), '&') == 1);
    }
    return 0;
}

} // namespace jvfuzz

namespace jvfuzz {

int serviceItems(const std::uint8_t* data, std::size_t size)
{
    auto json = Value::fromJSON(std::string(reinterpret_cast<const char*>(data), size));
    if (!json || !json->isArray())
        return 0;
    // An identity with every character a query could trip over.
    JVThirdPartyURL::Identity id { "k&e y=#?", -3, "zh?&", 42 };
    for (const auto& item : json->arrayValue()) {
        std::string url = JVThirdPartyURL::forItem(item, id);
        if (url.empty())
            continue;
        // The identity never adds a pair of its own nor a fragment.
        const std::string given = item["url"].stringValue();
        for (const char* raw : { "k&e", "zh?", "#" })
            JV_FUZZ_CHECK(url.find(raw) == std::string::npos || given.find(raw) != std::string::npos);
        if (JVThirdPartyURL::kindOfNameKey(item["nameKey"].stringValue()) == JVThirdPartyURL::Kind::Camera)
            JV_FUZZ_CHECK(url.starts_with("https"));
    }
    return 0;
}

} // namespace jvfuzz

namespace jvfuzz {

int photoAddress(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    JVPhoto::Sealed sealed;
    switch (JVPhoto::sourceOfText(text, &sealed)) {
    case JVPhoto::Source::Sealed:
        // Exactly one separator, an https address with no user-info, a plain key.
        JV_FUZZ_CHECK(std::count(text.begin(), text.end(), '@') == 1);
        JV_FUZZ_CHECK(sealed.address.size() > 8 && lowered(sealed.address.substr(0, 8)) == "https://");
        JV_FUZZ_CHECK(sealed.key.size() >= 16 && sealed.key.size() <= 64);
        JV_FUZZ_CHECK(std::all_of(sealed.key.begin(), sealed.key.end(), [](unsigned char c) { return std::isalnum(c); }));
        JV_FUZZ_CHECK(sealed.address + "@" + sealed.key == text);
        break;
    case JVPhoto::Source::Plain:
        JV_FUZZ_CHECK(text.find('@') == std::string::npos);
        JV_FUZZ_CHECK(lowered(text).starts_with("http://") || lowered(text).starts_with("https://"));
        break;
    case JVPhoto::Source::None:
        break;
    }
    return 0;
}

} // namespace jvfuzz

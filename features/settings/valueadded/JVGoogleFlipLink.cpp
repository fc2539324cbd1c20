/*
 * Takes the link of an app flip apart, decides whether it may be answered, and builds the
 * addresses that carry the answer back. The query is first parsed into a link, then its client id
 * and redirect address are checked against the brand's settings, and the answers are written onto
 * that redirect address. Building an answer does no checking of its own, so the caller has to
 * check the link first.
 */
#include "features/settings/valueadded/JVGoogleFlipLink.h"

#include <algorithm>
#include <cctype>

#include "foundation/helpers/JVTextScan.h"
#include "modulekit/JVCustomConfig.h"

namespace {

std::string lower(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char
    // parameter.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// RFC 3986's unreserved characters stay; everything else is escaped.
std::string encode(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            // The high four bits pick the first digit and the low four the second: a space, 0x20,
            // becomes %20.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

struct Address {
    std::string scheme, authority, rest;
};

std::optional<Address> split(const std::string& address)
{
    auto colon = address.find("://");
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    Address a;
    a.scheme = lower(address.substr(0, colon));
    std::size_t start = colon + 3;
    std::size_t end = address.find_first_of("/?#", start);
    a.authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    a.rest = end == std::string::npos ? std::string() : address.substr(end);
    return a;
}

} // namespace

std::optional<JVGoogleFlipLink> JVGoogleFlipLink::parse(const std::string& url)
{
    auto question = url.find('?');
    if (question == std::string::npos || !split(url))
        return std::nullopt;
    std::string query = url.substr(question + 1);
    if (auto hash = query.find('#'); hash != std::string::npos)
        query.erase(hash);
    JVGoogleFlipLink link;
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t amp = query.find('&', start);
        std::string item = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        // One past the end stops the loop: for "a=1&b=2", of size 7, start runs 0, 4, 8.
        start = amp == std::string::npos ? query.size() + 1 : amp + 1;
        auto eq = item.find('=');
        std::string name = item.substr(0, eq);
        std::string raw = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        // This must come before the decoding, or a real plus sent as %2B would turn into a space
        // too.
        std::replace(raw.begin(), raw.end(), '+', ' ');
        auto value = jvtext::percentDecode(raw);
        // A value that can't be decoded is skipped, so an earlier one of the same name stays.
        if (!value)
            continue;
        if (name == "client_id")
            link.clientId = *value;
        else if (name == "redirect_uri")
            link.redirectUri = *value;
        else if (name == "state")
            link.state = *value, link.hasState = true;
    }
    return link;
}

std::string JVGoogleFlipLink::configuredClientId()
{
    auto config = JVCustomConfig::sharedInstance();
    return config ? config->ggClinetId().value_or("") : std::string();
}

std::vector<std::string> JVGoogleFlipLink::configuredRedirectHosts()
{
    auto config = JVCustomConfig::sharedInstance();
    const Value& list = config ? config->rawConfig()["google_flip_redirect_hosts"] : Value();
    // A configured array replaces the built-in hosts even if no usable entry is left in it; then
    // no redirect is allowed.
    if (list.isArray()) {
        std::vector<std::string> hosts;
        for (const auto& host : list.arrayValue())
            if (host.isString() && !host.stringValue().empty())
                hosts.push_back(lower(host.stringValue()));
        return hosts;
    }
    return { "oauth-redirect.googleusercontent.com", "oauth-redirect-sandbox.googleusercontent.com" };
}

bool JVGoogleFlipLink::isAllowedRedirect(const std::string& address, const std::vector<std::string>& hosts)
{
    auto a = split(address);
    if (!a || a->scheme != "https" || a->authority.empty() || a->authority.find('@') != std::string::npos)
        return false;
    // Some URL readers take a backslash for a slash, which would end the host elsewhere than split
    // does.
    if (std::any_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == '\\' || c >= 0x7F; }))
        return false;
    std::string host = lower(a->authority);
    // The port plays no part in the match: "a.example.com:8443" is compared as "a.example.com". A
    // bracketed IPv6 host is left whole, since its own colons would be cut.
    if (auto port = host.rfind(':'); port != std::string::npos && host.find(']') == std::string::npos)
        host.erase(port);
    return std::any_of(hosts.begin(), hosts.end(), [&](const std::string& allowed) {
        std::string h = lower(allowed);
        // The dot belongs to the suffix, so "example.com" admits "a.example.com" but not
        // "myexample.com".
        return host == h || (host.size() > h.size() && host.ends_with("." + h));
    });
}

JVGoogleFlipLink::Verdict JVGoogleFlipLink::check(const JVGoogleFlipLink& link, const std::string& clientId,
    const std::vector<std::string>& redirectHosts)
{
    // Tested before the comparison, because two empty ids would be equal.
    if (clientId.empty() || link.clientId.empty())
        return Verdict::NoClientId;
    if (link.clientId != clientId)
        return Verdict::UnknownClient;
    if (!isAllowedRedirect(link.redirectUri, redirectHosts))
        return Verdict::BadRedirect;
    return Verdict::Accepted;
}

std::string JVGoogleFlipLink::withQuery(const std::string& address, const std::vector<std::pair<std::string, std::string>>& items)
{
    // A fragment is dropped along with the old query.
    std::string base = address.substr(0, address.find_first_of("?#"));
    std::string query;
    for (const auto& [name, value] : items)
        query += (query.empty() ? "" : "&") + encode(name) + "=" + encode(value);
    return base + "?" + query;
}

std::string JVGoogleFlipLink::consentAnswer(const std::string& code) const
{
    // parse stored the state decoded; withQuery encodes it again, so the receiver decodes the same
    // value.
    return withQuery(redirectUri, { { "state", state }, { "code", code } });
}

std::string JVGoogleFlipLink::refusalAnswer() const
{
    return withQuery(redirectUri, { { "error", "CONSENT_DENIED" }, { "error_description", "Request cancel" } });
}

std::string JVGoogleFlipLink::backAnswer() const
{
    return withQuery(redirectUri, { { "error", "cancelled" }, { "error_description", "AUTHENTICATION_DENIED_BY_USER" } });
}

#include "modulekit/JVRouteURL.h"

#include <cctype>

#include "modulekit/NSURLJVRoute.h"

namespace {

bool isHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isAcceptedCharacter(char c)
{
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F)
        return false;
    switch (c) {
    case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
        return false;
    default:
        return true;
    }
}

bool isSchemeCharacter(char c, bool first)
{
    if (std::isalpha(static_cast<unsigned char>(c)))
        return true;
    return !first && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
}

} // namespace

std::optional<JVRouteURL> JVRouteURL::URLWithString(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    bool sawFragment = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!isAcceptedCharacter(c))
            return std::nullopt;
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])))
            return std::nullopt;
        if (c == '#') {
            if (sawFragment)
                return std::nullopt;
            sawFragment = true;
        }
    }

    JVRouteURL url;
    url.m_absoluteString = std::string(text);
    std::string_view rest = text;

    // A scheme ends at the first ":" when everything before it may form one.
    if (auto colon = rest.find(':'); colon != std::string_view::npos && colon > 0) {
        bool valid = true;
        for (std::size_t i = 0; i < colon && valid; ++i)
            valid = isSchemeCharacter(rest[i], i == 0);
        if (valid) {
            url.m_scheme = std::string(rest.substr(0, colon));
            rest.remove_prefix(colon + 1);
        }
    }

    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.m_fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        url.m_query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        if (auto at = authority.rfind('@'); at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        std::string_view host = authority;
        std::string_view port;
        if (host.starts_with('[')) {
            auto close = host.find(']');
            if (close == std::string_view::npos)
                return std::nullopt;
            host = host.substr(0, close + 1);
        } else if (auto colon = host.rfind(':'); colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
        }
        if (host.starts_with('[') && authority.size() > host.size() + 1 && authority[host.size()] == ':')
            port = authority.substr(host.size() + 1);
        if (!port.empty() && port.size() < 10
            && port.find_first_not_of("0123456789") == std::string_view::npos)
            url.m_port = std::stol(std::string(port));
        url.m_host = std::string(host);
    }
    url.m_path = std::string(rest);
    return url;
}

std::optional<std::string> JVRouteURL::host() const
{
    if (!m_host)
        return std::nullopt;
    return jv_routePercentDecode(*m_host);
}

std::optional<std::string> JVRouteURL::path() const
{
    return jv_routePercentDecode(m_path);
}

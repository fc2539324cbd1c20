/*
 * Reads the address texts of the link strictly: a malformed one gives no value, and the list
 * readers leave it out and keep the rest in order.
 */
#include "sdk/camera/framework/JVLinkCandidate.h"

#include <charconv>

namespace {
// The whole text must be a number from 1 to 65535: "", "0", "80x", "-1" and "65536" fail.
std::optional<std::uint16_t> portOf(std::string_view text)
{
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535)
        return std::nullopt;
    return std::uint16_t(value);
}
} // namespace

std::optional<JVLinkCandidate> JVLinkCandidate::parse(const std::string& text)
{
    JVLinkCandidate c;
    if (text.rfind("udp:", 0) == 0)
        c.kind = Kind::Udp;
    else if (text.rfind("tcp:", 0) == 0)
        c.kind = Kind::Tcp;
    else
        return std::nullopt;
    // The last colon splits off the port, so a host may hold colons: "udp:fe80::1:5000" gives
    // "fe80::1" and 5000. A colon at index 3 or 4 means that the port or the host is missing.
    auto colon = text.rfind(':');
    if (colon <= 4)
        return std::nullopt;
    c.host = text.substr(4, colon - 4);
    auto port = portOf(std::string_view(text).substr(colon + 1));
    if (!port || c.host.empty())
        return std::nullopt;
    c.port = *port;
    return c;
}

std::string JVLinkCandidate::text() const
{
    return std::string(kind == Kind::Udp ? "udp:" : "tcp:") + host + ":" + std::to_string(port);
}

// JVLinkClient tries the candidates in the order returned here.
std::vector<JVLinkCandidate> JVLinkCandidate::fromList(const Value& list)
{
    std::vector<JVLinkCandidate> out;
    auto take = [&](const Value& v) {
        if (auto c = parse(v.stringValue()))
            out.push_back(*c);
    };
    for (const auto& item : list.arrayValue()) {
        const Value& urls = item.isDictionary() ? item["urls"] : item;
        if (urls.isArray())
            for (const auto& url : urls.arrayValue())
                take(url);
        else
            take(urls);
    }
    return out;
}

std::vector<JVLinkCandidate> JVLinkCandidate::fromToken(const std::string& token)
{
    auto parsed = Value::fromJSON(token);
    if (!parsed || !parsed->isArray())
        return {};
    return fromList(*parsed);
}

// For "relay,7000:ab" the comma is at 5 and the colon at 10, so the port is the 4 characters from
// 6. The last colon splits, so a key with a colon makes the port unreadable and the parse fails.
// An empty key passes.
std::optional<JVLinkServer> JVLinkServer::parse(const std::string& serverString)
{
    auto colon = serverString.rfind(':');
    auto comma = serverString.find(',');
    if (colon == std::string::npos || comma == std::string::npos || comma > colon || comma == 0)
        return std::nullopt;
    JVLinkServer server;
    server.host = serverString.substr(0, comma);
    auto port = portOf(std::string_view(serverString).substr(comma + 1, colon - comma - 1));
    if (!port)
        return std::nullopt;
    server.port = *port;
    server.key = serverString.substr(colon + 1);
    return server;
}

#include "modulekit/NSURLJVRoute.h"

#include <cstdint>

#include "platform/foundation/Hex.h"
#include "platform/foundation/Utf8.h"

namespace {

std::optional<std::string> toUTF8(std::string bytes, NSStringEncoding encoding)
{
    switch (encoding) {
    case NSUTF8StringEncoding:
        if (!isValidUTF8(bytes))
            return std::nullopt;
        return bytes;
    case NSASCIIStringEncoding:
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80)
                return std::nullopt;
        return bytes;
    case NSISOLatin1StringEncoding: {
        std::string text;
        text.reserve(bytes.size());
        for (char c : bytes) {
            auto u = static_cast<unsigned char>(c);
            if (u < 0x80) {
                text.push_back(c);
            } else {
                text.push_back(static_cast<char>(0xC0 | (u >> 6)));
                text.push_back(static_cast<char>(0x80 | (u & 0x3F)));
            }
        }
        return text;
    }
    default:
        return std::nullopt;
    }
}

bool isSupportedEncoding(NSStringEncoding encoding)
{
    return encoding == NSUTF8StringEncoding || encoding == NSASCIIStringEncoding || encoding == NSISOLatin1StringEncoding;
}

} // namespace

std::string jv_routeUrlEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.'
            || u == '_' || u == '~';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 0xF]);
        }
    }
    return out;
}

std::optional<std::string> jv_routePercentDecode(std::string_view text, NSStringEncoding encoding)
{
    auto bytes = percentDecodeBytes(text);
    if (!bytes)
        return std::nullopt;
    return toUTF8(std::move(*bytes), encoding);
}

Value jv_routeDictionaryFromQuery(const Value& query, NSStringEncoding encoding)
{
    if (!query.isString() || query.stringValue().empty() || !isSupportedEncoding(encoding))
        return {};
    const std::string& text = *query.asString();
    Value result = Value::dict();
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find_first_of("&;", i);
        if (end == std::string::npos)
            end = text.size();
        std::string_view piece(text.data() + i, end - i);
        i = end + 1;
        if (piece.empty())
            continue;
        std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos || piece.find('=', equals + 1) != std::string_view::npos)
            continue;
        auto key = jv_routePercentDecode(piece.substr(0, equals), encoding);
        auto value = jv_routePercentDecode(piece.substr(equals + 1), encoding);
        if (key && value)
            result.set(*key, Value(*value));
    }
    return result;
}

Value jv_dictionaryFromRouteQuery(const Value& query)
{
    return jv_routeDictionaryFromQuery(query, NSUTF8StringEncoding);
}

std::optional<JVRouteURL> jv_URLWithRoute(const Value& route)
{
    if (!route.isString() || route.stringValue().empty())
        return std::nullopt;
    std::string text = route.stringValue();
    if (auto question = text.find('?'); question != std::string::npos) {
        Value pairs = jv_dictionaryFromRouteQuery(Value(text.substr(question + 1)));
        std::string rebuilt = text.substr(0, question);
        bool first = true;
        for (const auto& [key, value] : pairs.dictionaryValue()) {
            rebuilt += first ? '?' : '&';
            rebuilt += key;
            rebuilt += '=';
            rebuilt += jv_routeUrlEncode(value.stringValue());
            first = false;
        }
        text = std::move(rebuilt);
    }
    std::size_t separator = text.find("://");
    std::size_t question = text.find('?');
    if (separator == std::string::npos || (question != std::string::npos && separator > question))
        text = std::string(kJVModuleRouteFakeScheme) + "://" + text;
    else if (separator == 0)
        text = std::string(kJVModuleRouteFakeScheme) + text;
    return JVRouteURL::URLWithString(text);
}

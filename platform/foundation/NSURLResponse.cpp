/*
 * Builds the reply objects a load hands back. The HTTP kind works out its MIME type from the
 * header fields it is given, so the two agree from the start.
 */
#include "platform/foundation/NSURLResponse.h"

#include <algorithm>
#include <cctype>

JV_REGISTER_CLASS(NSURLResponse);
JV_REGISTER_CLASS(NSHTTPURLResponse);

namespace {

std::string mimeTypeOf(const HTTPHeaderFields& fields)
{
    auto it = fields.find("Content-Type");
    if (it == fields.end())
        return {};
    // Without a ";" find() gives npos and substr() takes the whole value. "Application/JSON ;
    // charset=utf-8" is cut to "Application/JSON ", then trimmed and lowered to
    // "application/json".
    std::string type = it->second.substr(0, it->second.find(';'));
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return type;
}

} // namespace

NSURLResponse::NSURLResponse(std::string url, std::string mimeType, std::int64_t expectedContentLength)
    : m_url(std::move(url))
    , m_mimeType(std::move(mimeType))
    , m_expectedContentLength(expectedContentLength)
{
}

// The base class is initialized before the members, so mimeTypeOf() reads the fields before they
// are moved into m_headerFields.
NSHTTPURLResponse::NSHTTPURLResponse(std::string url, int statusCode, HTTPHeaderFields headerFields, std::int64_t expectedContentLength)
    : NSURLResponse(std::move(url), mimeTypeOf(headerFields), expectedContentLength)
    , m_statusCode(statusCode)
    , m_headerFields(std::move(headerFields))
{
}

std::optional<std::string> NSHTTPURLResponse::valueForHTTPHeaderField(std::string_view field) const
{
    if (auto it = m_headerFields.find(field); it != m_headerFields.end())
        return it->second;
    return std::nullopt;
}

std::string NSHTTPURLResponse::description() const
{
    auto end = URL().find_first_of("?#");
    return "<NSHTTPURLResponse " + std::to_string(m_statusCode) + " " + URL().substr(0, end) + ">";
}

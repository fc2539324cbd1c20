#pragma once
// The answer to a URL load: the final URL (after redirects) and, for HTTP,
// the status code and header fields. Header lookups ignore letter case;
// repeated fields are joined with ", ".
//
// Thread-safety: immutable once made; share freely.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSURLRequest.h"

class NSURLResponse : public NSObject {
    JV_CLASS(NSURLResponse, NSObject)
public:
    NSURLResponse() = default;
    NSURLResponse(std::string url, std::string mimeType, std::int64_t expectedContentLength);

    const std::string& URL() const { return m_url; }
    // Lower-case type without parameters ("application/json"); empty when
    // the server named none.
    const std::string& MIMEType() const { return m_mimeType; }
    // -1 when the length is unknown.
    std::int64_t expectedContentLength() const { return m_expectedContentLength; }

private:
    std::string m_url;
    std::string m_mimeType;
    std::int64_t m_expectedContentLength { -1 };
};

class NSHTTPURLResponse : public NSURLResponse {
    JV_CLASS(NSHTTPURLResponse, NSURLResponse)
public:
    NSHTTPURLResponse() = default;
    NSHTTPURLResponse(std::string url, int statusCode, HTTPHeaderFields headerFields, std::int64_t expectedContentLength = -1);

    int statusCode() const { return m_statusCode; }
    const HTTPHeaderFields& allHeaderFields() const { return m_headerFields; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;

    std::string description() const override;

private:
    int m_statusCode { 0 };
    HTTPHeaderFields m_headerFields;
};

#pragma once
// A URL load request: URL, method, header fields, body and time-out.
//
// NSURLRequest is what a session task reads; NSMutableURLRequest adds the
// setters. A session copies what it needs when a task is created, so
// changing a request afterwards does not change a task already made from
// it. Subclasses may compute their body by overriding HTTPBody().
//
//   auto request = NSMutableURLRequest::requestWithURL("https://api.example.com/api.json");
//   request->setHTTPMethod("POST");
//   request->setValue("application/json", "Content-Type");
//   request->setHTTPBody(bytesFromString("{}"));
//   request->setTimeoutInterval(15);
//
// Host-to-address overrides send the request to a fixed IP address while TLS
// (server name and certificate check) and the Host header keep the host
// name, the road for addresses from HTTP-DNS. A request whose URL names an
// IP address and that carries a "Host" header naming a host takes the same
// road on its own: it is checked and sent as a request to that name at that
// address.
//
// Thread-safety: none; build a request on one thread, then hand it over.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSObject.h"

// Orders header names (and host names) without regard to letter case.
struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// HTTP header fields by name, any letter case.
using HTTPHeaderFields = std::map<std::string, std::string, CaseInsensitiveLess>;

// Host name -> IP address text (IPv4 dotted or IPv6).
using HostAddressMap = std::map<std::string, std::string, CaseInsensitiveLess>;

// libcurl keeps no cache, so every policy loads from the origin; the value
// is carried for callers that state it.
enum class NSURLRequestCachePolicy {
    UseProtocolCachePolicy,
    ReloadIgnoringLocalCacheData,
    ReloadIgnoringLocalAndRemoteCacheData,
};

class NSURLRequest : public NSObject {
    JV_CLASS(NSURLRequest, NSObject)
public:
    static constexpr TimeInterval kDefaultTimeoutInterval = 60.0;

    NSURLRequest() = default;
    explicit NSURLRequest(std::string url, TimeInterval timeoutInterval = kDefaultTimeoutInterval);
    static std::shared_ptr<NSURLRequest> requestWithURL(std::string url);

    const std::string& URL() const { return m_url; }
    // "GET" unless set.
    const std::string& HTTPMethod() const { return m_method; }
    const HTTPHeaderFields& allHTTPHeaderFields() const { return m_headers; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;
    virtual Bytes HTTPBody() const { return m_body; }
    // Seconds without any bytes moving before the load fails with a time-out.
    TimeInterval timeoutInterval() const { return m_timeoutInterval; }
    NSURLRequestCachePolicy cachePolicy() const { return m_cachePolicy; }
    // Overrides for this request; they win over the session's.
    const HostAddressMap& hostAddressOverrides() const { return m_hostAddressOverrides; }
    // The longest reply body taken, 0 for no limit. A longer one fails the
    // load with NSURLErrorDataLengthExceedsMaximum: at once when its length
    // is declared, else as soon as the bytes received pass the limit, so no
    // more than the limit is ever held.
    std::size_t maximumBodyBytes() const { return m_maximumBodyBytes; }
    // False: a redirect completes the load with its own response (status
    // 3xx and its Location header) for the caller to judge.
    bool followsRedirects() const { return m_followsRedirects; }

    std::string description() const override;

protected:
    std::string m_url;
    std::string m_method { "GET" };
    HTTPHeaderFields m_headers;
    Bytes m_body;
    TimeInterval m_timeoutInterval { kDefaultTimeoutInterval };
    NSURLRequestCachePolicy m_cachePolicy { NSURLRequestCachePolicy::UseProtocolCachePolicy };
    HostAddressMap m_hostAddressOverrides;
    std::size_t m_maximumBodyBytes { 0 };
    bool m_followsRedirects { true };
};

class NSMutableURLRequest : public NSURLRequest {
    JV_CLASS(NSMutableURLRequest, NSURLRequest)
public:
    using NSURLRequest::NSURLRequest;
    static std::shared_ptr<NSMutableURLRequest> requestWithURL(std::string url);

    void setURL(std::string url) { m_url = std::move(url); }
    void setHTTPMethod(std::string method) { m_method = std::move(method); }
    // Sets or, with nullopt, removes one header field.
    void setValue(std::optional<std::string> value, const std::string& field);
    // Appends to a field, comma-separated, as HTTP folds repeated fields.
    void addValue(const std::string& value, const std::string& field);
    void setAllHTTPHeaderFields(HTTPHeaderFields fields) { m_headers = std::move(fields); }
    void setHTTPBody(Bytes body) { m_body = std::move(body); }
    void setTimeoutInterval(TimeInterval seconds) { m_timeoutInterval = seconds; }
    void setCachePolicy(NSURLRequestCachePolicy policy) { m_cachePolicy = policy; }
    void setMaximumBodyBytes(std::size_t bytes) { m_maximumBodyBytes = bytes; }
    void setFollowsRedirects(bool follow) { m_followsRedirects = follow; }
    // Sends requests for `host` to `address` (an IP address text); an empty
    // address removes the override.
    void setHostAddressOverride(const std::string& host, std::string address);
};

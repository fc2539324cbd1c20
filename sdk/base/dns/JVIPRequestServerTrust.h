#pragma once
// JVIPRequestServerTrust: certificate checking for requests sent to an IP
// address on behalf of a host name (HTTP-DNS service queries and addresses
// that HTTP-DNS gave).
//
// The URL session verifies every certificate against a host name. A request
// whose URL holds an address and whose "host" header names a host is
// checked against that name; this class makes sure the name is there and is
// the one expected:
//
//   JVIPRequestServerTrust trust;
//   trust.setOriginDomain("httpdns.kalvorsmart.com");
//   trust.prepareRequest(*request);                     // "host" header when missing
//   config.setServerTrustHandler(trust.serverTrustHandler(*request));
//
// The handler only ever narrows what standard verification accepted.
//
// Thread-safety: configure on one thread; handlers are plain values.

#include <string>
#include <string_view>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLSessionConfiguration.h"

class JVIPRequestServerTrust : public NSObject {
    JV_CLASS(JVIPRequestServerTrust, NSObject)
public:
    // The name to check against when a request names none.
    const std::string& originDomain() const { return m_originDomain; }
    void setOriginDomain(std::string domain) { m_originDomain = std::move(domain); }

    // The request's "host" header, else originDomain(), else the URL's host.
    std::string domainForRequest(const NSURLRequest& request) const;
    // Sets the "host" header to domainForRequest() when the request has
    // none, so that the session checks that name.
    void prepareRequest(NSMutableURLRequest& request) const;
    // True when standard verification checked the certificate against
    // `domain` (any name when `domain` is empty: the basic X.509 check).
    static bool evaluateServerTrust(const NSURLServerTrust& trust, std::string_view domain);
    // A session handler that requires the check against the request's name.
    NSURLServerTrustHandler serverTrustHandler(const NSURLRequest& request) const;

private:
    std::string m_originDomain;
};

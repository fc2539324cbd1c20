#pragma once
// The settings a URL session is made with; the session keeps a copy.
//
// Trust: the system's certificate store always applies. A session may trust
// extra authorities (PEM text, for the local cloud and tests) and may narrow
// trust further with a server-trust handler: it runs after standard
// verification (chain and host name) has succeeded, on the transfer thread,
// before any byte of the request is sent, and refusing fails the task with
// NSURLErrorServerCertificateUntrusted. A handler never widens trust: a
// chain that fails standard verification is refused without asking it.
//
//   auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
//   config.setTimeoutIntervalForRequest(15);
//   config.setServerTrustHandler([](const NSURLServerTrust& trust) {
//       return pinnedDigests.contains(sha256(trust.certificateChain.front()));
//   });
//
// The handler is asked once per connection. A connection it accepted serves
// later loads of the same session only (no other session's, with or without
// a handler), until the session is invalidated or goes away; a refused one
// is closed.
//
// A handler may carry a trust identity: a name for the decision it makes
// (say, "api pins for example.com"). Sessions whose handlers carry the same
// identity and that trust the same extra authorities resume each other's TLS
// sessions with the same host and port, so a new connection skips the
// server's signature. The handler is still asked on every connection,
// resumed or not: a resumed one shows it the chain kept from the full
// handshake (checked again against the authorities), and a refusal fails
// the task as on a full handshake, before any byte of the request. A handler
// without an identity, and a session without a handler, never resume.
//
// Thread-safety: a plain value; the handler must be safe to call from the
// transfer thread and must not block.

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLRequest.h"

struct NSURLServerTrust {
    // The name the certificate was checked against (the URL's host).
    std::string host;
    // DER bytes of each certificate of the verified chain, leaf first.
    std::vector<Bytes> certificateChain;
};

// true accepts the server, false refuses it.
using NSURLServerTrustHandler = std::function<bool(const NSURLServerTrust&)>;

class NSURLSessionConfiguration {
public:
    static NSURLSessionConfiguration defaultSessionConfiguration() { return {}; }

    // Idle time-out in seconds; a task uses the shorter of this and its
    // request's time-out.
    TimeInterval timeoutIntervalForRequest() const { return m_timeoutIntervalForRequest; }
    void setTimeoutIntervalForRequest(TimeInterval seconds) { m_timeoutIntervalForRequest = seconds; }

    // Sent with every request unless the request sets the same field.
    const HTTPHeaderFields& HTTPAdditionalHeaders() const { return m_additionalHeaders; }
    void setHTTPAdditionalHeaders(HTTPHeaderFields headers) { m_additionalHeaders = std::move(headers); }

    // Authorities trusted besides the system's, as PEM certificates.
    const std::string& additionalTrustedCertificatesPEM() const { return m_additionalTrustedCertificatesPEM; }
    void setAdditionalTrustedCertificatesPEM(std::string pem) { m_additionalTrustedCertificatesPEM = std::move(pem); }

    const NSURLServerTrustHandler& serverTrustHandler() const { return m_serverTrustHandler; }
    // Empty unless the handler was set with one; setting a handler without
    // one clears it.
    const std::string& serverTrustIdentity() const { return m_serverTrustIdentity; }
    void setServerTrustHandler(NSURLServerTrustHandler handler, std::string identity = {})
    {
        m_serverTrustHandler = std::move(handler);
        m_serverTrustIdentity = m_serverTrustHandler ? std::move(identity) : std::string();
    }

    // Host name -> IP address for every request of the session; a
    // request's own overrides win.
    const HostAddressMap& hostAddressOverrides() const { return m_hostAddressOverrides; }
    void setHostAddressOverrides(HostAddressMap overrides) { m_hostAddressOverrides = std::move(overrides); }

    // Where download tasks write their files; empty means the sandbox's
    // temporary folder.
    const std::string& temporaryDirectory() const { return m_temporaryDirectory; }
    void setTemporaryDirectory(std::string path) { m_temporaryDirectory = std::move(path); }

private:
    TimeInterval m_timeoutIntervalForRequest { 60.0 };
    HTTPHeaderFields m_additionalHeaders;
    std::string m_additionalTrustedCertificatesPEM;
    NSURLServerTrustHandler m_serverTrustHandler;
    std::string m_serverTrustIdentity;
    HostAddressMap m_hostAddressOverrides;
    std::string m_temporaryDirectory;
};

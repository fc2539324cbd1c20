#pragma once
// A loopback HTTPS/1.1 server for tests that need a real peer.
//
// It listens on 127.0.0.1 on an ephemeral port (or a given one) and runs on its own thread,
// serving routes that a test programs: a fixed reply (status, headers,
// body), an echo of what it received, a reply held until the test releases
// it, a dropped connection, or raw bytes. Every request that reaches a route
// is recorded with the TLS server name the client sent, so a test can tell
// that a refused connection never got that far.
//
//   TestCertificateAuthority ca;
//   HttpsTestServer server(ca.issueServerIdentity({"127.0.0.1"}));
//   server.route("/hello", HttpTestResponse::text(200, "hi"));
//   server.route("/slow", HttpTestResponse::held(HttpTestResponse::text(200, "late")));
//   auto url = server.url("/hello");           // https://127.0.0.1:<port>/hello
//   ...
//   NSRunLoop::runUntil([&] { return server.heldCount() == 1; });
//   server.releaseHeld();
//
// Requests are read by Content-Length (no chunked bodies); connections are
// kept alive unless the client asks to close. Paths without a route get 404.
//
// Thread-safety: every method may be called from any thread. Dynamic route
// handlers run on the server's thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/TestCertificates.h"

namespace testsupport {

struct HttpTestRequest {
    std::string method;
    std::string target;   // path and query as sent
    std::string path;     // without the query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string serverName; // TLS SNI; empty when the client sent none

    // The first header of that name, any letter case; empty when missing.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
};

struct HttpTestResponse {
    enum class Action {
        Reply,  // status, headers and body
        Echo,   // 200; body = the request body; X-Echo-Method, X-Echo-Target and
                // X-Echo-Header-<name> for every request header
        Drop,   // close the connection without a reply
        Raw,    // send `body` as is, then close
    };

    Action action { Action::Reply };
    int status { 200 };
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool holdUntilReleased { false };

    static HttpTestResponse text(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {});
    static HttpTestResponse echo();
    static HttpTestResponse drop();
    static HttpTestResponse raw(std::string bytes);
    static HttpTestResponse held(HttpTestResponse response);
};

class HttpsTestServer {
public:
    using Handler = std::function<HttpTestResponse(const HttpTestRequest&)>;

    // `port` 0 lets the system pick a free one; another takes over a port
    // a server just left (the same address under another identity).
    explicit HttpsTestServer(const TestIdentity& identity, std::uint16_t port = 0);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    std::uint16_t port() const;
    // "https://<host>:<port><path>"; host names other than 127.0.0.1 need the
    // client to map them to 127.0.0.1.
    std::string url(std::string_view path, std::string_view host = "127.0.0.1") const;

    void route(std::string path, HttpTestResponse response);
    void route(std::string path, Handler handler);

    // Replies waiting for releaseHeld().
    std::size_t heldCount() const;
    void releaseHeld();

    std::vector<HttpTestRequest> requests() const;
    std::size_t requestCount(std::string_view path) const;
    std::size_t acceptedConnections() const;
    // Every completed handshake, and those that resumed an earlier TLS
    // session (tickets stay valid for this server's life only).
    std::size_t completedHandshakes() const;
    std::size_t resumedHandshakes() const;
    // Application bytes read from clients, on every connection.
    std::size_t receivedBytes() const;
    std::size_t failedHandshakes() const;
    // Connections open now (accepted and not yet closed by either side).
    std::size_t openConnections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace testsupport

/*
 * One thread runs a poll loop that owns the listening socket and the accepted connections, and
 * drives each connection through a small state machine: handshake, read, optionally hold, write,
 * then read again or close. Parsed requests are recorded and matched to a route, whose response is
 * serialised into the connection's output buffer. Sockets are non-blocking, so a slow client
 * doesn't stall the others. The public methods never touch connections while the thread runs: they
 * use state guarded by a mutex or atomic counters, and a byte in a pipe wakes the loop when it has
 * something to notice.
 */
#include "tests/support/HttpsTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter because tolower is undefined for negative char values.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips spaces and tabs at both ends, and a carriage return at the back: " 12 \r" becomes "12".
std::string trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

const char* reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // An unlisted code still gives a well-formed status line, such as "HTTP/1.1 418 Status".
    default: return "Status";
    }
}

void setNonBlocking(int fd)
{
    // Adds the flag to those already set rather than replacing them.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

std::string HttpTestRequest::header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (equalsIgnoringCase(key, name))
            return value;
    return {};
}

// Tells a missing header from one with an empty value, which header() can't.
bool HttpTestRequest::hasHeader(std::string_view name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return equalsIgnoringCase(h.first, name); });
}

HttpTestResponse HttpTestResponse::text(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers)
{
    HttpTestResponse r;
    r.status = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

HttpTestResponse HttpTestResponse::echo()
{
    HttpTestResponse r;
    r.action = Action::Echo;
    return r;
}

HttpTestResponse HttpTestResponse::drop()
{
    HttpTestResponse r;
    r.action = Action::Drop;
    return r;
}

HttpTestResponse HttpTestResponse::raw(std::string bytes)
{
    HttpTestResponse r;
    r.action = Action::Raw;
    r.body = std::move(bytes);
    return r;
}

// Marks a response built by another factory and keeps its action. A dropped connection ignores the
// mark, as dispatch() closes it before looking.
HttpTestResponse HttpTestResponse::held(HttpTestResponse response)
{
    response.holdUntilReleased = true;
    return response;
}

struct HttpsTestServer::Impl {
    // Handshake leads to Reading; a request leads to Writing, directly or by way of Held; Writing
    // returns to Reading on a kept-alive connection. Closed is final, and run() then erases the
    // entry.
    enum class State { Handshake, Reading, Held, Writing, Closed };

    struct Connection {
        int fd { -1 };
        SSL* ssl { nullptr };
        State state { State::Handshake };
        // What poll() waits for next. It follows what TLS asked for last, not the state, since a
        // TLS read may need the socket writable and a write may need it readable.
        short waitEvents { POLLIN };
        // Decrypted bytes not yet consumed; it can hold part of a request or several in a row.
        std::string in;
        std::string out;
        std::size_t outOffset { 0 };
        bool closeAfterWrite { false };
        std::string serverName;
    };

    SSL_CTX* ctx { nullptr };
    int listenFd { -1 };
    // Read end first, write end second. A byte written here makes poll() return in the server
    // thread.
    int wakePipe[2] { -1, -1 };
    std::uint16_t port { 0 };
    std::thread thread;

    // Guards routes, recorded, releaseRequested and stopping. The connections list needs no lock:
    // the server thread alone uses it until the destructor has joined that thread.
    mutable std::mutex lock;
    std::map<std::string, Handler, std::less<>> routes;
    std::vector<HttpTestRequest> recorded;
    bool releaseRequested { false };
    bool stopping { false };

    // The counters are atomic so that tests can poll them without taking the lock.
    std::atomic<std::size_t> held { 0 };
    std::atomic<std::size_t> accepted { 0 };
    std::atomic<std::size_t> handshakes { 0 };
    std::atomic<std::size_t> resumed { 0 };
    std::atomic<std::size_t> receivedBytes { 0 };
    std::atomic<std::size_t> failedHandshakes { 0 };
    std::atomic<std::size_t> open { 0 };

    std::vector<std::unique_ptr<Connection>> connections;

    // The pipe is non-blocking, so a full one makes the write fail, and that loses nothing: the
    // unread bytes already wake the loop, and the message itself is in the flags.
    void wake()
    {
        char byte = 1;
        [[maybe_unused]] auto n = ::write(wakePipe[1], &byte, 1);
    }

    void run()
    {
        for (;;) {
            // Rebuilt on each pass: slot 0 is the wake pipe, slot 1 the listening socket, and slot
            // i + 2 belongs to connections[i].
            std::vector<pollfd> fds;
            fds.push_back({ wakePipe[0], POLLIN, 0 });
            fds.push_back({ listenFd, POLLIN, 0 });
            for (auto& c : connections)
                fds.push_back({ c->fd, c->waitEvents, 0 });
            // There is no timeout; a failed poll, for instance one interrupted by a signal, is
            // simply tried again.
            if (::poll(fds.data(), fds.size(), -1) < 0)
                continue;

            if (fds[0].revents) {
                char buffer[64];
                // Empties the pipe, or poll() would return at once again. Several wake-ups may
                // collapse into one pass.
                while (::read(wakePipe[0], buffer, sizeof buffer) > 0) { }
                bool release = false;
                {
                    std::lock_guard guard(lock);
                    if (stopping)
                        return;
                    // Takes the request once, so replies held after this pass wait for the next
                    // releaseHeld().
                    release = std::exchange(releaseRequested, false);
                }
                if (release) {
                    for (auto& c : connections) {
                        if (c->state == State::Held) {
                            // The state changes and the count drops before advance(), so that a
                            // close() during the write doesn't count the reply down a second time.
                            // Writing starts here because the connection was waiting for input,
                            // which might never come.
                            c->state = State::Writing;
                            held--;
                            advance(*c);
                        }
                    }
                }
            }
            if (fds[1].revents)
                acceptAll();
            // New connections were appended after the polled ones; only the
            // polled ones have results.
            std::size_t polled = fds.size() - 2;
            for (std::size_t i = 0; i < polled && i < connections.size(); ++i)
                if (fds[i + 2].revents)
                    advance(*connections[i]);
            // Closed entries stay in place until here; erasing them earlier would shift the
            // indexes that pair connections with poll results.
            std::erase_if(connections, [](const auto& c) { return c->state == State::Closed; });
        }
    }

    void acceptAll()
    {
        for (;;) {
            // Accepts until none is pending or an error occurs. The listening socket is
            // non-blocking, so the last call returns instead of waiting.
            int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            // Replies go out at once, not after the client's delayed ACK.
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            accepted++;
            open++;
            auto c = std::make_unique<Connection>();
            c->fd = fd;
            c->ssl = SSL_new(ctx);
            SSL_set_fd(c->ssl, fd);
            SSL_set_accept_state(c->ssl);
            // Starts the handshake right away. A connection that ends during this first step is
            // already cleaned up by close() and never enters the list.
            advance(*c);
            if (c->state != State::Closed)
                connections.push_back(std::move(c));
        }
    }

    // May be called twice: the second call returns at once, which keeps the counters right and the
    // descriptor from being closed again.
    void close(Connection& c)
    {
        if (c.state == State::Closed)
            return;
        if (c.state == State::Held)
            held--;
        // SSL_set_fd leaves the descriptor with the caller, so SSL_free doesn't close it and the
        // next line must.
        SSL_free(c.ssl);
        ::close(c.fd);
        c.ssl = nullptr;
        c.state = State::Closed;
        open--;
    }

    // Reads what TLS has for us; false when the peer closed or failed.
    bool readAvailable(Connection& c)
    {
        char buffer[16 * 1024];
        // Reads until TLS has no more to give. Decrypted bytes may sit inside the SSL object where
        // poll() can't see them, so stopping early could leave a request waiting for ever.
        for (;;) {
            std::size_t n = 0;
            if (SSL_read_ex(c.ssl, buffer, sizeof buffer, &n) == 1) {
                receivedBytes += n;
                c.in.append(buffer, n);
                continue;
            }
            int err = SSL_get_error(c.ssl, 0);
            // OpenSSL's error queue belongs to the thread and is shared by its connections; a
            // leftover entry would make SSL_get_error misjudge the next call on another one.
            ERR_clear_error();
            if (err == SSL_ERROR_WANT_READ) {
                c.waitEvents = POLLIN;
                return true;
            }
            if (err == SSL_ERROR_WANT_WRITE) {
                c.waitEvents = POLLOUT;
                return true;
            }
            return false;
        }
    }

    // Carries one connection as far as it can go without blocking. It returns with the connection
    // closed or with waitEvents set for the next poll, and "continue" runs the new state at once.
    void advance(Connection& c)
    {
        for (;;) {
            switch (c.state) {
            case State::Closed:
                return;
            case State::Handshake: {
                // An unfinished handshake is resumed by calling SSL_accept again when the socket
                // is ready.
                int r = SSL_accept(c.ssl);
                if (r == 1) {
                    handshakes++;
                    if (SSL_session_reused(c.ssl))
                        resumed++;
                    if (const char* name = SSL_get_servername(c.ssl, TLSEXT_NAMETYPE_host_name))
                        c.serverName = name;
                    c.state = State::Reading;
                    continue;
                }
                int err = SSL_get_error(c.ssl, r);
                ERR_clear_error();
                if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) {
                    c.waitEvents = err == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
                    return;
                }
                failedHandshakes++;
                close(c);
                return;
            }
            case State::Reading: {
                // Parsing comes before the check for a lost peer, so a client that sends a request
                // and then closes its side is still answered.
                bool alive = readAvailable(c);
                if (parseRequest(c))
                    continue;
                if (!alive)
                    close(c);
                return;
            }
            // Bytes that arrive meanwhile collect in c.in and are parsed after the held reply, if
            // the connection stays open.
            case State::Held:
                // Watch for the client going away while the reply waits.
                if (!readAvailable(c))
                    close(c);
                else
                    c.waitEvents = POLLIN;
                return;
            case State::Writing: {
                while (c.outOffset < c.out.size()) {
                    std::size_t n = 0;
                    if (SSL_write_ex(c.ssl, c.out.data() + c.outOffset, c.out.size() - c.outOffset, &n) == 1) {
                        // A write may take just part of the buffer. A reply of 40000 bytes can go
                        // out as 16384, 16384 and 7232, and after a wait it resumes at the offset.
                        c.outOffset += n;
                        continue;
                    }
                    int err = SSL_get_error(c.ssl, 0);
                    ERR_clear_error();
                    if (err == SSL_ERROR_WANT_WRITE || err == SSL_ERROR_WANT_READ) {
                        c.waitEvents = err == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN;
                        return;
                    }
                    close(c);
                    return;
                }
                c.out.clear();
                c.outOffset = 0;
                if (c.closeAfterWrite) {
                    // Sends the TLS closing alert without waiting for the client's. It marks an
                    // orderly end, which matters for raw replies that carry no length.
                    SSL_shutdown(c.ssl);
                    close(c);
                    return;
                }
                c.state = State::Reading;
                c.waitEvents = POLLIN;
                continue;
            }
            }
        }
    }

    // Takes one complete request off the input and prepares its reply;
    // false when the request is not complete yet.
    bool parseRequest(Connection& c)
    {
        auto headerEnd = c.in.find("\r\n\r\n");
        // Without the blank line the head is still incomplete: up to kMaxHeaderBytes we wait for
        // more, beyond that the answer is 431. fail() leaves the Reading state, so the result is
        // then true and advance() goes on to write.
        if (headerEnd == std::string::npos) {
            if (c.in.size() > kMaxHeaderBytes)
                fail(c, 431);
            return c.state != State::Reading;
        }
        HttpTestRequest request;
        request.serverName = c.serverName;
        std::string_view head(c.in.data(), headerEnd);
        auto lineEnd = head.find("\r\n");
        std::string_view requestLine = head.substr(0, lineEnd);
        // The target lies between the first and the last space. "GET /a?x=1 HTTP/1.1" has them at
        // 3 and 10, giving the target "/a?x=1" and the path "/a". With a single space both
        // searches find the same one, and the answer is 400.
        auto sp1 = requestLine.find(' ');
        auto sp2 = requestLine.rfind(' ');
        if (sp1 == std::string_view::npos || sp2 == sp1) {
            fail(c, 400);
            return true;
        }
        request.method = std::string(requestLine.substr(0, sp1));
        request.target = std::string(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
        // A copy, not a view: it is compared below, after its bytes have been erased from c.in.
        std::string version(requestLine.substr(sp2 + 1));
        request.path = request.target.substr(0, request.target.find('?'));

        // A request without headers has no line break left in head, so the loop is skipped.
        std::size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            auto next = head.find("\r\n", pos);
            std::string_view line = head.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos);
            auto colon = line.find(':');
            if (colon != std::string_view::npos)
                request.headers.emplace_back(std::string(line.substr(0, colon)), trim(line.substr(colon + 1)));
            pos = next == std::string_view::npos ? head.size() : next + 2;
        }

        // Without decoding the body we can't tell where the request ends, so it is refused and the
        // connection closed.
        if (request.hasHeader("Transfer-Encoding")) {
            fail(c, 501);
            return true;
        }
        std::size_t length = 0;
        if (auto text = request.header("Content-Length"); !text.empty()) {
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
            // Refuses a length that doesn't begin with a number or doesn't fit size_t. A missing
            // header leaves the length at 0.
            if (ec != std::errc()) {
                fail(c, 400);
                return true;
            }
        }
        std::size_t bodyStart = headerEnd + 4;
        // With the head ending at 60 and a length of 5, the request is complete at 69 bytes. Until
        // then nothing is consumed, and the head is parsed again when more arrives.
        if (c.in.size() < bodyStart + length)
            return false;
        request.body = c.in.substr(bodyStart, length);
        // Removes exactly this request; what follows it is the start of the next one.
        c.in.erase(0, bodyStart + length);

        bool clientCloses = equalsIgnoringCase(request.header("Connection"), "close") || version == "HTTP/1.0";
        dispatch(c, request, clientCloses);
        return true;
    }

    // Queues an empty error reply and closes after it. The input is discarded because the start of
    // a next request can't be known.
    void fail(Connection& c, int status)
    {
        c.out = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status)
            + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        c.outOffset = 0;
        c.closeAfterWrite = true;
        c.in.clear();
        c.state = State::Writing;
    }

    // Records the request, finds its route by exact path and turns the response into bytes. A
    // request that ends in 404 is recorded too.
    void dispatch(Connection& c, const HttpTestRequest& request, bool clientCloses)
    {
        Handler handler;
        {
            std::lock_guard guard(lock);
            recorded.push_back(request);
            if (auto it = routes.find(request.path); it != routes.end())
                handler = it->second;
        }
        // Runs on a copy of the handler with the lock released. A handler may thus call route() or
        // requests() without deadlock, and replacing its route meanwhile doesn't destroy it.
        HttpTestResponse response = handler ? handler(request) : HttpTestResponse::text(404, "no route");

        switch (response.action) {
        case HttpTestResponse::Action::Drop:
            // There is no TLS closing alert here, so the client sees the connection break off.
            close(c);
            return;
        case HttpTestResponse::Action::Raw:
            c.out = response.body;
            c.closeAfterWrite = true;
            break;
        case HttpTestResponse::Action::Echo:
            // Fills in an ordinary response, then falls through to be serialised like a fixed
            // reply.
            response.status = 200;
            response.body = request.body;
            response.headers.emplace_back("X-Echo-Method", request.method);
            response.headers.emplace_back("X-Echo-Target", request.target);
            for (const auto& [name, value] : request.headers)
                response.headers.emplace_back("X-Echo-Header-" + name, value);
            [[fallthrough]];
        case HttpTestResponse::Action::Reply: {
            std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
            bool hasLength = false;
            for (const auto& [name, value] : response.headers) {
                out += name + ": " + value + "\r\n";
                hasLength = hasLength || equalsIgnoringCase(name, "Content-Length");
            }
            // A route that sets its own Content-Length keeps it, even when it differs from the
            // body's size.
            if (!hasLength)
                out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
            out += clientCloses ? "Connection: close\r\n\r\n" : "\r\n";
            // A reply to HEAD announces the body's length but leaves the body out.
            if (request.method != "HEAD")
                out += response.body;
            c.out = std::move(out);
            c.closeAfterWrite = clientCloses;
            break;
        }
        }
        c.outOffset = 0;
        // The reply is complete by now; releasing it just sends it. Once heldCount() shows it, the
        // request is already in requests().
        if (response.holdUntilReleased) {
            c.state = State::Held;
            held++;
        } else {
            c.state = State::Writing;
        }
    }
};

HttpsTestServer::HttpsTestServer(const TestIdentity& identity, std::uint16_t port)
    : m_impl(std::make_unique<Impl>())
{
    // A client that goes away mid-reply must not kill the test program.
    struct sigaction current {};
    // Replaces just the default action; a handler the program has installed stays.
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        signal(SIGPIPE, SIG_IGN);

    auto& impl = *m_impl;
    impl.ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(impl.ctx, TLS1_2_VERSION);
    // Partial writes let SSL_write_ex report progress piece by piece, which outOffset relies on;
    // the other mode lets a retry pass a different buffer address.
    SSL_CTX_set_mode(impl.ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);

    BIO* certBio = BIO_new_mem_buf(identity.certificatePem.data(), int(identity.certificatePem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    BIO_free(certBio);
    BIO* keyBio = BIO_new_mem_buf(identity.privateKeyPem.data(), int(identity.privateKeyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    BIO_free(keyBio);
    // The context takes its own references, so both objects are freed below whatever the outcome.
    // A failed parse leaves a null, which the free functions accept.
    bool loaded = cert && key && SSL_CTX_use_certificate(impl.ctx, cert) == 1 && SSL_CTX_use_PrivateKey(impl.ctx, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!loaded)
        throw std::runtime_error("HttpsTestServer: unusable identity");

    impl.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // A given port was usually just left by another server, whose closed
    // connections may still linger on it.
    int reuse = 1;
    ::setsockopt(impl.listenFd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t size = sizeof address;
    // getsockname overwrites address with the bound one, which is how the port picked for 0
    // becomes known.
    if (::bind(impl.listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(impl.listenFd, 128) != 0
        || ::getsockname(impl.listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("HttpsTestServer: cannot listen on 127.0.0.1:" + std::to_string(port));
    impl.port = ntohs(address.sin_port);

    if (::pipe2(impl.wakePipe, O_CLOEXEC) != 0)
        throw std::runtime_error("HttpsTestServer: no wake pipe");
    setNonBlocking(impl.wakePipe[0]);
    setNonBlocking(impl.wakePipe[1]);

    // Started last, because run() uses the context, the socket and the pipe from its first pass.
    // The reference stays valid because the destructor joins the thread before Impl goes away.
    impl.thread = std::thread([&impl] { impl.run(); });
}

// The flag must be set before the wake-up, or the loop could go back to sleep and the join would
// hang. After the join this thread may close the connections itself; replies still held are never
// sent.
HttpsTestServer::~HttpsTestServer()
{
    auto& impl = *m_impl;
    {
        std::lock_guard guard(impl.lock);
        impl.stopping = true;
    }
    impl.wake();
    impl.thread.join();
    for (auto& c : impl.connections)
        impl.close(*c);
    ::close(impl.listenFd);
    ::close(impl.wakePipe[0]);
    ::close(impl.wakePipe[1]);
    SSL_CTX_free(impl.ctx);
}

std::uint16_t HttpsTestServer::port() const { return m_impl->port; }

std::string HttpsTestServer::url(std::string_view path, std::string_view host) const
{
    return "https://" + std::string(host) + ":" + std::to_string(m_impl->port) + std::string(path);
}

// A fixed response becomes a handler that returns a copy each time, so dispatch() deals with one
// kind of route.
void HttpsTestServer::route(std::string path, HttpTestResponse response)
{
    route(std::move(path), [response](const HttpTestRequest&) { return response; });
}

void HttpsTestServer::route(std::string path, Handler handler)
{
    std::lock_guard guard(m_impl->lock);
    // A later call for the same path replaces the earlier handler, also while the server is
    // running.
    m_impl->routes[std::move(path)] = std::move(handler);
}

std::size_t HttpsTestServer::heldCount() const { return m_impl->held; }

// Returns before the replies are sent: the server thread does that when it wakes, and heldCount()
// falls only then.
void HttpsTestServer::releaseHeld()
{
    {
        std::lock_guard guard(m_impl->lock);
        m_impl->releaseRequested = true;
    }
    m_impl->wake();
}

std::vector<HttpTestRequest> HttpsTestServer::requests() const
{
    std::lock_guard guard(m_impl->lock);
    return m_impl->recorded;
}

// Compares paths without their query, so "/a" also counts a request for "/a?x=1".
std::size_t HttpsTestServer::requestCount(std::string_view path) const
{
    std::lock_guard guard(m_impl->lock);
    return std::size_t(std::count_if(m_impl->recorded.begin(), m_impl->recorded.end(),
        [&](const HttpTestRequest& r) { return r.path == path; }));
}

std::size_t HttpsTestServer::acceptedConnections() const { return m_impl->accepted; }
std::size_t HttpsTestServer::completedHandshakes() const { return m_impl->handshakes; }
std::size_t HttpsTestServer::resumedHandshakes() const { return m_impl->resumed; }
std::size_t HttpsTestServer::receivedBytes() const { return m_impl->receivedBytes; }
std::size_t HttpsTestServer::failedHandshakes() const { return m_impl->failedHandshakes; }
std::size_t HttpsTestServer::openConnections() const { return m_impl->open; }

} // namespace testsupport

#pragma once
// CloudConnections: the TLS connections the cloud's servers keep open
// between requests, so that a kept one is closed when it must not serve
// again: at stop, after a rotation of the server identity (its handshake
// showed the old certificate), when a dropped-connection fault is armed (a
// drop must meet a fresh connection), and when every server thread is taken
// (an idle connection holds one).
//
// A connection between requests is closed at once (its reading side; the
// server then ends it), and a request that still arrives on it is dropped
// unserved; one in the middle of a request is closed after its reply. A
// client that finds a kept connection closed sends again on a new one:
// nothing of its request was served.
//
//   connections.opened(ssl, generation);           // after its handshake
//   if (!connections.requestStarted(ssl, generation))   // a server thread
//       drop the connection;
//   bool close = connections.requestEnded(ssl, current);   // before the reply
//   connections.closeKept();                       // any thread
//
// Thread-safety: every method may be called from any thread. The object
// must outlive every connection it saw.

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include <openssl/ssl.h>

class CloudConnections {
public:
    CloudConnections() = default;
    CloudConnections(const CloudConnections&) = delete;
    CloudConnections& operator=(const CloudConnections&) = delete;

    // `generation`: the server identity's when the connection's handshake
    // was made.
    void opened(SSL* ssl, std::uint64_t generation);
    // False when the connection was closed between requests: the request
    // must not be served.
    bool requestStarted(SSL* ssl, std::uint64_t generation);
    // True when the reply must close the connection: it was asked to close,
    // or its handshake predates `currentGeneration`.
    bool requestEnded(SSL* ssl, std::uint64_t currentGeneration);

    // Connections that served a request; one still waiting for its first
    // is left alone, since its client would not send again.
    void closeKept();
    void closeKeptBefore(std::uint64_t generation);
    // Every connection, waiting for its first request or not; idle ones
    // are reset, so that no half-closed one keeps the port taken once the
    // servers are gone (a client may not close its end for a while).
    void closeAll();
    std::size_t open() const;

private:
    struct Connection {
        int fd { -1 };
        std::uint64_t generation { 0 };
        bool inRequest { false };
        bool closeAfterReply { false };
        bool closed { false };
        bool served { false };
    };
    static void onFree(void* parent, void* self, CRYPTO_EX_DATA*, int, long, void*);
    void closeWhere(bool fresh, bool all, std::uint64_t before);
    // With m_lock held.
    Connection* track(SSL* ssl, std::uint64_t generation);

    mutable std::mutex m_lock;
    std::unordered_map<const SSL*, Connection> m_open;
};

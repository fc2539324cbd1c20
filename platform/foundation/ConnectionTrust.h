#pragma once
// Private to URL loading: what a connection's handshake checks for a
// session's server-trust handler, and the OpenSSL callbacks that check it.
//
// A full handshake runs standard verification (chain and name), then the
// handler. With a resume key, the connection first offers a TLS session
// kept under that key; when the server resumes it, the chain kept with the
// session is verified again and shown to the handler, and a refusal marks
// the connection's verification failed, which the transport reads before
// it sends anything. Only a connection the handler accepted keeps the
// sessions the server sends, under its key.
//
// A kept connection taken up by another session is checked again before
// that session's request: the chain its handshake showed must pass standard
// verification and that session's handler, or nothing is sent on it.
//
// The state lives with the connection's TLS context and is freed with it:
// a kept connection outlives the transfer that opened it. All callbacks run
// on the transfer thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <openssl/ssl.h>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSURLSessionConfiguration.h"
#include "platform/foundation/TLSSessionCache.h"

struct ConnectionTrust {
    NSURLServerTrustHandler handler;
    // The session (its connection pool) the connection was last accepted
    // for.
    std::uint64_t checkedFor { 0 };
    // The name the chain is checked against.
    std::string host;
    // Empty: this connection neither offers nor keeps a TLS session.
    std::string resumeKey;
    TLSSessionCache* sessions { nullptr };

    // Set by the callbacks.
    std::optional<TLSSessionCache::Kept> offered;
    bool offerMade { false };
    bool accepted { false };
    std::vector<Bytes> acceptedChain;
};

// Hands `trust` to a connection's TLS context before its handshake; false
// when the context could not take it.
bool installConnectionTrust(SSL_CTX* context, std::unique_ptr<ConnectionTrust> trust);

// True when the connection's handler accepted it, on a full or a resumed
// handshake; false for a connection without an installed trust.
bool connectionTrustAccepted(const SSL* connection);

// True when the connection was accepted for `session`, or, taken up by it
// from another, when its handshake's chain passes standard verification
// again and `handler` accepts it; a refused connection stays refused.
bool connectionTrustedFor(SSL* connection, std::uint64_t session, const NSURLServerTrustHandler& handler);

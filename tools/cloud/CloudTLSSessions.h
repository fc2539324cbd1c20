#pragma once
// CloudTLSSessions: how the cloud's TLS servers resume sessions.
//
// Each server context sends one session ticket after a handshake and honours
// tickets it issued under the current server identity; after a rotation
// every earlier ticket is ignored, so the next connection is a full
// handshake under the new certificate. Ticket keys live in the server's
// memory only. Handshakes are counted, full and resumed apart.
//
//   CloudTLSSessions sessions;
//   sessions.install(ctx);          // each server context, before it serves
//   sessions.identityChanged();     // after a new identity is in place
//
// Thread-safety: every method may be called from any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include <openssl/ssl.h>

class CloudTLSSessions {
public:
    void install(SSL_CTX* context);
    void identityChanged() { m_generation.fetch_add(1); }
    // Runs on the server thread after each completed handshake, with the
    // generation it was made under; set before the servers run.
    void observeHandshakes(std::function<void(SSL*, std::uint64_t generation)> observer) { m_observer = std::move(observer); }
    // The identity's generation now, and when `ssl`'s handshake was made.
    std::uint64_t generation() const { return m_generation.load(); }
    static std::uint64_t handshakeGeneration(const SSL* ssl);

    std::size_t fullHandshakes() const { return m_full.load(); }
    std::size_t resumedHandshakes() const { return m_resumed.load(); }

private:
    static int onTicketMade(SSL* ssl, void* self);
    static SSL_TICKET_RETURN onTicketRead(SSL* ssl, SSL_SESSION* session, const unsigned char* keyName,
        std::size_t keyNameLength, SSL_TICKET_STATUS status, void* self);
    static void onHandshakeStep(const SSL* ssl, int where, int ret);

    std::function<void(SSL*, std::uint64_t)> m_observer;
    std::atomic<std::uint64_t> m_generation { 0 };
    std::atomic<std::size_t> m_full { 0 };
    std::atomic<std::size_t> m_resumed { 0 };
};

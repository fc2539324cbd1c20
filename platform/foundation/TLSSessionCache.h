#pragma once
// Private to URL loading: TLS sessions that later connections with the same
// trust identity may resume, each kept with the chain its handler accepted
// on the full handshake. Held in memory only: never written or logged.
//
// Keys name the identity, the extra authorities, the host and the port, so
// no session crosses a trust configuration. A bounded number are kept; the
// least recently used goes first.
//
// Thread-safety: every method may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <openssl/ssl.h>

#include "platform/foundation/Bytes.h"

class TLSSessionCache {
public:
    struct SessionFree {
        void operator()(SSL_SESSION* session) const { SSL_SESSION_free(session); }
    };
    using SessionRef = std::unique_ptr<SSL_SESSION, SessionFree>;
    struct Kept {
        SessionRef session;
        std::vector<Bytes> chain;
    };

    TLSSessionCache() = default;
    TLSSessionCache(const TLSSessionCache&) = delete;
    TLSSessionCache& operator=(const TLSSessionCache&) = delete;

    static std::string keyFor(const std::string& identity, const std::string& authoritiesPEM, const std::string& host,
        const std::string& port);

    // A reference of its own to the key's session; none when nothing
    // resumable is kept.
    std::optional<Kept> find(const std::string& key);
    // Takes over the caller's reference; replaces what the key held.
    void keep(const std::string& key, SSL_SESSION* session, std::vector<Bytes> chain);
    // Drops the key's session if it still is `session`.
    void forget(const std::string& key, const SSL_SESSION* session);
    std::size_t size() const;

private:
    struct Entry {
        SessionRef session;
        std::vector<Bytes> chain;
        std::uint64_t lastUse { 0 };
    };
    static constexpr std::size_t kLimit = 128;

    mutable std::mutex m_lock;
    std::unordered_map<std::string, Entry> m_entries;
    std::uint64_t m_uses { 0 };
};

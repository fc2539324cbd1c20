/*
 * Keeps sessions in a map under one mutex, with a running use count that tells which entry to drop
 * when the map is full. References are counted: keep() takes one over and find() hands out
 * another, so dropping an entry does not free a session that a caller still holds.
 */
#include "platform/foundation/TLSSessionCache.h"

#include <openssl/evp.h>

#include <algorithm>

#include "platform/foundation/Hex.h"

std::string TLSSessionCache::keyFor(const std::string& identity, const std::string& authoritiesPEM,
    const std::string& host, const std::string& port)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Hashing keeps the key short however long the PEM text is.
    EVP_Digest(authoritiesPEM.data(), authoritiesPEM.size(), digest, &size, EVP_sha256(), nullptr);
    // The identity goes last: it is the one part a caller writes freely.
    return host + "\n" + port + "\n" + hexEncode(Bytes(digest, digest + size)) + "\n" + identity;
}

std::optional<TLSSessionCache::Kept> TLSSessionCache::find(const std::string& key)
{
    std::lock_guard guard(m_lock);
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return std::nullopt;
    if (!SSL_SESSION_is_resumable(it->second.session.get())) {
        m_entries.erase(it);
        return std::nullopt;
    }
    it->second.lastUse = ++m_uses;
    // Must come before the second SessionRef is made, since each one releases a reference when
    // destroyed.
    SSL_SESSION_up_ref(it->second.session.get());
    return Kept { SessionRef(it->second.session.get()), it->second.chain };
}

void TLSSessionCache::keep(const std::string& key, SSL_SESSION* session, std::vector<Bytes> chain)
{
    SessionRef owned(session);
    std::lock_guard guard(m_lock);
    // Replacing an existing key does not grow the map, so it evicts nothing.
    if (!m_entries.contains(key) && m_entries.size() >= kLimit) {
        auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        m_entries.erase(oldest);
    }
    m_entries.insert_or_assign(key, Entry { std::move(owned), std::move(chain), ++m_uses });
}

void TLSSessionCache::forget(const std::string& key, const SSL_SESSION* session)
{
    std::lock_guard guard(m_lock);
    // A newer session stored under the same key meanwhile is left alone.
    if (auto it = m_entries.find(key); it != m_entries.end() && it->second.session.get() == session)
        m_entries.erase(it);
}

std::size_t TLSSessionCache::size() const
{
    std::lock_guard guard(m_lock);
    return m_entries.size();
}

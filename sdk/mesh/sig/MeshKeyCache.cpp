/*
 * Looks a key up under the lock, derives its values with the lock released when they are absent,
 * then locks again to store them. Threads can thus derive the same key at once, which costs time
 * but gives equal results.
 */
#include "sdk/mesh/sig/MeshKeyCache.h"

#include "sdk/mesh/sig/OpenSSLHelper.h"

MeshKeyCache& MeshKeyCache::shared()
{
    // Allocated once and never destroyed, so it stays usable while other static objects are torn
    // down.
    static MeshKeyCache& cache = *new MeshKeyCache();
    return cache;
}

std::shared_ptr<const MeshNetworkKeys> MeshKeyCache::networkKeys(const Bytes& netKey)
{
    {
        std::lock_guard lock(m_lock);
        if (auto it = m_networks.find(netKey); it != m_networks.end())
            return it->second;
    }
    auto keys = std::make_shared<MeshNetworkKeys>();
    MeshK2 k2 = OpenSSLHelper::calculateK2(netKey, Bytes { 0x00 });
    keys->nid = k2.nid;
    keys->encryptionKey = std::move(k2.encryptionKey);
    keys->privacyKey = std::move(k2.privacyKey);
    keys->networkID = OpenSSLHelper::calculateK3(netKey);
    Bytes p = bytesFromString("id128");
    p.push_back(0x01);
    keys->identityKey = OpenSSLHelper::calculateK1(netKey, OpenSSLHelper::calculateSalt(bytesFromString("nkik")), p);

    std::lock_guard lock(m_lock);
    // Another thread may have stored this key meanwhile; its entry is returned so that callers
    // share one object.
    if (auto it = m_networks.find(netKey); it != m_networks.end())
        return it->second;
    // A full map is emptied whole, so a 17th key leaves just itself cached.
    if (m_networks.size() >= kMaxEntries)
        m_networks.clear();
    m_networks.emplace(netKey, keys);
    return keys;
}

std::uint8_t MeshKeyCache::aid(const Bytes& appKey)
{
    {
        std::lock_guard lock(m_lock);
        if (auto it = m_aids.find(appKey); it != m_aids.end())
            return it->second;
    }
    std::uint8_t value = OpenSSLHelper::calculateK4(appKey);
    std::lock_guard lock(m_lock);
    if (m_aids.size() >= kMaxEntries)
        m_aids.clear();
    m_aids[appKey] = value;
    return value;
}

void MeshKeyCache::clear()
{
    std::lock_guard lock(m_lock);
    m_networks.clear();
    m_aids.clear();
}

/*
 * Holds the shared mesh state behind one lock, picks keys and model lists out of it, and checks
 * identity advertisements against it. The setters change the state under m_lock and, still holding
 * it, have noteSources rebuild a separate set of current sources. That set has a lock of its own,
 * because the sequence counter queries it from under the counter's lock. The order is m_lock
 * first, then the sources' lock. The identity checks copy the network key out and run the cipher
 * with m_lock released.
 */
#include "sdk/mesh/sig/MeshState.h"

#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/log/JVSDKLog.h"
#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/MeshKeyCache.h"
#include "sdk/mesh/sig/OpenSSLHelper.h"
#include "sdk/mesh/sig/SequenceNumber.h"

// Addresses are compared byte for byte, and the first entry wins if one is listed twice. An
// address found in no entry gets the pairing key; nullopt comes back only when that key is empty
// too.
std::optional<Bytes> MeshState::deviceKeyForUnicast(const Bytes& address) const
{
    for (const MeshNodeEntry& node : provisionedNodes) {
        if (node.nodeUnicast == address) {
            JVSDKLog(1, "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, "device key of node %s",
                hexEncode(address).c_str());
            return node.deviceKey;
        }
    }
    if (tempPairDeviceKey.empty())
        return std::nullopt;
    return tempPairDeviceKey;
}

std::vector<Bytes> MeshState::appModelsForProductIdentify(const std::string& pcc, std::uint32_t nodeId)
{
    std::vector<Bytes> models { { 0x10, 0x00 } };
    if (pcc.size() <= 3)
        return models;
    if ((nodeId & 0x07) == 0)
        models.push_back({ 0x07, 0xD0, 0x00, 0x04 });
    // The length check above makes this index valid. Code "1234" with node 0x0018 yields six
    // models, with node 0x0019 five, since the vendor model drops out.
    if (pcc[0] == '1') {
        for (Bytes light : { Bytes { 0x13, 0x00 }, Bytes { 0x13, 0x03 }, Bytes { 0x13, 0x06 }, Bytes { 0x13, 0x07 } })
            models.push_back(light);
    }
    return models;
}

std::shared_ptr<MeshStateManager> MeshStateManager::manager()
{
    // The pointer is allocated and never freed, so code that still runs during process exit does
    // not meet a destroyed manager.
    static std::shared_ptr<MeshStateManager>& shared = *new std::shared_ptr<MeshStateManager>(std::make_shared<MeshStateManager>());
    return shared;
}

std::shared_ptr<SequenceNumber> MeshStateManager::sequenceNumber() const
{
    std::lock_guard lock(m_lock);
    return m_sequenceNumber;
}

void MeshStateManager::setSequenceNumber(std::shared_ptr<SequenceNumber> counter)
{
    {
        std::lock_guard lock(m_lock);
        m_sequenceNumber = counter;
    }
    // Outside the lock: the counter calls the test under its own.
    if (counter)
        counter->setCurrentSources([sources = m_sources](const Bytes& network, std::uint16_t src) {
            return sources->has(network, src);
        });
}

bool MeshStateManager::CurrentSources::has(const Bytes& network, std::uint16_t src) const
{
    std::lock_guard guard(lock);
    // An empty network ID means no network key is set, and it matches nothing.
    return !networkId.empty() && network == networkId && blocks.contains(std::uint16_t(src & ~7));
}

void MeshStateManager::noteSources(const MeshState& state)
{
    auto keys = state.netKey.empty() ? nullptr : MeshKeyCache::shared().networkKeys(state.netKey);
    std::set<std::uint16_t> blocks;
    // Addresses that are not two bytes long, such as one not set yet, are skipped. Bytes 00 13
    // give block 0x0010, so has() also accepts source 0x0017.
    auto add = [&](const Bytes& address) {
        if (address.size() == 2)
            blocks.insert(std::uint16_t(((address[0] << 8) | address[1]) & ~7));
    };
    for (const auto& node : state.provisionedNodes)
        add(node.nodeUnicast);
    add(state.unicastAddr);
    add(state.sourceAddress);
    // Locked only once the new set is built. The ID and the blocks change together, so has()
    // cannot pair one network's ID with another's blocks.
    std::lock_guard guard(m_sources->lock);
    m_sources->networkId = keys ? keys->networkID : Bytes {};
    m_sources->blocks = std::move(blocks);
}

MeshState MeshStateManager::meshState() const
{
    std::lock_guard lock(m_lock);
    return m_state;
}

void MeshStateManager::setMeshState(MeshState state)
{
    std::lock_guard lock(m_lock);
    m_state = std::move(state);
    noteSources(m_state);
}

void MeshStateManager::configKeys(const std::string& netKeyHex, const std::string& appKeyHex)
{
    std::lock_guard lock(m_lock);
    // Text that does not decode leaves an empty key; noteSources then stores an empty network ID
    // and no source counts as current.
    m_state.netKey = hexDecode(netKeyHex).value_or(Bytes {});
    m_state.appKeys = { { "JVAppKey", hexDecode(appKeyHex).value_or(Bytes {}) } };
    noteSources(m_state);
}

void MeshStateManager::updateSourceAddress(const Bytes& address)
{
    std::lock_guard lock(m_lock);
    m_state.sourceAddress = address;
    noteSources(m_state);
}

bool MeshStateManager::checkMeshIntegrity() const
{
    std::lock_guard lock(m_lock);
    return !m_state.netKey.empty() && !m_state.appKeys.empty();
}

bool MeshStateManager::verifyNodeIdentity(const Bytes& serviceData, const Bytes& unicast) const
{
    Bytes netKey = meshState().netKey;
    if (serviceData.size() != 17 || unicast.size() != 2 || netKey.size() != 16)
        return false;
    auto keysRef = MeshKeyCache::shared().networkKeys(netKey);
    const MeshNetworkKeys& keys = *keysRef;
    Bytes hash(serviceData.begin() + 1, serviceData.begin() + 9);
    // Six zero bytes, the 8 random bytes and the 2 address bytes make up the 16-byte block that
    // calculateECB requires.
    Bytes plain(6, 0);
    plain.insert(plain.end(), serviceData.begin() + 9, serviceData.end());
    plain.insert(plain.end(), unicast.begin(), unicast.end());
    Bytes full = OpenSSLHelper::calculateECB(plain, keys.identityKey);
    if (full.size() != 16)
        return false;
    // The advertised hash is the last 8 bytes of the cipher block.
    return JVCoreCrypto::constantTimeEquals(Bytes(full.begin() + 8, full.end()), hash);
}

bool MeshStateManager::verifyNetworkIdentity(const Bytes& serviceData) const
{
    Bytes netKey = meshState().netKey;
    if (serviceData.size() != 9 || serviceData[0] != 0x00 || netKey.size() != 16)
        return false;
    return Bytes(serviceData.begin() + 1, serviceData.end()) == MeshKeyCache::shared().networkKeys(netKey)->networkID;
}

#include "sdk/mesh/sig/NetworkLayer.h"

#include "sdk/mesh/sig/MeshBytes.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "sdk/mesh/sig/MeshKeyCache.h"
#include "sdk/mesh/sig/OpenSSLHelper.h"
#include "sdk/mesh/sig/TransportNonce.h"

namespace {

// The proxy nonce takes neither CTL nor TTL, so a message sent with one nonce kind cannot be
// opened with the other.
TransportNonce networkLayerNonce(const Bytes& ivIndex, bool ctl, std::uint8_t ttl, const Bytes& seq,
    const Bytes& src, bool proxyConfiguration)
{
    if (proxyConfiguration)
        return TransportNonce::proxyNonce(ivIndex, seq, src);
    return TransportNonce::networkNonce(ivIndex, Bytes { std::uint8_t(ctl ? 1 : 0) }, Bytes { ttl }, seq, src);
}

} // namespace

Result<Bytes> NetworkLayer::encode(const Bytes& netKey, const Bytes& ivIndex, const NetworkPDUFields& fields)
{
    if (netKey.size() != 16 || ivIndex.size() != 4 || fields.src.size() != 2 || fields.dst.size() != 2)
        return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "Malformed network PDU fields"));
    if (fields.transportPDU.empty() || fields.transportPDU.size() > kMaxTransportPDU
        || fields.seq > 0xFFFFFF)
        return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "Transport PDU of a wrong size"));
    auto keysRef = MeshKeyCache::shared().networkKeys(netKey);
    const MeshNetworkKeys& keys = *keysRef;
    Bytes seq = meshBE(fields.seq, 3);
    // The top bit of the header byte belongs to CTL. The masked TTL goes into both the nonce and
    // the header, so the receiver rebuilds the same nonce.
    std::uint8_t ttl = fields.ttl & 0x7F;
    Bytes plain = fields.dst;
    meshAppend(plain, fields.transportPDU);
    TransportNonce nonce = networkLayerNonce(ivIndex, fields.ctl, ttl, seq, fields.src, fields.proxyConfiguration);
    auto encrypted = OpenSSLHelper::calculateCCM(plain, keys.encryptionKey, nonce.data(), fields.ctl ? 8 : 4);
    if (!encrypted)
        return std::unexpected(encrypted.error());
    // A control PDU with TTL 4 gives 0x84, an access PDU 0x04.
    std::uint8_t ctlTtl = std::uint8_t((fields.ctl ? 0x80 : 0x00) | ttl);
    Bytes header = OpenSSLHelper::obfuscate(*encrypted, ctlTtl, seq, ivIndex, keys.privacyKey, fields.src);
    if (header.size() != 6)
        return std::unexpected(MeshErrors::make(MeshErrors::EncryptionFailed, "Header obfuscation failed"));
    Bytes pdu;
    pdu.reserve(7 + encrypted->size());
    // The top bit is the lowest bit of the IV index: an index ending in 05 with NID 0x68 gives
    // 0xE8.
    pdu.push_back(std::uint8_t(((ivIndex[3] & 0x01) << 7) | keys.nid));
    meshAppend(pdu, header);
    meshAppend(pdu, *encrypted);
    return pdu;
}

std::optional<NetworkPDUFields> NetworkLayer::decode(const Bytes& netKey, const Bytes& ivIndex, const Bytes& pdu,
    bool proxyConfiguration)
{
    // The shortest access PDU has 7 header bytes, 2 of DST, 1 of transport and 4 of MIC, 14 in
    // all.
    if (netKey.size() != 16 || ivIndex.size() != 4 || pdu.size() < 14)
        return std::nullopt;
    auto keysRef = MeshKeyCache::shared().networkKeys(netKey);
    const MeshNetworkKeys& keys = *keysRef;
    // Filters out other networks before any decryption. The caller must pass the IV index the
    // sender used, as one of the other parity fails here.
    if (pdu[0] != std::uint8_t(((ivIndex[3] & 0x01) << 7) | keys.nid))
        return std::nullopt;
    auto header = OpenSSLHelper::deobfuscate(pdu, ivIndex, keys.privacyKey);
    if (!header)
        return std::nullopt;
    NetworkPDUFields fields;
    fields.ctl = ((*header)[0] & 0x80) != 0;
    fields.ttl = (*header)[0] & 0x7F;
    fields.seq = meshReadBE(*header, 1, 3);
    fields.src = Bytes(header->begin() + 4, header->end());
    fields.proxyConfiguration = proxyConfiguration;
    // CTL decides the MIC length, so the size is checked again: a control PDU needs at least 18
    // bytes.
    std::size_t micSize = fields.ctl ? 8 : 4;
    // DST, at least one transport byte, and the MIC.
    if (pdu.size() < 7 + 2 + 1 + micSize)
        return std::nullopt;
    Bytes encrypted(pdu.begin() + 7, pdu.end() - long(micSize));
    Bytes mic(pdu.end() - long(micSize), pdu.end());
    TransportNonce nonce = networkLayerNonce(ivIndex, fields.ctl, fields.ttl, meshBE(fields.seq, 3), fields.src,
        proxyConfiguration);
    // Until this succeeds the header fields are unproven; nothing is returned to the caller before
    // it.
    auto plain = OpenSSLHelper::calculateDecryptedCCM(encrypted, keys.encryptionKey, nonce.data(), mic);
    if (!plain || plain->size() < 3)
        return std::nullopt;
    fields.dst = Bytes(plain->begin(), plain->begin() + 2);
    fields.transportPDU = Bytes(plain->begin() + 2, plain->end());
    return fields;
}

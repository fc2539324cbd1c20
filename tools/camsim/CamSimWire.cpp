/*
 * Builds and reads link packets and derives the keys that protect them. In a handshake,
 * newKeyPair() and sharedSecret() give the X25519 secret, sessionKeys() mixes it with the
 * credential and the handshake values, and proofOf() shows knowledge of the result. A WireSession
 * then uses those keys, numbering what it seals and passing what it opens through the replay
 * window. Neither the session nor the window locks, so calls on one session must not overlap.
 */
#include "tools/camsim/CamSimWire.h"

#include <openssl/evp.h>

#include "sdk/base/core/JVCoreCrypto.h"

namespace camsim {

// The put and read helpers use big-endian order: 0x0102 is written as 01 02, and the wider ones
// send their high half first.
void putU16(Bytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}
void putU32(Bytes& out, std::uint32_t v)
{
    putU16(out, std::uint16_t(v >> 16));
    putU16(out, std::uint16_t(v));
}
void putU64(Bytes& out, std::uint64_t v)
{
    putU32(out, std::uint32_t(v >> 32));
    putU32(out, std::uint32_t(v));
}
// The read helpers check no length; the caller must have 2, 4 or 8 readable bytes at p.
std::uint16_t readU16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }
std::uint32_t readU32(const std::uint8_t* p) { return std::uint32_t(readU16(p)) << 16 | readU16(p + 2); }
std::uint64_t readU64(const std::uint8_t* p) { return std::uint64_t(readU32(p)) << 32 | readU32(p + 4); }

Bytes wireHeader(std::uint8_t type, std::uint32_t session, std::uint32_t sequence)
{
    Bytes out { 'J', 'L', 1, type };
    putU32(out, session);
    putU32(out, sequence);
    return out;
}

// The fixed header takes 12 bytes: magic and version (3), type (1), session (4), sequence (4). A
// packet of exactly 12 bytes parses with an empty body.
std::optional<WirePacket> parseWire(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 12 || bytes.size() > 1400 || bytes[0] != 'J' || bytes[1] != 'L' || bytes[2] != 1)
        return std::nullopt;
    WirePacket p;
    p.type = bytes[3];
    p.session = readU32(bytes.data() + 4);
    p.sequence = readU32(bytes.data() + 8);
    p.body.assign(bytes.begin() + 12, bytes.end());
    return p;
}

std::pair<Bytes, Bytes> newKeyPair()
{
    Bytes priv = JVCoreCrypto::randomBytes(32);
    Bytes pub(32);
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, priv.data(), 32);
    std::size_t length = 32;
    EVP_PKEY_get_raw_public_key(key, pub.data(), &length);
    EVP_PKEY_free(key);
    return { priv, pub };
}

// privateKey must hold 32 bytes, as newKeyPair() returns, since its length is passed as a
// constant. A peer key of another size or a failed derivation gives nothing.
std::optional<Bytes> sharedSecret(const Bytes& privateKey, const Bytes& peerPublic)
{
    if (peerPublic.size() != 32)
        return std::nullopt;
    EVP_PKEY* mine = EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, privateKey.data(), 32);
    EVP_PKEY* peer = EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peerPublic.data(), 32);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(mine, nullptr);
    Bytes secret(32);
    std::size_t length = 32;
    bool ok = ctx && peer && EVP_PKEY_derive_init(ctx) == 1 && EVP_PKEY_derive_set_peer(ctx, peer) == 1
        && EVP_PKEY_derive(ctx, secret.data(), &length) == 1;
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(peer);
    EVP_PKEY_free(mine);
    if (!ok)
        return std::nullopt;
    return secret;
}

WireKeys sessionKeys(std::uint32_t session, const std::string& cameraId, const Bytes& clientPublic,
    const Bytes& clientNonce, const Bytes& cameraPublic, const Bytes& cameraNonce, const Bytes& secret,
    const std::string& credential)
{
    // The length byte before the id marks where it ends, so a different split between id and key
    // bytes cannot give the same transcript.
    Bytes t = bytesFromString("jv-cam-link-1");
    t.push_back(std::uint8_t(cameraId.size()));
    t.insert(t.end(), cameraId.begin(), cameraId.end());
    for (const Bytes* part : { &clientPublic, &clientNonce, &cameraPublic, &cameraNonce })
        t.insert(t.end(), part->begin(), part->end());
    putU32(t, session);
    WireKeys keys;
    keys.transcript = JVCoreCrypto::sha256(t);
    Bytes ikm = secret;
    ikm.insert(ikm.end(), credential.begin(), credential.end());
    // The 96 bytes are cut into three 32-byte keys: 0-31 for proofs, 32-63 towards the camera,
    // 64-95 towards the client. Both ends must cut in this order.
    Bytes okm = JVCoreCrypto::hkdf(ikm, keys.transcript, bytesFromString("jv/cam/link/keys"), 96);
    keys.proofKey.assign(okm.begin(), okm.begin() + 32);
    keys.toCamera.assign(okm.begin() + 32, okm.begin() + 64);
    keys.toClient.assign(okm.begin() + 64, okm.end());
    return keys;
}

// The role text goes into the MAC ahead of the transcript, so a proof made for one role does not
// match another.
Bytes proofOf(const WireKeys& keys, const char* role)
{
    Bytes message = bytesFromString(role);
    message.insert(message.end(), keys.transcript.begin(), keys.transcript.end());
    return JVCoreCrypto::hmacSHA256(keys.proofKey, message);
}

// Needs no session keys, so a Hello can be refused before any key exchange. A negative code is
// sent as two's complement: -1 becomes FF FF FF FF.
Bytes refusalTag(const std::string& credential, const Bytes& clientNonce, std::uint32_t session, std::int32_t code)
{
    Bytes key = JVCoreCrypto::hkdf(bytesFromString(credential), clientNonce, bytesFromString("jv/cam/link/refuse"), 32);
    Bytes message = bytesFromString("refuse");
    putU32(message, session);
    putU32(message, std::uint32_t(code));
    return JVCoreCrypto::hmacSHA256(key, message);
}

// Bit i of m_bits records that sequence m_top - i was seen. With only 10 seen, taking 13 shifts by
// 3 and leaves binary 1001; 11 is then 2 back, its bit is clear, so it is taken once and refused
// when repeated.
bool WireReplayWindow::take(std::uint32_t sequence)
{
    if (sequence == 0)
        return false;
    if (sequence > m_top) {
        std::uint32_t shift = sequence - m_top;
        // Shifting a 64-bit value by 64 or more is undefined, and after such a jump no older
        // sequence is still in the window, so the bits restart at 1.
        m_bits = shift >= 64 ? 1 : (m_bits << shift) | 1;
        m_top = sequence;
        return true;
    }
    std::uint32_t back = m_top - sequence;
    if (back >= 64 || (m_bits >> back & 1))
        return false;
    m_bits |= std::uint64_t(1) << back;
    return true;
}

Bytes WireSession::seal(std::uint8_t type, std::uint32_t session, const Bytes& body)
{
    // The counter is raised before use, so the first packet carries 1; take() refuses 0.
    Bytes header = wireHeader(type, session, ++m_sent);
    Bytes sealed = JVCoreCrypto::seal(m_keys.toClient, m_keys.transcript, "jv/cam/link/s2c", header, body);
    header.insert(header.end(), sealed.begin(), sealed.end());
    return header;
}

std::optional<Bytes> WireSession::open(const WirePacket& packet)
{
    // Rebuilding the header gives the same 12 bytes that arrived, because parseWire() accepts only
    // this magic and version.
    Bytes header = wireHeader(packet.type, packet.session, packet.sequence);
    Bytes plain;
    if (!JVCoreCrypto::open(m_keys.toCamera, m_keys.transcript, "jv/cam/link/c2s", header, packet.body, plain))
        return std::nullopt;
    // The window is touched only after the packet opens. Otherwise a damaged packet claiming
    // sequence 1000 would make a genuine packet 5 look too old.
    if (!m_window.take(packet.sequence))
        return std::nullopt;
    return plain;
}

} // namespace camsim

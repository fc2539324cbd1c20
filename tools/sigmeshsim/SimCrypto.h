#pragma once
// SimCrypto: the Mesh Profile's security toolbox as a node needs it (AES,
// AES-CMAC, AES-CCM, the salt and key derivations s1, k1 to k4, the
// identity and network keys, P-256 ECDH), written for the simulated mesh on
// OpenSSL alone so that it shares no code with the app it talks to.
//
//   Bytes salt = sim::s1(bytesFromString("smk2"));
//   auto sealed = sim::ccmEncrypt(key, nonce, plain, 4);
//
// Thread-safety: pure functions.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

namespace sim {

Bytes aesEcb(const Bytes& key, const Bytes& block);
Bytes cmac(const Bytes& key, const Bytes& message);
// Ciphertext followed by the MIC of `micSize` bytes.
Bytes ccmEncrypt(const Bytes& key, const Bytes& nonce, const Bytes& plain, std::size_t micSize);
// nullopt when the MIC does not verify.
std::optional<Bytes> ccmDecrypt(const Bytes& key, const Bytes& nonce, const Bytes& sealed, std::size_t micSize);

Bytes s1(const Bytes& m);
Bytes k1(const Bytes& n, const Bytes& salt, const Bytes& p);

struct NetworkKeys {
    std::uint8_t nid { 0 };
    Bytes encryptionKey;
    Bytes privacyKey;
    Bytes networkId;
    Bytes identityKey;
    Bytes beaconKey;
};
NetworkKeys deriveNetworkKeys(const Bytes& netKey);
// The application key identifier (k4), 6 bits.
std::uint8_t aid(const Bytes& appKey);

Bytes randomBytes(std::size_t n);

// One ephemeral P-256 key pair; the public key as X || Y (64 bytes).
class EcdhKey {
public:
    EcdhKey();
    ~EcdhKey();
    EcdhKey(const EcdhKey&) = delete;
    EcdhKey& operator=(const EcdhKey&) = delete;
    bool valid() const { return m_key != nullptr; }
    const Bytes& publicKey() const { return m_public; }
    // The shared X coordinate; nullopt for a peer key off the curve.
    std::optional<Bytes> sharedSecret(const Bytes& peerPublicKey) const;

private:
    void* m_key { nullptr };
    Bytes m_public;
};

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes be16(std::uint16_t v) { return Bytes { std::uint8_t(v >> 8), std::uint8_t(v) }; }
inline Bytes be24(std::uint32_t v) { return Bytes { std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v) }; }
inline Bytes be32(std::uint32_t v)
{
    return Bytes { std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v) };
}

}

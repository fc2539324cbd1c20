/*
 * Wraps OpenSSL's AES-128, CMAC, CCM and P-256 calls and builds the mesh key derivations on top of
 * them. The derivations are nested CMACs: s1 turns a label into a salt, the salt keys a CMAC over
 * the input key, and that result keys a further CMAC over a short info string. The functions keep
 * no state between calls, while EcdhKey owns one key pair from construction to destruction. A
 * failed MIC or key agreement comes back as nullopt.
 */
#include "tools/sigmeshsim/SimCrypto.h"

#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <memory>

namespace sim {

Bytes aesEcb(const Bytes& key, const Bytes& block)
{
    // The buffer has a block to spare while OpenSSL writes; the result is cut to the 16 bytes of
    // one block.
    Bytes out(16 + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, out.data(), &n, block.data(), int(block.size()));
    EVP_CIPHER_CTX_free(ctx);
    out.resize(16);
    return out;
}

Bytes cmac(const Bytes& key, const Bytes& message)
{
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "CMAC", nullptr);
    EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
    // OpenSSL's CMAC is told its block cipher by the name of the CBC mode, and this one needs a
    // 16-byte key.
    char cipher[] = "AES-128-CBC";
    OSSL_PARAM params[] = { OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_CIPHER, cipher, 0), OSSL_PARAM_END };
    Bytes out(16);
    std::size_t n = 0;
    EVP_MAC_init(ctx, key.data(), key.size(), params);
    EVP_MAC_update(ctx, message.data(), message.size());
    EVP_MAC_final(ctx, out.data(), &n, out.size());
    EVP_MAC_CTX_free(ctx);
    EVP_MAC_free(mac);
    return out;
}

Bytes ccmEncrypt(const Bytes& key, const Bytes& nonce, const Bytes& plain, std::size_t micSize)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ccm(), nullptr, nullptr, nullptr);
    // CCM works the nonce and tag lengths into its first block, so both are set before the key and
    // nonce go in.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_IVLEN, int(nonce.size()), nullptr);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_TAG, int(micSize), nullptr);
    EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce.data());
    // CCM also needs the total length before the data; a call with null input and output declares
    // it.
    EVP_EncryptUpdate(ctx, nullptr, &n, nullptr, int(plain.size()));
    Bytes out(plain.size() + micSize);
    EVP_EncryptUpdate(ctx, out.data(), &n, plain.data(), int(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &n);
    // The tag exists once the data has been processed. It goes right behind the ciphertext: 10
    // plain bytes with micSize 4 give 14 bytes, the tag at offset 10.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, int(micSize), out.data() + plain.size());
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

std::optional<Bytes> ccmDecrypt(const Bytes& key, const Bytes& nonce, const Bytes& sealed, std::size_t micSize)
{
    if (sealed.size() < micSize)
        return std::nullopt;
    std::size_t length = sealed.size() - micSize;
    Bytes tag(sealed.end() - std::ptrdiff_t(micSize), sealed.end());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_128_ccm(), nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_IVLEN, int(nonce.size()), nullptr);
    // For decryption the expected tag itself is handed over here, before the data.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_TAG, int(micSize), tag.data());
    EVP_DecryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce.data());
    EVP_DecryptUpdate(ctx, nullptr, &n, nullptr, int(length));
    // The extra byte keeps out.data() non-null when sealed is nothing but a MIC; OpenSSL reads a
    // null output as a length or header call. The resize below drops it.
    Bytes out(length + 1);
    // In CCM mode this update also verifies the tag, so its return value is the verdict and no
    // final call follows.
    int ok = EVP_DecryptUpdate(ctx, out.data(), &n, sealed.data(), int(length));
    EVP_CIPHER_CTX_free(ctx);
    if (ok <= 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

Bytes s1(const Bytes& m) { return cmac(Bytes(16, 0), m); }

// The inner CMAC, keyed by salt, condenses n into the key for the outer one over p.
Bytes k1(const Bytes& n, const Bytes& salt, const Bytes& p) { return cmac(cmac(salt, n), p); }

NetworkKeys deriveNetworkKeys(const Bytes& netKey)
{
    NetworkKeys keys;
    Bytes t = cmac(s1(bytesFromString("smk2")), netKey);
    // The chain of k2 with the single byte 0x00 as its input P; the last byte counts the rounds.
    // From the second round on, the previous output is put in front, so the order of these three
    // lines matters.
    Bytes t1 = cmac(t, Bytes { 0x00, 0x01 });
    Bytes t2 = cmac(t, concat({ t1, Bytes { 0x00, 0x02 } }));
    Bytes t3 = cmac(t, concat({ t2, Bytes { 0x00, 0x03 } }));
    // The NID is the low 7 bits of the last byte: 0xE8 gives 0x68.
    keys.nid = t1[15] & 0x7F;
    keys.encryptionKey = t2;
    keys.privacyKey = t3;
    Bytes t3k = cmac(s1(bytesFromString("smk3")), netKey);
    Bytes id = cmac(t3k, concat({ bytesFromString("id64"), Bytes { 0x01 } }));
    // k3 keeps the low 64 bits, which are the last 8 of the 16 bytes.
    keys.networkId = Bytes(id.begin() + 8, id.end());
    Bytes id128 = concat({ bytesFromString("id128"), Bytes { 0x01 } });
    // The identity and beacon keys share the input key and info string; the salt alone tells them
    // apart.
    keys.identityKey = k1(netKey, s1(bytesFromString("nkik")), id128);
    keys.beaconKey = k1(netKey, s1(bytesFromString("nkbk")), id128);
    return keys;
}

std::uint8_t aid(const Bytes& appKey)
{
    Bytes t = cmac(s1(bytesFromString("smk4")), appKey);
    Bytes k = cmac(t, concat({ bytesFromString("id6"), Bytes { 0x01 } }));
    // Keeps the low 6 bits: 0xE6 gives 0x26.
    return k[15] & 0x3F;
}

Bytes randomBytes(std::size_t n)
{
    Bytes out(n);
    RAND_bytes(out.data(), int(n));
    return out;
}

EcdhKey::EcdhKey()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    // On failure m_key stays null and m_public empty, which valid() reports.
    if (!key)
        return;
    Bytes point(65);
    std::size_t n = 0;
    if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size(), &n) != 1 || n != 65) {
        EVP_PKEY_free(key);
        return;
    }
    m_key = key;
    // OpenSSL exports 0x04, X, Y in 65 bytes; the leading format byte is dropped to leave the 64
    // of X and Y.
    m_public.assign(point.begin() + 1, point.end());
}

EcdhKey::~EcdhKey()
{
    if (m_key)
        EVP_PKEY_free(static_cast<EVP_PKEY*>(m_key));
}

std::optional<Bytes> EcdhKey::sharedSecret(const Bytes& peerPublicKey) const
{
    if (!m_key || peerPublicKey.size() != 64)
        return std::nullopt;
    // Puts back the uncompressed-point marker that publicKey() leaves off.
    Bytes point { 0x04 };
    point.insert(point.end(), peerPublicKey.begin(), peerPublicKey.end());
    EVP_PKEY* peer = EVP_PKEY_new();
    EVP_PKEY_CTX* build = EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr);
    char group[] = "P-256";
    OSSL_PARAM params[] = { OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, group, 0),
        OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()), OSSL_PARAM_END };
    std::optional<Bytes> secret;
    EVP_PKEY_free(peer);
    // EVP_PKEY_fromdata allocates a new key when the pointer it is given is null.
    peer = nullptr;
    if (EVP_PKEY_fromdata_init(build) == 1 && EVP_PKEY_fromdata(build, &peer, EVP_PKEY_PUBLIC_KEY, params) == 1) {
        EVP_PKEY_CTX* check = EVP_PKEY_CTX_new(peer, nullptr);
        // The peer's point is checked before the private key is used with it; a failed check
        // leaves derive null and the result nullopt.
        bool onCurve = check && EVP_PKEY_public_check(check) == 1;
        EVP_PKEY_CTX_free(check);
        EVP_PKEY_CTX* derive = onCurve ? EVP_PKEY_CTX_new(static_cast<EVP_PKEY*>(m_key), nullptr) : nullptr;
        std::size_t n = 32;
        Bytes out(32);
        if (derive && EVP_PKEY_derive_init(derive) == 1 && EVP_PKEY_derive_set_peer(derive, peer) == 1
            && EVP_PKEY_derive(derive, out.data(), &n) == 1 && n == 32)
            secret = out;
        EVP_PKEY_CTX_free(derive);
    }
    EVP_PKEY_free(peer);
    EVP_PKEY_CTX_free(build);
    return secret;
}

}

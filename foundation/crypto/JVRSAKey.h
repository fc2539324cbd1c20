#pragma once
// JVRSAKey: one RSA key held in memory, parsed from the text forms the cloud
// and devices send (bare base64 or PEM; SubjectPublicKeyInfo or PKCS#1
// public keys; PKCS#8 or PKCS#1 private keys).
//
// Each operation imports its own key object and drops it when done, so two
// operations on different threads can never replace each other's key; no
// key is written to disk.
//
//   auto key = JVRSAKey::importPublicKey(pemText, true);
//   if (key) cipher = key->encrypt(plain, JVRSAKey::kPaddingPKCS1);
//
// Padding codes: 0 none (raw RSA), 1 PKCS #1 v1.5, 2 OAEP (SHA-1, MGF1-SHA-1).
// Data longer than one block is cut into chunks of blockSize() minus the
// padding's overhead; each chunk gives one block of ciphertext.
//
// Thread-safety: a key is immutable once made; any thread may use it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Bytes.h"

struct evp_pkey_st;

class JVRSAKey {
public:
    enum class Kind { Public, Private };

    static constexpr std::uint32_t kPaddingNone = 0;
    static constexpr std::uint32_t kPaddingPKCS1 = 1;
    static constexpr std::uint32_t kPaddingOAEP = 2;

    // Bytes each padding adds to a block: 0, 11, 42; 0 for unknown codes.
    static int paddingOverhead(std::uint32_t padding);

    // nullptr when the text holds no usable key. With `keyWithHeader` the
    // text between the PEM marker lines is used when both are present.
    static std::shared_ptr<JVRSAKey> importPublicKey(std::string_view text, bool keyWithHeader);
    static std::shared_ptr<JVRSAKey> importPrivateKey(std::string_view text, bool keyWithHeader);

    // DER unwrapping of the import. A public key not starting with a
    // SEQUENCE comes back unchanged; a SEQUENCE must be SubjectPublicKeyInfo
    // for rsaEncryption. A private key without the PKCS#8 octet string at
    // offset 22 comes back unchanged. nullopt for input too short to read.
    static std::optional<Bytes> stripPublicKeyHeader(const Bytes& der);
    static std::optional<Bytes> stripPrivateKeyHeader(const Bytes& der);

    // A fresh key pair (public, private); both null when libcrypto refuses
    // the size (below 512 or above 16384 bits).
    static std::pair<std::shared_ptr<JVRSAKey>, std::shared_ptr<JVRSAKey>> generateKeyPair(std::int64_t bits);

    ~JVRSAKey();
    JVRSAKey(const JVRSAKey&) = delete;
    JVRSAKey& operator=(const JVRSAKey&) = delete;

    Kind kind() const { return m_kind; }
    // The modulus length in bytes.
    std::size_t blockSize() const;

    // Block-wise encryption with the public half; nullopt for empty data, an
    // unknown padding, a chunk the key rejects, or a key too small for the
    // padding.
    // Hears the library's error code of a block that failed.
    using BlockFailure = std::function<void(unsigned long status)>;
    std::optional<Bytes> encrypt(const Bytes& data, std::uint32_t padding, const BlockFailure& failed = {}) const;
    // Block-wise decryption (private keys only). Each block's plaintext is
    // kept whole. Raw RSA carries no length, so there each block loses the
    // leading zero bytes that filled a short chunk up to the block size.
    std::optional<Bytes> decrypt(const Bytes& data, std::uint32_t padding, const BlockFailure& failed = {}) const;
    // One call from key text to result, as both RSA façades do it: nullopt
    // for empty data, empty key text or a key that does not parse.
    static std::optional<Bytes> encryptWithKeyText(const Bytes& data, std::string_view publicKey, bool keyWithHeader,
        std::uint32_t padding, const BlockFailure& failed = {});
    static std::optional<Bytes> decryptWithKeyText(const Bytes& data, std::string_view privateKey, bool keyWithHeader,
        std::uint32_t padding, const BlockFailure& failed = {});

    // PKCS #1 v1.5 signatures over the digest of `data` (private key signs).
    std::optional<Bytes> sign(const Bytes& data, MessageDigest::Algorithm digest) const;
    bool verify(const Bytes& data, const Bytes& signature, MessageDigest::Algorithm digest) const;

    // PEM text: SubjectPublicKeyInfo for public keys, unencrypted PKCS#8
    // for private keys (the holder decides where that may be stored).
    std::string pem() const;
    // The public half as PEM, for either kind.
    std::string publicKeyPEM() const;

private:
    struct Deleter {
        void operator()(evp_pkey_st* key) const;
    };
    using Handle = std::unique_ptr<evp_pkey_st, Deleter>;

    JVRSAKey(Kind kind, Handle key);
    static std::shared_ptr<JVRSAKey> make(Kind kind, Handle key);

    Kind m_kind { Kind::Public };
    Handle m_key;
};

/*
 * Keeps one cipher context and one MAC context alive and restarts them for each message. The
 * constructor either readies them or leaves null pointers, and later calls test the pointer they
 * need and answer false. Encrypting and decrypting share one path through run. Sealing and tagging
 * are not linked here: decrypt looks at no tag, so the caller computes it with mac and does the
 * comparison.
 */
#include "foundation/crypto/EncryptThenMACContext.h"

#include <climits>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

// Fetched once for the process; fetched algorithms are shared and
// thread-safe.
const EVP_CIPHER* aes256CBC()
{
    static EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    return cipher;
}

EVP_MAC* hmac()
{
    static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    return mac;
}

} // namespace

EncryptThenMACContext::EncryptThenMACContext(std::span<const std::uint8_t> encKey, std::span<const std::uint8_t> macKey)
{
    if (encKey.size() != m_encKey.size() || !aes256CBC() || !hmac())
        return;
    std::copy(encKey.begin(), encKey.end(), m_encKey.begin());
    m_cipher = EVP_CIPHER_CTX_new();
    m_mac = EVP_MAC_CTX_new(hmac());
    // A length of 0 makes libcrypto measure the digest name itself.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>("SHA2-256"), 0),
        OSSL_PARAM_construct_end(),
    };
    // An empty key is a valid HMAC key; libcrypto wants a non-null pointer.
    static const std::uint8_t noKey = 0;
    // Key and digest are set once here; mac later restarts with a null key and reuses both. On
    // failure the pointer goes back to null so that isValid reports it.
    if (m_mac && EVP_MAC_init(m_mac, macKey.empty() ? &noKey : macKey.data(), macKey.size(), params) != 1) {
        EVP_MAC_CTX_free(m_mac);
        m_mac = nullptr;
    }
}

EncryptThenMACContext::~EncryptThenMACContext()
{
    OPENSSL_cleanse(m_encKey.data(), m_encKey.size());
    EVP_CIPHER_CTX_free(m_cipher);
    EVP_MAC_CTX_free(m_mac);
}

bool EncryptThenMACContext::mac(std::initializer_list<std::span<const std::uint8_t>> parts,
    std::array<std::uint8_t, kTagLength>& tag)
{
    // Initialising without a key starts a new message under the same key.
    if (!m_mac || EVP_MAC_init(m_mac, nullptr, 0, nullptr) != 1)
        return false;
    // Parts are joined without separators: "ab","c" and "a","bc" give the same tag. A caller who
    // needs the boundaries covered must pass the lengths as a part too.
    for (auto part : parts)
        if (!part.empty() && EVP_MAC_update(m_mac, part.data(), part.size()) != 1)
            return false;
    std::size_t written = 0;
    return EVP_MAC_final(m_mac, tag.data(), &written, tag.size()) == 1 && written == tag.size();
}

bool EncryptThenMACContext::run(int encrypt, std::span<const std::uint8_t, kBlockSize> iv,
    std::span<const std::uint8_t> in, Bytes& out)
{
    if (!m_cipher || in.size() > std::size_t(INT_MAX) - kBlockSize)
        return false;
    // Each message sets its own IV and direction, which also drops any state left by a message
    // that failed midway.
    if (EVP_CipherInit_ex2(m_cipher, aes256CBC(), m_encKey.data(), iv.data(), encrypt, nullptr) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(m_cipher, 1);
    // The resize may move the buffer, so the input must not be a view into `out`.
    out.resize(in.size() + kBlockSize);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(m_cipher, out.data(), &written, in.data(), int(in.size())) != 1
        || EVP_CipherFinal_ex(m_cipher, out.data() + written, &finalWritten) != 1) {
        // Update may already have written decrypted blocks before Final rejects the padding, so
        // they are dropped from the result.
        out.clear();
        return false;
    }
    out.resize(std::size_t(written) + std::size_t(finalWritten));
    return true;
}

bool EncryptThenMACContext::decrypt(std::span<const std::uint8_t, kBlockSize> iv, std::span<const std::uint8_t> cipher,
    Bytes& out)
{
    return run(0, iv, cipher, out);
}

bool EncryptThenMACContext::encrypt(std::span<const std::uint8_t, kBlockSize> iv, std::span<const std::uint8_t> plain,
    Bytes& out)
{
    return run(1, iv, plain, out);
}

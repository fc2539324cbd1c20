/*
 * Computes message digests and HMACs for one set of algorithms. Digests go to the MD2 class for
 * MD2 and otherwise to a libcrypto method held in a table, which is filled once on the first such
 * call. HMACs bypass the table: each call fetches the MAC and names its digest as text. Both paths
 * take MD4 from the private library context and answer empty bytes when libcrypto fails.
 */
#include "foundation/crypto/MessageDigest.h"

#include <array>
#include <memory>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include "foundation/crypto/MD2.h"

namespace {

struct MDDeleter {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};
struct MacDeleter {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextDeleter {
    void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};

// MD4 lives in the legacy provider; a context of its own keeps the legacy
// algorithms away from every other fetch in the process.
OSSL_LIB_CTX* legacyContext()
{
    static OSSL_LIB_CTX* const context = [] {
        OSSL_LIB_CTX* ctx = OSSL_LIB_CTX_new();
        if (ctx) {
            OSSL_PROVIDER_load(ctx, "legacy");
            // Loading a provider by hand turns off libcrypto's automatic default provider in that
            // context, so it is loaded as well. HMAC comes from it, and an MD4 HMAC could not be
            // fetched without it.
            OSSL_PROVIDER_load(ctx, "default");
        }
        return ctx;
    }();
    return context;
}

// A null name marks an algorithm libcrypto is not asked for: fetched() leaves its slot empty and
// hmac() answers empty.
const char* evpName(MessageDigest::Algorithm algorithm)
{
    using A = MessageDigest::Algorithm;
    switch (algorithm) {
    case A::MD2: return nullptr;
    case A::MD4: return "MD4";
    case A::MD5: return "MD5";
    case A::SHA1: return "SHA1";
    case A::SHA224: return "SHA2-224";
    case A::SHA256: return "SHA2-256";
    case A::SHA384: return "SHA2-384";
    case A::SHA512: return "SHA2-512";
    }
    return nullptr;
}

const EVP_MD* fetched(MessageDigest::Algorithm algorithm)
{
    using A = MessageDigest::Algorithm;
    static const auto fetch = [](A a) {
        OSSL_LIB_CTX* ctx = a == A::MD4 ? legacyContext() : nullptr;
        const char* name = evpName(a);
        return std::unique_ptr<EVP_MD, MDDeleter>(name ? EVP_MD_fetch(ctx, name, nullptr) : nullptr);
    };
    // Slots must follow the order of the enumerators, because the lookup indexes by enumerator
    // value: SHA256 is 5 and finds the sixth entry. All slots are filled together, so even a first
    // SHA256 digest sets up the legacy context. The table keeps ownership; callers must not free
    // the pointer.
    static const std::array<std::unique_ptr<EVP_MD, MDDeleter>, 8> table = {
        fetch(A::MD2), fetch(A::MD4), fetch(A::MD5), fetch(A::SHA1),
        fetch(A::SHA224), fetch(A::SHA256), fetch(A::SHA384), fetch(A::SHA512),
    };
    return table[std::size_t(algorithm)].get();
}

} // namespace

std::size_t MessageDigest::length(Algorithm algorithm)
{
    switch (algorithm) {
    case Algorithm::MD2:
    case Algorithm::MD4:
    case Algorithm::MD5: return 16;
    case Algorithm::SHA1: return 20;
    case Algorithm::SHA224: return 28;
    case Algorithm::SHA256: return 32;
    case Algorithm::SHA384: return 48;
    case Algorithm::SHA512: return 64;
    }
    return 0;
}

Bytes MessageDigest::digest(Algorithm algorithm, const std::uint8_t* data, std::size_t length)
{
    if (algorithm == Algorithm::MD2) {
        MD2 md;
        md.update(data, length);
        return md.finish();
    }
    const EVP_MD* md = fetched(algorithm);
    // Sized for the longest digest, 64 bytes, then cut to what was written: SHA1 leaves 20.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int written = 0;
    if (!md || EVP_Digest(data, length, out.data(), &written, md, nullptr) != 1)
        return {};
    out.resize(written);
    return out;
}

Bytes MessageDigest::digest(Algorithm algorithm, const Bytes& data)
{
    return digest(algorithm, data.data(), data.size());
}

Bytes MessageDigest::hmac(Algorithm algorithm, const Bytes& key, const Bytes& data)
{
    const char* name = evpName(algorithm);
    if (!name)
        return {};
    // The HMAC code looks its digest up by name in the context it was fetched from, so MD4 needs
    // the private one.
    OSSL_LIB_CTX* ctx = algorithm == Algorithm::MD4 ? legacyContext() : nullptr;
    std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(ctx, "HMAC", nullptr));
    std::unique_ptr<EVP_MAC_CTX, MacContextDeleter> macCtx(mac ? EVP_MAC_CTX_new(mac.get()) : nullptr);
    if (!macCtx)
        return {};
    // Length 0 makes libcrypto measure the name itself; the end marker closes the array.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(name), 0),
        OSSL_PARAM_construct_end(),
    };
    // An empty key is a valid HMAC key; libcrypto wants a non-null pointer.
    static const std::uint8_t noKey = 0;
    Bytes out(EVP_MAX_MD_SIZE);
    std::size_t written = 0;
    if (EVP_MAC_init(macCtx.get(), key.empty() ? &noKey : key.data(), key.size(), params) != 1
        || EVP_MAC_update(macCtx.get(), data.data(), data.size()) != 1
        || EVP_MAC_final(macCtx.get(), out.data(), &written, out.size()) != 1)
        return {};
    out.resize(written);
    return out;
}

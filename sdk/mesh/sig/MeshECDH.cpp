/*
 * Builds P-256 keys as libcrypto EVP_PKEY objects and runs ECDH on them. Keys given as raw bytes,
 * a known pair or a peer's public key, pass through one helper that rebuilds the point, imports it
 * and checks it before use, while a fresh pair comes straight from the key generator. Public keys
 * travel as 64 bytes without the leading format byte, so that byte is added on import and cut off
 * on export. The OpenSSL objects are held by owning pointers, so an early return frees them.
 */
#include "sdk/mesh/sig/MeshECDH.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

namespace {

NSError ecdhError(long code, const char* message)
{
    return NSError(MeshECDH::kErrorDomain, code, message);
}

struct PKeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PKeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct ParamBldFree {
    void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};
// The clearing variant wipes the number before freeing it, because it holds the private scalar.
struct BNFree {
    void operator()(BIGNUM* bn) const { BN_clear_free(bn); }
};

using PKey = std::unique_ptr<EVP_PKEY, PKeyFree>;

// A P-256 key from its uncompressed point and, when given, its private
// scalar; nullptr when the point is not on the curve.
PKey ecdhKeyFromData(const Bytes& publicKey, const Bytes* privateKey)
{
    if (publicKey.size() != 64)
        return nullptr;
    // 0x04 marks an uncompressed point: 1 + 32 bytes of X + 32 bytes of Y = 65 bytes, the form
    // OpenSSL expects.
    Bytes point { 0x04 };
    point.insert(point.end(), publicKey.begin(), publicKey.end());
    std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> bld(OSSL_PARAM_BLD_new());
    if (!bld)
        return nullptr;
    // Declared outside the branch below because the builder keeps only a pointer to the number; it
    // must live until OSSL_PARAM_BLD_to_param has copied it.
    std::unique_ptr<BIGNUM, BNFree> priv;
    char group[] = "prime256v1";
    if (!OSSL_PARAM_BLD_push_utf8_string(bld.get(), OSSL_PKEY_PARAM_GROUP_NAME, group, 0)
        || !OSSL_PARAM_BLD_push_octet_string(bld.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()))
        return nullptr;
    if (privateKey) {
        priv.reset(BN_bin2bn(privateKey->data(), int(privateKey->size()), nullptr));
        if (!priv || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_PRIV_KEY, priv.get()))
            return nullptr;
    }
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(bld.get()));
    std::unique_ptr<EVP_PKEY_CTX, PKeyCtxFree> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* raw = nullptr;
    // The selection must match what was pushed: a key pair needs the private scalar, a peer key
    // has only the point.
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1
        || EVP_PKEY_fromdata(ctx.get(), &raw, privateKey ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
        return nullptr;
    PKey key(raw);
    // Importing alone is not relied on to prove the point valid, so the key is handed out only
    // after this explicit check.
    std::unique_ptr<EVP_PKEY_CTX, PKeyCtxFree> check(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    if (!check || EVP_PKEY_public_check(check.get()) != 1)
        return nullptr;
    // A private key must belong to the public key it came with.
    if (privateKey && EVP_PKEY_pairwise_check(check.get()) != 1)
        return nullptr;
    return key;
}

} // namespace

void MeshECDH::KeyFree::operator()(void* key) const
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key));
}

MeshECDH::MeshECDH(std::unique_ptr<void, KeyFree> key, Bytes publicKey)
    : m_key(std::move(key))
    , m_publicKey(std::move(publicKey))
{
}

Result<std::shared_ptr<MeshECDH>> MeshECDH::generate()
{
    char group[] = "P-256";
    EVP_PKEY* raw = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", group);
    if (!raw)
        return std::unexpected(ecdhError(1, "The P-256 key pair could not be generated"));
    // Ownership is taken at once, so the failure return below still frees the generated key.
    std::unique_ptr<void, KeyFree> key(raw);
    Bytes point(65);
    std::size_t length = 0;
    // The length and first byte are verified because the next step drops byte 0 and treats the
    // other 64 as X then Y.
    if (EVP_PKEY_get_octet_string_param(raw, OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, point.data(), point.size(), &length) != 1
        || length != 65 || point[0] != 0x04)
        return std::unexpected(ecdhError(2, "Keypair copy external representation failed"));
    return std::make_shared<MeshECDH>(std::move(key), Bytes(point.begin() + 1, point.end()));
}

Result<std::shared_ptr<MeshECDH>> MeshECDH::fromKeyPair(const Bytes& privateKey, const Bytes& publicKey)
{
    if (privateKey.size() != 32)
        return std::unexpected(ecdhError(3, "A P-256 private key is 32 bytes"));
    // The helper refuses a public key that is not 64 bytes, so only the private length is checked
    // here.
    PKey key = ecdhKeyFromData(publicKey, &privateKey);
    if (!key)
        return std::unexpected(ecdhError(3, "Not a P-256 key pair"));
    // The key moves to a pointer with another deleter type; release() gives up the first ownership
    // so that it is freed once.
    return std::make_shared<MeshECDH>(std::unique_ptr<void, KeyFree>(key.release()), publicKey);
}

bool MeshECDH::isValidPublicKey(const Bytes& publicKey)
{
    return ecdhKeyFromData(publicKey, nullptr) != nullptr;
}

Result<Bytes> MeshECDH::sharedSecret(const Bytes& peerPublicKey) const
{
    // The peer's point is validated before the private key is used with it.
    PKey peer = ecdhKeyFromData(peerPublicKey, nullptr);
    if (!peer)
        return std::unexpected(ecdhError(4, "The peer's public key is not a point of P-256"));
    std::unique_ptr<EVP_PKEY_CTX, PKeyCtxFree> ctx(
        EVP_PKEY_CTX_new_from_pkey(nullptr, static_cast<EVP_PKEY*>(m_key.get()), nullptr));
    Bytes secret(32);
    // Goes in as the buffer's capacity and comes back as the bytes written; the secret is the
    // shared point's X coordinate, 32 bytes for P-256.
    std::size_t length = secret.size();
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 || EVP_PKEY_derive_set_peer(ctx.get(), peer.get()) != 1
        || EVP_PKEY_derive(ctx.get(), secret.data(), &length) != 1 || length != 32)
        return std::unexpected(ecdhError(5, "The ECDH key exchange failed"));
    return secret;
}

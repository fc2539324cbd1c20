/*
 * Builds and checks the handshake's message bodies and derives the keys that follow from them.
 * Each side hashes the Hello and the camera's key and nonce into a transcript, mixes it with the
 * X25519 secret and the credential in derive(), and then exchanges proofs over that transcript.
 * The parse functions check sizes before they cut fields out, so malformed input comes back as a
 * kBadData error. Refusals take a separate path that needs the credential but no shared secret.
 */
#include "sdk/camera/framework/link/JVLinkHandshake.h"

#include <openssl/evp.h>

#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/camera/framework/link/JVLinkBytes.h"
#include "sdk/camera/framework/link/JVLinkPacket.h"

namespace {

std::unexpected<NSError> badBody(const std::string& what)
{
    return makeError(JVLinkCode::kDomain, JVLinkCode::kBadData, what);
}

std::optional<Bytes> publicOf(EVP_PKEY* key)
{
    Bytes out(32);
    std::size_t length = out.size();
    // OpenSSL takes the buffer size in length and writes the real size back, so both the result
    // and the size are checked.
    if (EVP_PKEY_get_raw_public_key(key, out.data(), &length) != 1 || length != 32)
        return std::nullopt;
    return out;
}

} // namespace

JVLinkKeyPair JVLinkKeyPair::generate()
{
    Bytes secret = JVCoreCrypto::randomBytes(32);
    auto pair = fromPrivateKey(secret);
    // A failure yields a pair with empty keys, which agree() then turns down by its size check.
    return pair ? *pair : JVLinkKeyPair {};
}

std::optional<JVLinkKeyPair> JVLinkKeyPair::fromPrivateKey(const Bytes& privateKey)
{
    if (privateKey.size() != 32)
        return std::nullopt;
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, privateKey.data(), privateKey.size());
    if (!key)
        return std::nullopt;
    auto pub = publicOf(key);
    EVP_PKEY_free(key);
    if (!pub)
        return std::nullopt;
    return JVLinkKeyPair { privateKey, *pub };
}

std::optional<Bytes> JVLinkKeyPair::agree(const Bytes& peerPublicKey) const
{
    if (peerPublicKey.size() != 32 || privateKey.size() != 32)
        return std::nullopt;
    EVP_PKEY* mine = EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, privateKey.data(), privateKey.size());
    EVP_PKEY* peer = EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peerPublicKey.data(), peerPublicKey.size());
    std::optional<Bytes> result;
    EVP_PKEY_CTX* ctx = mine && peer ? EVP_PKEY_CTX_new(mine, nullptr) : nullptr;
    // OpenSSL needs this order: init, then the peer key, then derive. A failure at any step leaves
    // result empty.
    if (ctx && EVP_PKEY_derive_init(ctx) == 1 && EVP_PKEY_derive_set_peer(ctx, peer) == 1) {
        Bytes secret(32);
        std::size_t length = secret.size();
        // OpenSSL refuses an all-zero secret (a low-order peer key).
        if (EVP_PKEY_derive(ctx, secret.data(), &length) == 1 && length == 32)
            result = std::move(secret);
    }
    // Control reaches these calls whether or not the derivation worked. OpenSSL's free functions
    // accept null, so a key that failed to load needs no branch of its own.
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(peer);
    EVP_PKEY_free(mine);
    return result;
}

Bytes JVLinkHello::encode() const
{
    // The id is the one field of variable length, so it alone carries a length byte; it has to be
    // 1 to 255 bytes long for parse() to read it back.
    Bytes out { std::uint8_t(cameraId.size()) };
    out.insert(out.end(), cameraId.begin(), cameraId.end());
    out.insert(out.end(), publicKey.begin(), publicKey.end());
    out.insert(out.end(), nonce.begin(), nonce.end());
    return out;
}

Result<JVLinkHello> JVLinkHello::parse(std::span<const std::uint8_t> body)
{
    if (body.empty())
        return badBody("hello without a camera id");
    std::size_t idLength = body[0];
    if (idLength == 0)
        return badBody("hello with an empty camera id");
    // The size must match exactly, so trailing bytes are refused as well. An id of 5 bytes needs 1
    // + 5 + 32 + 16 = 54; its key then starts at offset 6 and its nonce at 38.
    if (body.size() != 1 + idLength + 32 + 16)
        return badBody("hello of " + std::to_string(body.size()) + " bytes for a camera id of "
            + std::to_string(idLength));
    JVLinkHello hello;
    hello.cameraId.assign(body.begin() + 1, body.begin() + 1 + std::ptrdiff_t(idLength));
    auto key = body.begin() + 1 + std::ptrdiff_t(idLength);
    hello.publicKey.assign(key, key + 32);
    hello.nonce.assign(key + 32, key + 48);
    return hello;
}

Bytes JVLinkChallenge::encode() const
{
    Bytes out = publicKey;
    out.insert(out.end(), nonce.begin(), nonce.end());
    out.insert(out.end(), proof.begin(), proof.end());
    return out;
}

Result<JVLinkChallenge> JVLinkChallenge::parse(std::span<const std::uint8_t> body)
{
    // All three fields have fixed sizes, so the body carries no lengths and is cut at offsets 32
    // and 48.
    if (body.size() != 32 + 16 + 32)
        return badBody("challenge of " + std::to_string(body.size()) + " bytes, not 80");
    JVLinkChallenge challenge;
    challenge.publicKey.assign(body.begin(), body.begin() + 32);
    challenge.nonce.assign(body.begin() + 32, body.begin() + 48);
    challenge.proof.assign(body.begin() + 48, body.end());
    return challenge;
}

Bytes JVLinkRefusal::encode() const
{
    Bytes out;
    jvlink::putU32(out, std::uint32_t(code));
    out.insert(out.end(), tag.begin(), tag.end());
    out.insert(out.end(), reason.begin(), reason.end());
    return out;
}

Result<JVLinkRefusal> JVLinkRefusal::parse(std::span<const std::uint8_t> body)
{
    // The reason is whatever follows the first 36 bytes and may be empty.
    if (body.size() < 4 + JVLinkHandshake::kKeySize)
        return badBody("refusal of " + std::to_string(body.size()) + " bytes has no code and tag");
    JVLinkRefusal refusal;
    // The code travels as two's complement: -5 is sent as FFFFFFFB and the cast brings it back.
    // Zero, the default of the struct, is refused along with positive codes.
    refusal.code = std::int32_t(jvlink::getU32(body.data()));
    if (refusal.code >= 0)
        return badBody("refusal with code " + std::to_string(refusal.code) + ", not below 0");
    refusal.tag.assign(body.begin() + 4, body.begin() + 4 + JVLinkHandshake::kKeySize);
    refusal.reason.assign(body.begin() + 4 + JVLinkHandshake::kKeySize, body.end());
    return refusal;
}

Bytes JVLinkHandshake::transcript(std::uint32_t session, const JVLinkHello& hello, const Bytes& cameraPublicKey,
    const Bytes& cameraNonce)
{
    // Both sides must hash exactly these bytes in this order, or their keys differ and neither
    // proof checks. The length byte fixes where the id ends, so bytes cannot shift between the id
    // and the key after it; the other fields rely on their fixed sizes. The session number ties
    // the keys to one session.
    Bytes input = bytesFromString("jv-cam-link-1");
    input.push_back(std::uint8_t(hello.cameraId.size()));
    input.insert(input.end(), hello.cameraId.begin(), hello.cameraId.end());
    input.insert(input.end(), hello.publicKey.begin(), hello.publicKey.end());
    input.insert(input.end(), hello.nonce.begin(), hello.nonce.end());
    input.insert(input.end(), cameraPublicKey.begin(), cameraPublicKey.end());
    input.insert(input.end(), cameraNonce.begin(), cameraNonce.end());
    jvlink::putU32(input, session);
    return JVCoreCrypto::sha256(input);
}

JVLinkSessionKeys JVLinkHandshake::derive(const Bytes& sharedSecret, std::string_view credential,
    const Bytes& transcript)
{
    Bytes ikm = sharedSecret;
    ikm.insert(ikm.end(), credential.begin(), credential.end());
    // One expansion gives three independent 32-byte keys, cut at 32 and 64. Separate keys per
    // direction let both sides number their packets from 1 without sharing a key, and a packet
    // sent back to its sender does not open.
    Bytes okm = JVCoreCrypto::hkdf(ikm, transcript, bytesFromString("jv/cam/link/keys"), 96);
    JVLinkSessionKeys keys;
    keys.proofKey.assign(okm.begin(), okm.begin() + 32);
    keys.clientToCamera.assign(okm.begin() + 32, okm.begin() + 64);
    keys.cameraToClient.assign(okm.begin() + 64, okm.end());
    return keys;
}

Bytes JVLinkHandshake::proof(const JVLinkSessionKeys& keys, Role role, const Bytes& transcript)
{
    // The role word makes the two proofs differ, so a client cannot answer a challenge by
    // returning the camera's own proof.
    Bytes message = bytesFromString(role == Role::Camera ? "camera" : "client");
    message.insert(message.end(), transcript.begin(), transcript.end());
    return JVCoreCrypto::hmacSHA256(keys.proofKey, message);
}

bool JVLinkHandshake::checkProof(const JVLinkSessionKeys& keys, Role role, const Bytes& transcript,
    const Bytes& proofBytes)
{
    // The expected proof is computed afresh and compared in constant time, so timing does not tell
    // how many leading bytes matched.
    return JVCoreCrypto::constantTimeEquals(proof(keys, role, transcript), proofBytes);
}

Bytes JVLinkHandshake::refusalTag(std::string_view credential, const Bytes& clientNonce, std::uint32_t session,
    std::int32_t code)
{
    // The key comes from the credential and the Hello's nonce alone, so a camera can refuse before
    // any key agreement. The message is 6 + 4 + 4 = 14 bytes: the word, the session and the code.
    Bytes key = JVCoreCrypto::hkdf(Bytes(credential.begin(), credential.end()), clientNonce,
        bytesFromString("jv/cam/link/refuse"), kKeySize);
    Bytes message = bytesFromString("refuse");
    jvlink::putU32(message, session);
    jvlink::putU32(message, std::uint32_t(code));
    return JVCoreCrypto::hmacSHA256(key, message);
}

bool JVLinkHandshake::checkRefusal(std::string_view credential, const Bytes& clientNonce, std::uint32_t session,
    const JVLinkRefusal& refusal)
{
    // The tag is recomputed from the code that arrived, so a code changed on the way no longer
    // matches.
    return JVCoreCrypto::constantTimeEquals(refusalTag(credential, clientNonce, session, refusal.code), refusal.tag);
}

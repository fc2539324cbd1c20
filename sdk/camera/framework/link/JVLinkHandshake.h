#pragma once
// JVLinkHandshake: the camera link's key agreement. Both sides make a
// fresh X25519 key pair per session; the keys come from the shared secret
// and the camera credential together, so a side that does not know the
// credential cannot produce a proof or open a packet, and the credential
// itself never travels.
//
//   client -> camera  Hello     {camera id, client public key, client nonce}
//   camera -> client  Challenge {camera public key, camera nonce, camera proof}
//   client -> camera  Proof     {client proof}
//   camera -> client  Accept (sealed) or Refuse {code, tag, reason}
//
// A Refuse is clear, so the camera proves it: its tag is keyed from the
// credential and the Hello's nonce, so a host that only sees the packets
// cannot make one, and one made for another Hello does not check.
//
//   auto mine = JVLinkKeyPair::generate();
//   auto keys = JVLinkHandshake::derive(*mine.agree(peerPublic), credential, transcript);
//   bool ok = JVLinkHandshake::checkProof(keys, JVLinkHandshake::Role::Camera, transcript, proof);

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

struct JVLinkKeyPair {
    Bytes privateKey; // 32 bytes
    Bytes publicKey;  // 32 bytes

    static JVLinkKeyPair generate();
    // The pair of a known private key (test vectors).
    static std::optional<JVLinkKeyPair> fromPrivateKey(const Bytes& privateKey);
    // The X25519 shared secret with the peer's public key; nothing for a
    // key of the wrong size or a low-order point (all-zero secret).
    std::optional<Bytes> agree(const Bytes& peerPublicKey) const;
};

struct JVLinkHello {
    std::string cameraId;
    Bytes publicKey;
    Bytes nonce;
    Bytes encode() const;
    static Result<JVLinkHello> parse(std::span<const std::uint8_t> body);
};

struct JVLinkChallenge {
    Bytes publicKey;
    Bytes nonce;
    Bytes proof;
    Bytes encode() const;
    static Result<JVLinkChallenge> parse(std::span<const std::uint8_t> body);
};

struct JVLinkRefusal {
    std::int32_t code { 0 };
    Bytes tag; // 32 bytes: JVLinkHandshake::refusalTag
    std::string reason;
    Bytes encode() const;
    static Result<JVLinkRefusal> parse(std::span<const std::uint8_t> body);
};

struct JVLinkSessionKeys {
    Bytes proofKey;
    Bytes clientToCamera;
    Bytes cameraToClient;
};

class JVLinkHandshake {
public:
    enum class Role { Client, Camera };
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kNonceSize = 16;

    // SHA256("jv-cam-link-1" || u8 len || camera id || client public ||
    // client nonce || camera public || camera nonce || u32be session).
    static Bytes transcript(std::uint32_t session, const JVLinkHello& hello, const Bytes& cameraPublicKey,
        const Bytes& cameraNonce);
    // HKDF(shared || credential, transcript, "jv/cam/link/keys", 96).
    static JVLinkSessionKeys derive(const Bytes& sharedSecret, std::string_view credential, const Bytes& transcript);
    // HMAC(proof key, "camera" or "client" || transcript).
    static Bytes proof(const JVLinkSessionKeys& keys, Role role, const Bytes& transcript);
    static bool checkProof(const JVLinkSessionKeys& keys, Role role, const Bytes& transcript, const Bytes& proof);
    // HMAC(HKDF(credential, client nonce, "jv/cam/link/refuse", 32),
    // "refuse" || u32be session || i32be code).
    static Bytes refusalTag(std::string_view credential, const Bytes& clientNonce, std::uint32_t session, std::int32_t code);
    static bool checkRefusal(std::string_view credential, const Bytes& clientNonce, std::uint32_t session,
        const JVLinkRefusal& refusal);
};

#pragma once
// The camera's side of the camera link (docs/protocols.md 63), written from
// the page: packet header, handshake bodies, sealing and the replay window.
// It shares no code with the app's side, so a fault on one side cannot hide
// in code both use.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/foundation/Bytes.h"

namespace camsim {

enum PacketType : std::uint8_t {
    kHello = 0x01, kChallenge = 0x02, kProof = 0x03, kAccept = 0x04, kRefuse = 0x05,
    kControl = 0x10, kVideo = 0x20, kAudio = 0x21, kTalk = 0x22, kKeepAlive = 0x30, kBye = 0x31,
    kLookup = 0x40, kLookupAnswer = 0x41,
};

// A control message's kind: its third byte.
enum ControlKind : std::uint8_t { kRequest = 0, kAnswer = 1, kEvent = 2, kWorking = 3 };

struct WirePacket {
    std::uint8_t type { 0 };
    std::uint32_t session { 0 };
    std::uint32_t sequence { 0 };
    Bytes body;
};

Bytes wireHeader(std::uint8_t type, std::uint32_t session, std::uint32_t sequence);
// Nothing for a packet that is too short or long, not "JL" version 1.
std::optional<WirePacket> parseWire(std::span<const std::uint8_t> bytes);

void putU16(Bytes& out, std::uint16_t v);
void putU32(Bytes& out, std::uint32_t v);
void putU64(Bytes& out, std::uint64_t v);
std::uint16_t readU16(const std::uint8_t* p);
std::uint32_t readU32(const std::uint8_t* p);
std::uint64_t readU64(const std::uint8_t* p);

// The camera's half of one session's keys.
struct WireKeys {
    Bytes transcript;
    Bytes proofKey;
    Bytes toCamera;
    Bytes toClient;
};

// X25519 of a fresh key pair: {private, public}.
std::pair<Bytes, Bytes> newKeyPair();
std::optional<Bytes> sharedSecret(const Bytes& privateKey, const Bytes& peerPublic);
WireKeys sessionKeys(std::uint32_t session, const std::string& cameraId, const Bytes& clientPublic,
    const Bytes& clientNonce, const Bytes& cameraPublic, const Bytes& cameraNonce, const Bytes& secret,
    const std::string& credential);
Bytes proofOf(const WireKeys& keys, const char* role);
// A Refuse's tag: HMAC(HKDF(credential, the Hello's client nonce,
// "jv/cam/link/refuse", 32), "refuse" || u32be session || i32be code).
Bytes refusalTag(const std::string& credential, const Bytes& clientNonce, std::uint32_t session, std::int32_t code);

class WireReplayWindow {
public:
    bool take(std::uint32_t sequence); // true when fresh, then remembered
private:
    std::uint32_t m_top { 0 };
    std::uint64_t m_bits { 0 };
};

// Seals the camera's packets and opens the client's.
class WireSession {
public:
    explicit WireSession(WireKeys keys) : m_keys(std::move(keys)) { }
    Bytes seal(std::uint8_t type, std::uint32_t session, const Bytes& body);
    std::optional<Bytes> open(const WirePacket& packet);
    const WireKeys& keys() const { return m_keys; }

private:
    WireKeys m_keys;
    std::uint32_t m_sent { 0 };
    WireReplayWindow m_window;
};

} // namespace camsim

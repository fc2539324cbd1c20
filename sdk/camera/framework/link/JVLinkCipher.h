#pragma once
// JVLinkCipher: one direction of a session's packets. Each sealed body is
// JV-SEAL-1 with the direction's key, the handshake transcript as salt,
// the direction's label and the packet header as additional data; the
// sealing keys are derived once per session, not per packet. The opener
// keeps a replay window of 64 sequence numbers: a packet older than the
// window or seen before is refused, after its tag checked.
//
//   JVLinkCipher out(keys.clientToCamera, transcript, JVLinkCipher::kClientToCamera);
//   Bytes wire = out.seal(packet);          // packet.sequence set by seal
//   std::optional<JVLinkPacket> in = back.open(wirePacket);
//
// Thread-safety: none; one cipher belongs to one thread at a time.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "sdk/camera/framework/link/JVLinkPacket.h"

class EncryptThenMACContext;

class JVLinkReplayWindow {
public:
    static constexpr std::uint32_t kSize = 64;
    // True when `sequence` is new and within the window.
    bool isFresh(std::uint32_t sequence) const;
    void accept(std::uint32_t sequence);

private:
    std::uint32_t m_highest { 0 };
    std::uint64_t m_seen { 0 }; // bit i: m_highest - i seen
};

class JVLinkCipher {
public:
    static constexpr std::string_view kClientToCamera = "jv/cam/link/c2s";
    static constexpr std::string_view kCameraToClient = "jv/cam/link/s2c";

    JVLinkCipher(const Bytes& directionKey, const Bytes& transcript, std::string_view label);
    ~JVLinkCipher();
    JVLinkCipher(const JVLinkCipher&) = delete;
    JVLinkCipher& operator=(const JVLinkCipher&) = delete;

    // Gives the packet the next sequence number (from 1), seals its body and
    // returns the wire bytes.
    Bytes seal(JVLinkPacket packet);
    // Seals with a given IV (test vectors only).
    Bytes sealWithIV(JVLinkPacket packet, const Bytes& iv);
    // The packet with its body opened; nothing when the tag or padding fails
    // or the sequence was seen or fell out of the window.
    std::optional<JVLinkPacket> open(const JVLinkPacket& sealed);

private:
    std::unique_ptr<EncryptThenMACContext> m_keys;
    std::uint32_t m_nextSequence { 1 };
    struct evp_cipher_ctx_st* m_ivCipher { nullptr };
    std::uint64_t m_ivCounter { 0 };
    Bytes m_scratch;
    JVLinkReplayWindow m_window;
};

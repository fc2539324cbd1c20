#pragma once
// JVLinkPacket: the camera link's packet, the unit of both transports
// (one UDP datagram, or one length-prefixed frame on TCP):
//
//   'J' 'L' | version 1 | type | u32be session | u32be sequence | body
//
// The twelve header bytes travel in the clear and are the additional data
// of the sealed body, so a changed header fails the packet's tag.
//
//   JVLinkPacket p { JVLinkPacket::Type::Control, session, seq, body };
//   Bytes wire = p.encode();
//   Result<JVLinkPacket> back = JVLinkPacket::parse(wire);

#include <cstdint>
#include <span>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

struct JVLinkPacket {
    enum class Type : std::uint8_t {
        Hello = 0x01,
        Challenge = 0x02,
        Proof = 0x03,
        Accept = 0x04,
        Refuse = 0x05,
        Control = 0x10,
        Video = 0x20,
        Audio = 0x21,
        Talk = 0x22,
        KeepAlive = 0x30,
        Bye = 0x31,
        Lookup = 0x40,
        LookupAnswer = 0x41,
    };
    static constexpr std::size_t kHeaderSize = 12;
    static constexpr std::uint8_t kVersion = 1;
    // Largest packet either side sends or takes (one datagram).
    static constexpr std::size_t kMaxSize = 1400;

    Type type { Type::Hello };
    std::uint32_t session { 0 };
    std::uint32_t sequence { 0 };
    Bytes body;

    // The header alone, as the sealed body's additional data.
    Bytes header() const;
    Bytes encode() const;
    static Result<JVLinkPacket> parse(std::span<const std::uint8_t> wire);
    // Types whose body is sealed under the session's keys.
    static bool isSealed(Type type);
};

// Splits a TCP byte stream into packets: u16be length || packet.
class JVLinkStreamFramer {
public:
    static Bytes frame(const Bytes& packet);
    // Appends what arrived; false once the stream holds a length that no
    // packet may have (the connection is then closed).
    bool append(std::span<const std::uint8_t> bytes);
    // The next whole packet's bytes, if one is there.
    bool next(Bytes& packet);

private:
    Bytes m_buffer;
    std::size_t m_offset { 0 };
    bool m_broken { false };
};

// The link's error domain and the codes its calls answer (below 0).
namespace JVLinkCode {
inline constexpr const char* kDomain = "JVCameraLinkErrorDomain";
inline constexpr int kOk = 0;
inline constexpr int kFailed = -1;
inline constexpr int kTimeout = -2;
inline constexpr int kWrongPassword = -3;
inline constexpr int kBusy = -4;
inline constexpr int kSleeping = -5;
inline constexpr int kNotFound = -6;
inline constexpr int kRefused = -7;
inline constexpr int kClosed = -8;
inline constexpr int kBadData = -9;
inline constexpr int kNotConnected = -10;
// The app reset the link's sockets (a long stay in the background).
inline constexpr int kReset = -11;
}

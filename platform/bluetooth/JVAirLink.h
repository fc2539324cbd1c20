#pragma once
// JVAirLink: the frames between a radio endpoint (a central of the app, a
// simulated node) and the air process that carries advertising and GATT
// among them (tools/bleair). One frame:
//   [body length u16 BE][type u8][id u32 BE][flags u8][rssi i8]
//   [peer: len u8 + text][service: len u8 + text][characteristic: len u8 + text]
//   [value: len u16 BE + bytes]
// docs/protocols.md 26.8 lists the types and who sends each.
//
//   Bytes wire = JVAirLink::encode(message);
//   JVAirLinkDecoder in;  for (auto& m : in.append(bytesRead)) handle(m);
//   if (in.failed()) closeConnection();
//
// Thread-safety: pure functions; one decoder per connection.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"

enum class JVAirType : std::uint8_t {
    Hello = 1,          // endpoint -> air: peer = own address
    Welcome = 2,        // air -> endpoint
    Advertise = 3,      // endpoint -> air: value = advertising data (empty: stop)
    Scan = 5,           // endpoint -> air: flags 1 on, 0 off
    AdvReport = 6,      // air -> scanner: peer = advertiser, rssi, value
    Connect = 7,        // endpoint -> air: peer = target
    Connected = 8,      // air -> both ends: peer = the other end
    Disconnect = 9,     // endpoint -> air / air -> both ends: peer, flags = reason
    Discover = 10,      // central -> node (through the air), id
    DiscoverRsp = 11,   // node -> central: id, value = GATT table text
    Read = 12,          // central -> node: id, service, characteristic
    ReadRsp = 13,       // node -> central: id, flags = status, value
    Write = 14,         // central -> node: id, service, characteristic, flags bit0 = with response, value
    WriteRsp = 15,      // node -> central: id, flags = status
    NotifyEnable = 16,  // central -> node: service, characteristic, flags 1 on / 0 off
    Notify = 17,        // node -> central: service, characteristic, value
    Rssi = 18,          // central -> air: id, peer
    RssiRsp = 19,       // air -> central: id, peer, rssi
    Control = 20,       // anyone -> air: value = one control line (text)
    ControlRsp = 21,    // air -> sender: flags = 0 done / 1 refused
    Sync = 22,          // central -> node (or the air) flags 0, echoed back flags 1: id, peer
};

// Sync flags: 0 asks (value: the central's clock, optional), 1 answers,
// 2 held (value: the clock the first frame still held waits for).
namespace JVAirSync {
inline constexpr std::uint8_t Ask = 0;
inline constexpr std::uint8_t Answer = 1;
inline constexpr std::uint8_t Held = 2;
}

// Why a link ended (Disconnect flags).
namespace JVAirReason {
inline constexpr std::uint8_t Requested = 0;
inline constexpr std::uint8_t PeerGone = 1;
inline constexpr std::uint8_t OutOfRange = 2;
inline constexpr std::uint8_t Cut = 3;
inline constexpr std::uint8_t Refused = 4;
}

struct JVAirLinkMessage {
    JVAirType type { JVAirType::Hello };
    std::uint32_t id { 0 };
    std::uint8_t flags { 0 };
    std::int8_t rssi { 0 };
    std::string peer;
    std::string service;
    std::string characteristic;
    Bytes value;
    bool operator==(const JVAirLinkMessage&) const = default;
};

class JVAirLink {
public:
    static constexpr std::size_t kMaxBody = 1024;
    static constexpr std::size_t kMaxText = 64;
    static constexpr std::size_t kMaxValue = 512;

    // Empty when a field is too long for its place.
    static Bytes encode(const JVAirLinkMessage& message);
    static bool knownType(std::uint8_t type);
    // A clock reading in milliseconds as a sync's value: 8 bytes, big-endian.
    static Bytes encodeClock(long long milliseconds);
    static std::optional<long long> decodeClock(const Bytes& value);
};

class JVAirLinkDecoder {
public:
    // Every whole frame in what has arrived so far; once a frame is bad the
    // decoder fails for good and answers nothing more.
    std::vector<JVAirLinkMessage> append(const std::uint8_t* data, std::size_t size);
    std::vector<JVAirLinkMessage> append(const Bytes& data) { return append(data.data(), data.size()); }
    bool failed() const { return m_failed; }

private:
    Bytes m_buffer;
    bool m_failed { false };
};

#pragma once
// JVEZSequence: what an EZ run sends so that a device that has joined no
// network yet learns the Wi-Fi name, its password and the register string
// only by watching the air (docs/protocols.md 30.3). The device cannot read
// the encrypted frames, so everything travels in what it can see: the
// lengths of broadcast datagrams to port 30011 and the addresses of
// multicast datagrams to 226.x.y.z:30012.
//
//   auto sequence = JVEZSequence::make(ssid, password, registerString);
//   for (auto length : sequence->broadcastLengths) send(length bytes to 30011);
//   for (auto& address : sequence->multicastAddresses) send(to address:30012);
//
// One round of each list carries everything; the sender repeats rounds, and
// a device fills in what it lost from later rounds, from either list.
//
// Thread-safety: pure functions.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

struct JVEZSequence {
    static constexpr std::uint16_t kBroadcastPort = 30011;
    static constexpr std::uint16_t kMulticastPort = 30012;
    static constexpr std::size_t kMaxSsid = 32;
    static constexpr std::size_t kMaxPassword = 64;
    static constexpr std::size_t kMaxRegisterString = 32;
    // The guide lengths a round starts with; a device learns from them the
    // constant its radio adds to every length.
    static constexpr std::array<std::uint16_t, 4> kGuide { 515, 514, 513, 512 };

    // [L][ssid len][ssid][password len][password][rs len][rs][CRC-8 of the L bytes after L]
    Bytes frame;
    std::vector<std::uint16_t> broadcastLengths;
    // "226.k.a.b": bytes 2k and 2k+1 of the frame.
    std::vector<std::array<std::uint8_t, 4>> multicastAddresses;

    static Result<JVEZSequence> make(std::string_view ssid, std::string_view password, std::string_view registerString);

    // CRC-8, polynomial 0x07, initial value 0.
    static std::uint8_t crc8(const std::uint8_t* data, std::size_t length);
    static std::string addressText(const std::array<std::uint8_t, 4>& address);
};

#pragma once
// DeviceSimEZDecoder: a device listening to the air before it has joined
// any network (docs/protocols.md 30.3). It sees only how long each
// broadcast datagram was and to which multicast address a datagram went,
// and rebuilds the Wi-Fi name, password and register string from them,
// filling what it lost from later rounds of either kind.
//
//   DeviceSimEZDecoder decoder;
//   decoder.observeLength(length);          // any order, any loss
//   decoder.observeAddress({226, k, a, b});
//   if (auto heard = decoder.result()) ...
//
// Thread-safety: one thread at a time.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DeviceSimEZHeard {
    std::string ssid;
    std::string password;
    std::string registerString;
};

class DeviceSimEZDecoder {
public:
    void observeLength(std::size_t length);
    void observeAddress(const std::array<std::uint8_t, 4>& address);
    std::optional<DeviceSimEZHeard> result() const { return m_heard; }
    // The constant the radio adds to each length, once the guide was seen.
    std::optional<long> lengthOffset() const { return m_offset; }
    void reset();

private:
    void putByte(std::size_t index, std::uint8_t value);
    void tryFinish();

    std::optional<long> m_offset;
    std::vector<long> m_recent;
    // The group being read: its index, its check and the bytes so far.
    int m_group { -1 };
    int m_check { -1 };
    std::vector<std::uint8_t> m_groupBytes;
    std::array<std::uint8_t, 256> m_bytes {};
    std::array<bool, 256> m_known {};
    std::optional<DeviceSimEZHeard> m_heard;
};

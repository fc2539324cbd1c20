#pragma once
// SimLightServer: the light and vendor models of a simulated node's primary
// element: Light Lightness, Light CTL Temperature and Light HSL servers, and
// the maker's vendor model with its data-point frames (docs/protocols.md 49):
// a write stores its records and, acknowledged, reports them back; a query
// reports the stored records asked for; a one-byte write sets the light
// mode; a group-member query (82 00) sent to a group is answered 82 02 and
// the group address.
//
//   SimLightServer light;
//   if (auto answer = light.handle(opcode, params, dst)) sendAccess(src, true, *answer, element);
//
// Thread-safety: one thread, as the node that owns it.

#include <cstdint>
#include <map>
#include <optional>

#include "platform/foundation/Bytes.h"

namespace sim {

class SimLightServer {
public:
    static constexpr std::uint32_t kVendorWrite = 0xC9D007;
    static constexpr std::uint32_t kVendorWriteUnacknowledged = 0xCAD007;
    static constexpr std::uint32_t kVendorRead = 0xCCD007;
    static constexpr std::uint32_t kVendorStatus = 0xCDD007;

    // Whether the opcode is one of these models' (lights only answer the light ones).
    static bool isLightOpcode(std::uint32_t opcode);
    static bool isVendorOpcode(std::uint32_t opcode);

    // The status to send back, if any. `toGroup` when the message came to a group address.
    std::optional<Bytes> handle(std::uint32_t opcode, const Bytes& parameters, std::uint16_t dst, bool toGroup);

    std::uint16_t lightness() const { return m_lightness; }
    std::uint16_t temperature() const { return m_temperature; }
    std::uint8_t mode() const { return m_mode; }
    // The stored record of a data point (id, type, [length,] value), if any.
    std::optional<Bytes> record(std::uint8_t dpId) const;

private:
    std::optional<Bytes> vendor(std::uint32_t opcode, const Bytes& p, std::uint16_t dst, bool toGroup);
    // Splits a frame's records; nothing when one is malformed.
    static std::optional<std::map<std::uint8_t, Bytes>> records(const Bytes& frame);

    std::uint16_t m_lightness { 0xFFFF };
    std::uint16_t m_temperature { 6500 };
    std::uint16_t m_deltaUV { 0 };
    std::uint16_t m_hue { 0 };
    std::uint16_t m_saturation { 0 };
    std::uint8_t m_mode { 0 };
    std::map<std::uint8_t, Bytes> m_records;
};

}

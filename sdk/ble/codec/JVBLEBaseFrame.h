#pragma once
// Frames of the base family, carried in subpackages of frame type 0:
// [sequence u16 BE][command u8][data length u16 BE][data][CRC-16 BE over
// all before (OTACalcCRC)]. docs/protocols.md 26.4.
//
//   Bytes f = JVBLEBaseFrame::encode({ seq, JVBLEBaseCommand::PublishDps, klv });
//   auto back = JVBLEBaseFrame::decode(f);   // nullopt: bad length or CRC
//
// Thread-safety: pure.

#include <cstdint>
#include <optional>

#include "platform/foundation/Bytes.h"

namespace JVBLEBaseCommand {
inline constexpr std::uint8_t DeviceInfo = 0x00;
inline constexpr std::uint8_t QueryDps = 0x04;
inline constexpr std::uint8_t Pair = 0x05;
inline constexpr std::uint8_t PublishDps = 0x06;
inline constexpr std::uint8_t ReportDps = 0x07;
inline constexpr std::uint8_t Unbind = 0x08;
inline constexpr std::uint8_t Reset = 0x09;
inline constexpr std::uint8_t UpgradeStart = 0x0A;
inline constexpr std::uint8_t UpgradeResult = 0x0B;
// Sent by a device without a clock; the app answers with the same command.
inline constexpr std::uint8_t TimeRequest = 0x12;
}

struct JVBLEBaseFrameRecord {
    std::uint16_t sequence { 0 };
    std::uint8_t command { 0 };
    Bytes data;
    bool operator==(const JVBLEBaseFrameRecord&) const = default;
};

class JVBLEBaseFrame {
public:
    static constexpr std::size_t kOverhead = 7;

    // Empty when the data would not fit a frame of the subpackage limit.
    static Bytes encode(const JVBLEBaseFrameRecord& record);
    static std::optional<JVBLEBaseFrameRecord> decode(const Bytes& frame);
};

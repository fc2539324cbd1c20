#pragma once
// JVMeshSecurityOTAFrame: the frames of a SIG mesh node's secure firmware
// service ("1910", write "2B11", notify "2B10"). Plain frame, big-endian:
// [sn u32][ack u32][command u16][length u16][data][CRC-16/MODBUS u16 over
// all before]. On the link: [key kind][16-byte IV][AES-128-CBC of the plain
// frame, zero-filled to a block, then one more block of zeros]. The key is
// the MD5 of the key material: kind 4 the device key, kind 5 the device key
// and the node's 6-byte random. docs/protocols.md 50.2.
//
//   Bytes wire = JVMeshSecurityOTAFrame::seal({ 1, 0, 0, {} }, 4, devKey, iv);
//   auto answer = JVMeshSecurityOTAFrame::open(value, devKey, devKey + random);
//
// `open` reads outside input: any bytes give an answer or a reason, never a
// read past the end. Unencrypted answers (kind 0) are refused: anyone in
// radio range could forge them.
//
// Thread-safety: pure.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

namespace JVMeshSecurityOTACommand {
inline constexpr std::uint16_t DeviceInfo = 0;
inline constexpr std::uint16_t Start = 12;
inline constexpr std::uint16_t FileInfo = 13;
inline constexpr std::uint16_t Offset = 14;
inline constexpr std::uint16_t Data = 15;
inline constexpr std::uint16_t End = 16;
}

struct JVMeshSecurityOTAPlain {
    std::uint32_t sn { 0 };
    std::uint32_t ack { 0 };
    std::uint16_t command { 0 };
    Bytes data;
};

struct JVMeshSecurityOTAAnswer {
    int kind { 0 };
    // Already mapped: a code outside the known list reads as 0.
    std::uint16_t type { 0 };
    Bytes data;
};

class JVMeshSecurityOTAFrame {
public:
    static constexpr int kKindDevice = 4;
    static constexpr int kKindSession = 5;
    static constexpr std::size_t kIVSize = 16;

    // Why an answer was dropped.
    enum class Drop { UnknownKind, Plain, BadLength, TooShort, BadCrc };

    // The plain frame with its CRC, no padding.
    static Bytes encode(const JVMeshSecurityOTAPlain& frame);
    // The AES key of a key material (MD5 digest).
    static Bytes keyOf(const Bytes& material);
    // Empty when the IV is not 16 bytes or the cipher fails.
    static Bytes seal(const JVMeshSecurityOTAPlain& frame, int kind, const Bytes& material, const Bytes& iv);
    static std::expected<JVMeshSecurityOTAAnswer, Drop> open(const Bytes& value, const Bytes& deviceMaterial,
        const Bytes& sessionMaterial);
    // Reads a decrypted plain frame (tests and the fuzz target use it too).
    static std::expected<JVMeshSecurityOTAAnswer, Drop> readPlain(const Bytes& plain, int kind);
    static std::uint16_t mapType(std::uint16_t code);

    // Command data.
    static Bytes fileInfo(const std::string& productId, const Bytes& image);
    static Bytes offsetRequest(std::uint32_t offset);
    static Bytes dataPacket(std::uint16_t number, const Bytes& chunk);
    static const char* dropText(Drop drop);
};

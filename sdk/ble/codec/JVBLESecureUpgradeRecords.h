#pragma once
// The records of the secure family's firmware upgrade (docs/protocols.md
// 43.6): the start answer, the file information the app sends and the
// device's answer to it, the offset request and answer, and the numbered
// data packets with their CRC-16. All multi-byte numbers are big-endian.
// Answers are outside input: a record or nothing, never a read past the end.
//
//   auto start = JVBLESecureUpgradeRecords::parseStart(answer, type);
//   Bytes info = JVBLESecureUpgradeRecords::fileInfo(type, pid, version, image);
//
// Thread-safety: pure.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

struct JVBLEOTAReqModel {
    bool isAllowUpdate { false };
    int otaVersion { 0 };
    std::uint16_t packetSize { 0 };
};

struct JVBLEOTAFileInfoAckModel {
    int type { 0 };
    int state { 5 };
    Bytes storageFileMd5;
    std::uint32_t storageFileLength { 0 };
    std::uint32_t storageFileCRC32 { 0 };
};

class JVBLESecureUpgradeRecords {
public:
    // Command 12's answer: [status][version][type][4 bytes][packet size u16].
    // The packet size is read only when the type is the one asked for.
    static std::optional<JVBLEOTAReqModel> parseStart(const Bytes& answer, unsigned otaType);
    // [type][product id][version: one byte a part, FF FF FF FF without one]
    // [MD5 16][length u32][CRC-32 u32]; nothing for a version that does not
    // fit four bytes.
    static std::optional<Bytes> fileInfo(unsigned otaType, const std::string& pid, const std::string& version,
        const Bytes& image);
    // [type][state][MD5 of what it holds 16][held length u32][held CRC-32 u32].
    static std::optional<JVBLEOTAFileInfoAckModel> parseFileInfoAck(const Bytes& answer);
    // How much of the image the device may keep: its held length when that
    // part of this very image checks, else 0.
    static std::uint32_t resumeOffset(const JVBLEOTAFileInfoAckModel& ack, const Bytes& image);
    static Bytes offsetRequest(unsigned otaType, std::uint32_t offset);
    // [type][offset u32]: the offset the device confirms, when the type matches.
    static std::optional<std::uint32_t> parseOffset(const Bytes& answer, unsigned otaType);
    // [type][packet u16][length u16][CRC-16 u16][data].
    static Bytes packet(unsigned otaType, std::uint16_t number, const Bytes& data);
    // Command 15's answer: byte 1 is 00.
    static bool packetTaken(const Bytes& answer);
    // Command 16's answer: exactly [type][00].
    static bool endSucceeded(const Bytes& answer, unsigned otaType);
};

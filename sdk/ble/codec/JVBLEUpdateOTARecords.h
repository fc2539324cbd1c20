#pragma once
// The records of the newer firmware upgrade of base and plus devices
// (upgrade protocol 3 or later; docs/protocols.md 58.2): the start answer
// with the packet size and encryption, the file information with its
// CRC-32s and MD5, the device's answer with the part it already holds, the
// offset request and answer, the numbered data packets with their CRC-32,
// and the packet and final answers. Multi-byte numbers are little-endian.
// "Sealed" is what the devices decrypt: the lower-case hex text of the
// bytes and one zero byte, AES-128-ECB under the session key. Answers are
// outside input: a record or nothing, never a read past the end.
//
//   auto start = JVBLEUpdateOTARecords::parseStart(answer);
//   Bytes info = JVBLEUpdateOTARecords::fileInfo(image, pid);
//
// Thread-safety: pure.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

struct JVBLEUpdateOTAStart {
    bool isAllowUpdate { false };
    // 0 for a bare answer: the older road.
    int otaVersion { 0 };
    int otaEncryption { 0 };
    int otaEncryptId { 0 };
    std::uint16_t packetSize { 0 };
};

struct JVBLEUpdateOTAFileInfoAck {
    int state { 5 };
    std::uint32_t fileInfoLength { 0 };
    std::uint32_t fileInfoCRC32 { 0 };
    Bytes body;
    std::string storageFileMd5;
    std::uint32_t storageFileLength { 0 };
    std::uint32_t storageFileCRC32 { 0 };
};

class JVBLEUpdateOTARecords {
public:
    // Commands of the transfer; the data packets and the end go as raw
    // transport frames of these frame types.
    static constexpr std::uint8_t kOffsetCommand = 11;
    static constexpr std::uint8_t kFileInfoCommand = 13;
    static constexpr std::uint8_t kFileInfoSealed = 0xD1;
    static constexpr std::uint8_t kFileInfoPlain = 0xD2;
    static constexpr std::uint8_t kDataFrame = 14;
    static constexpr std::uint8_t kEndFrame = 15;

    // Command 12's answer: [00 allowed][version, the digits of its hex]
    // [type][encryption 0-3][key id 0-2][2 bytes][packet size u16].
    static std::optional<JVBLEUpdateOTAStart> parseStart(const Bytes& answer);
    // Which command carries the file information, and whether it and the
    // data packets go sealed.
    static std::uint8_t fileInfoCommand(const JVBLEUpdateOTAStart& start);
    static bool sealsFileInfo(const JVBLEUpdateOTAStart& start);
    static bool sealsPackets(const JVBLEUpdateOTAStart& start);

    // [L u32: the body's hex digits][CRC-32 of the body][body: product id,
    // FF FF FF FF, MD5 16, image length u32, image CRC-32, 16 zero bytes].
    static Bytes fileInfo(const Bytes& image, const std::string& pid);
    // [state][body length u32][CRC-32 of the body][body: MD5 16 of the
    // image it holds part of, held length u32, held CRC-32 u32].
    static std::optional<JVBLEUpdateOTAFileInfoAck> parseFileInfoAck(const Bytes& answer);
    // Nothing when the answer's own length or CRC does not check; else the
    // held length when that part of this very image checks, else 0.
    static std::optional<std::uint32_t> proposedOffset(const JVBLEUpdateOTAFileInfoAck& ack, const Bytes& image);
    // The offset u32 and 12 zero bytes.
    static Bytes offsetRequest(std::uint32_t offset);
    // [00 accepted][offset u32]; nothing for a refusal or a short answer.
    static std::optional<std::uint32_t> parseOffset(const Bytes& answer);
    // [packet u16][length u16][CRC-32 of the data][data].
    static Bytes packet(std::uint16_t number, const Bytes& data);
    // A data frame's answer: exactly [00][packet u16].
    static bool packetTaken(const Bytes& answer, std::uint16_t number);
    // The end frame's answer: exactly [type][00]; a single byte fails.
    static bool endSucceeded(const Bytes& answer, std::uint8_t otaType);

    static std::optional<Bytes> seal(const Bytes& plain, const std::string& sessionKeyHex);
    static std::optional<Bytes> open(const Bytes& sealed, const std::string& sessionKeyHex);
};

#pragma once
// Frames and keys of the plus family. The plain frame is
// [sequence u16][command u8][data length u8][data][CRC-16/MODBUS u16 over all
// before], big-endian; on the radio it goes as AES-128-ECB (PKCS #7) of the
// plain frame under the key its kind names, and the kind rides in the first
// subpackage's frame-type nibble. The app's device-information request to a
// device not yet bonded (kind 9) goes under the cloud's auth key with the
// cloud's random in front of the cipher text; that CRC covers the random
// too. ECB, the MD5-derived keys and the CRC-8 session key are what the
// devices in the field compute, so they stay exactly as docs/protocols.md
// 54 tells them, weak as they are.
//
//   Bytes plain = JVBLEPlusFrame::encode({ 1, JVBLEPlusCommand::Pair, payload });
//   auto sealed = JVBLEPlusFrame::seal(plain, key, {});
//   auto back = JVBLEPlusFrame::open(sealed, key, 0);
//
// Everything that decodes reads outside input: any bytes give a record or
// nothing, never a read past the end. Nothing here is logged.
//
// Thread-safety: pure.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

namespace JVBLEPlusCommand {
inline constexpr std::uint8_t DeviceInfo = 0;
inline constexpr std::uint8_t Pair = 1;
inline constexpr std::uint8_t PublishDps = 2;
inline constexpr std::uint8_t QueryAllDps = 4;
inline constexpr std::uint8_t Reset = 6;
inline constexpr std::uint8_t ReportDps = 7;
inline constexpr std::uint8_t OtaStart = 12;
// Sent by a device without a clock; the app answers with the same command.
inline constexpr std::uint8_t TimeRequest = 0x12;
}

struct JVBLEPlusFrameRecord {
    std::uint16_t sequence { 0 };
    std::uint8_t command { 0 };
    Bytes data;
    bool operator==(const JVBLEPlusFrameRecord&) const = default;
};

class JVBLEPlusFrame {
public:
    static constexpr std::size_t kOverhead = 6;
    static constexpr std::size_t kMaxData = 255;
    // Key kinds: 9 the cloud's auth key (device information, not bonded),
    // 4 the login key (device information, bonded), 2 the pair key
    // (pair request and reset, not bonded), 5 the frame key (everything else).
    enum Kind { PairKey = 2, LoginKey = 4, FrameKey = 5, ServerKey = 9 };

    // `prefix` is covered by the CRC but not part of the frame (the cloud's
    // random of a kind-9 request). Empty for data above 255 bytes.
    static Bytes encode(const JVBLEPlusFrameRecord& record, const Bytes& prefix = {});
    // Nothing when the length field, the size or the CRC does not check.
    static std::optional<JVBLEPlusFrameRecord> decode(const Bytes& plain, const Bytes& prefix = {});

    // prefix + ECB(plain); nothing for a key that is not 16 bytes.
    static std::optional<Bytes> seal(const Bytes& plain, const Bytes& key, const Bytes& prefix);
    // Strips `prefixSize` bytes, opens the rest and checks the frame with
    // the prefix; nothing when cut short, padded wrongly or failing the CRC.
    static std::optional<JVBLEPlusFrameRecord> open(const Bytes& sealed, const Bytes& key, std::size_t prefixSize);
};

// The device information a plus device answers command 0 with: 11, 27 or
// 43 bytes, [sv 2][pv 2][flags 1][random 6][auth key 16, or 32 of which
// the first 16 count].
struct JVBLEPlusDevInfo {
    std::string uuid;
    std::string sv;
    std::string pv;
    std::string randomHex;
    std::string authKey;
    bool bonded { false };
    // Nothing for any other length.
    static std::optional<JVBLEPlusDevInfo> parse(const Bytes& answer);
};

class JVBLEPlusKeys {
public:
    // The kind the app seals a command under.
    static int kindForCommand(std::uint8_t command, bool bonded);
    // Kind 2: MD5 of the bytes of key 1 and the device random (hex texts).
    static std::string pairKey(const std::string& key1Hex, const std::string& randomHex);
    // Kind 4: MD5 of the login key's bytes.
    static std::string loginKey(const std::string& password);
    // Kind 5: MD5 of the login key's bytes followed by the random's bytes.
    static std::string frameKey(const std::string& password, const std::string& randomHex);
    // The session key of upgrades: the CRC-8 mix of the random's 6 bytes
    // and the login key's 6 characters, 32 hex digits; empty unless the
    // random is 12 hex digits and the password 6 characters.
    static std::string sessionKey(const std::string& randomHex, const std::string& password);
    // The pair request: the uuid's bytes, then the login key's.
    static Bytes pairRequest(const std::string& uuid, const std::string& password);
};

#pragma once
// Frames of the secure family. The plain frame is
// [sequence u32][acknowledgement u32, 0][command u16][data length u16][data]
// [CRC-16/MODBUS u16 over all before], all big-endian. On the radio it goes
// sealed: [key kind][16-byte IV][AES-128-CBC, PKCS #7, of the plain frame];
// kind 0 leaves it plain ([0][IV][plain] from the app, [0][plain] from a
// device). The devices in the field speak exactly this, static IV included,
// so nothing here may differ from docs/protocols.md 43.
//
//   Bytes plain = JVBLESecureFrame::encode({ seq, 0, JVBLESecureCommand::Pair, payload });
//   auto sealed = JVBLESecureFrame::seal(plain, 2, key2, iv);
//   auto back = JVBLESecureFrame::open(sealed, keyOfKind, JVBLESecureFrame::IVAlways);
//
// Everything that decodes reads outside input: any bytes give a record or
// nothing, never a read past the end.
//
// Thread-safety: pure.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/foundation/Bytes.h"

namespace JVBLESecureCommand {
inline constexpr std::uint16_t DeviceInfo = 0;
inline constexpr std::uint16_t Pair = 1;
inline constexpr std::uint16_t PublishDps = 2;
inline constexpr std::uint16_t QueryAllDps = 3;
inline constexpr std::uint16_t Unbind = 5;
inline constexpr std::uint16_t Reset = 6;
inline constexpr std::uint16_t OtaStart = 12;
inline constexpr std::uint16_t OtaInfo = 13;
inline constexpr std::uint16_t OtaOffset = 14;
inline constexpr std::uint16_t OtaData = 15;
inline constexpr std::uint16_t OtaEnd = 16;
inline constexpr std::uint16_t UnbindUnderKey1 = 20;
inline constexpr std::uint16_t WifiCredentials = 33;
inline constexpr std::uint16_t NetworkError = 34;
inline constexpr std::uint16_t ReportDps = 0x8001;
inline constexpr std::uint16_t ReportDpsWithTime = 0x8003;
inline constexpr std::uint16_t TimeRequestMillis = 0x8011;
inline constexpr std::uint16_t TimeRequestCalendar = 0x8012;
}

struct JVBLESecureFrameRecord {
    std::uint32_t sequence { 0 };
    std::uint32_t acknowledgement { 0 };
    std::uint16_t command { 0 };
    Bytes data;
    bool operator==(const JVBLESecureFrameRecord&) const = default;
};

struct JVBLESecureOpened {
    int kind { 0 };
    Bytes iv;
    JVBLESecureFrameRecord record;
};

class JVBLESecureFrame {
public:
    static constexpr std::size_t kOverhead = 14;
    static constexpr std::size_t kIVSize = 16;
    // Key kinds: which key sealed a frame.
    enum Kind { Plain = 0, Key1 = 1, Key2 = 2, Key3 = 3, Key4 = 4, Session = 5 };
    // Where a kind-0 frame keeps its IV: the app's frames always carry
    // one, a device's kind-0 answers none.
    enum PlainLayout { IVAlways, IVOnlyWhenSealed };

    static Bytes encode(const JVBLESecureFrameRecord& record);
    // Nothing when the length field, the size or the CRC does not check.
    static std::optional<JVBLESecureFrameRecord> decode(const Bytes& plain);

    // Nothing for a kind above 5 or a key or IV that is not 16 bytes.
    static std::optional<Bytes> seal(const Bytes& plain, int kind, const Bytes& key, const Bytes& iv);
    // `keyOf` gives the 16 key bytes of a kind, or nothing when that key is
    // not there; a frame sealed under a missing key, cut short, padded
    // wrongly or failing its CRC opens to nothing.
    static std::optional<JVBLESecureOpened> open(const Bytes& sealed,
        const std::function<std::optional<Bytes>(int kind)>& keyOf, PlainLayout layout);
};

#pragma once
// Frames of the plain BLE+Wi-Fi road: [55 aa][00][command][payload length
// u16][payload][checksum: the sum of every byte before, mod 256]. The
// query (e0) trades randoms sealed with AES-128-ECB under the pairing key
// both sides hold; the credentials (e1) go sealed under the session key
// the CRC-8 table makes of the mixed random and the pairing key. Devices in
// the field speak exactly this, ECB and the shared pairing key included
// (docs/protocols.md 54.5); the key's value is a setting, not a constant.
//
//   Bytes q = JVBLEWifiConfigFrame::queryFrame(randomApp, pairingKey);
//   auto answer = JVBLEWifiConfigFrame::decode(notified);
//
// Everything that decodes reads outside input: any bytes give a record or
// nothing. Nothing here is logged.
//
// Thread-safety: pure.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

namespace JVBLEWifiConfigCommand {
inline constexpr std::uint8_t Query = 0xE0;
inline constexpr std::uint8_t Credentials = 0xE1;
}

struct JVBLEWifiConfigRecord {
    std::uint8_t command { 0 };
    Bytes payload;
    bool operator==(const JVBLEWifiConfigRecord&) const = default;
};

class JVBLEWifiConfigFrame {
public:
    static constexpr std::size_t kOverhead = 7;
    static constexpr std::size_t kMaxPayload = 993;
    // The pairing key of the settings' "bleWifiPairingKey" (32 hex digits),
    // else the one the devices ship with.
    static Bytes pairingKey();

    // Empty for a payload above kMaxPayload.
    static Bytes encode(const JVBLEWifiConfigRecord& record);
    // Nothing unless the marker, the length and the checksum check.
    static std::optional<JVBLEWifiConfigRecord> decode(const Bytes& frame);
    // How many bytes the frame that starts `head` takes, once 6 are there.
    static std::optional<std::size_t> frameSize(const Bytes& head);

    static Bytes queryFrame(const Bytes& randomApp, const Bytes& pairingKey);
    // The device's random from its query answer; nothing unless it opens to
    // at least 6 bytes.
    static std::optional<Bytes> deviceRandom(const JVBLEWifiConfigRecord& answer, const Bytes& pairingKey);
    // random_app XOR random_device over 6 bytes.
    static Bytes mixRandom(const Bytes& randomApp, const Bytes& randomDevice);
    // make_session_key: CRC-8 table entries of the mix's 6 bytes and the
    // pairing key's first 10.
    static Bytes sessionKey(const Bytes& mix, const Bytes& pairingKey);
    // The JSON writer's {"ssid", "passwd", "token"}, sealed under the session key.
    static std::optional<Bytes> credentialsFrame(const std::string& ssid, const std::string& password,
        const std::string& token, const Bytes& sessionKey);
    // True when the verdict opens to exactly 00.
    static bool verdictAccepted(const JVBLEWifiConfigRecord& answer, const Bytes& sessionKey);

    static std::optional<Bytes> seal(const Bytes& plain, const Bytes& key);
    static std::optional<Bytes> open(const Bytes& sealed, const Bytes& key);
};

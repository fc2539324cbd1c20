#pragma once
// JVCoreLanModel: the local-network frame and datagram codec
// (docs/protocols.md, section 9). Frames of local protocol versions below
// 3.4 carry a CRC and, when asked, a sealed JSON body under a key derived
// from the local key; from 3.4 on the payload comes ready (the channel
// encrypts it with the negotiated session key) and the frame carries an
// HMAC under the frame key.
//
//   Bytes f = JVCoreLanModel::buildFrame(gwId, 9, index, body, localKey, "3.3", true);
//   Bytes g = JVCoreLanModel::buildFrame(7, index, payload, sessionKey);
//   auto records = JVCoreLanModel::parse(bytes, true, gwId, "3.4", localKey, sessionKey);
//
// The header fields and the device-side builders are public for the
// simulators that play the devices.
//
// Thread-safety: stateless; safe from any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

// One parsed frame; code -1 with an error text marks a faulty one.
struct JVCoreLanRecord {
    std::int32_t index { 0 };
    std::int32_t type { 0 };
    std::int32_t code { 0 };
    Value body;
    std::string error;
    Bytes data;
};

class JVCoreLanModel {
public:
    static constexpr std::size_t kMaxPayload = 1 << 20;

    struct Header {
        std::uint32_t index { 0 };
        std::uint32_t type { 0 };
        std::int32_t code { 0 };
        std::uint8_t version { 0 };
        bool fromDevice { false };
    };

    // App requests, versions below 3.4 (and 3.4 without a local key).
    static Bytes buildFrame(std::string_view gwId, std::int32_t type, std::int32_t index, const Value& body,
        std::string_view localKey, std::string_view version, bool encrypt);
    // App requests, versions 3.4 and later.
    static Bytes buildFrame(std::int32_t type, std::int32_t index, const Bytes& payload, const Bytes& frameKey);
    // Parses what a device sent. `tcp` false reads the bytes as one
    // datagram (keys unused).
    static std::vector<JVCoreLanRecord> parse(const Bytes& data, bool tcp, std::string_view gwId,
        std::string_view version, std::string_view localKey, const Bytes& frameKey);

    // `fromDevice` is for the simulators that play devices.
    static Bytes buildDatagram(std::int32_t type, const Value& body, bool encrypt, bool fromDevice = false);
    static std::vector<JVCoreLanRecord> parseDatagram(const Bytes& data);

    // Either side: `content` is the JSON or error text, sealed when
    // `encrypt` and the local key is not empty.
    static Bytes buildLegacyFrame(const Header& header, std::string_view gwId, const Bytes& content,
        std::string_view localKey, bool encrypt);
    static Bytes buildKeyedFrame(const Header& header, const Bytes& payload, const Bytes& frameKey);
    // Either side; `fromDevice` names who must have sent the frames.
    static std::vector<JVCoreLanRecord> parseFrames(const Bytes& data, bool fromDevice, std::string_view gwId,
        std::string_view localKey, const Bytes& frameKey);
    // round(version x 10), "3.3" -> 33; 0 for text that is not a number.
    static std::uint8_t versionByte(std::string_view version);
};

#pragma once
// JVCoreMQModel: the MQTT envelope codec (docs/protocols.md, section 8).
// The app encodes what it publishes to a device and decodes what devices,
// groups, homes and the user topic send it; the lower-level seal() and
// open() also serve the local cloud and device simulators, which speak the
// other direction.
//
//   auto bytes = JVCoreMQModel::encode(devId, body, localKey, 5, s, r, 2.2, now);
//   auto msg = JVCoreMQModel::decode(payload, "smart/mb/in/" + devId, localKey, 2.2);
//
// Thread-safety: stateless apart from the core's credentials; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

// One decoded message.
struct JVCoreMQMessage {
    std::string gwId;
    Value data;
    std::int64_t protocol { 0 };
    std::int64_t r { 0 };
    // -1 when the message carries no s.
    std::int64_t s { -1 };
    std::string type;
};

class JVCoreMQModel {
public:
    enum class Kind : std::uint8_t { Envelope = 1, DataChannel = 2 };
    enum class Direction : std::uint8_t { ToDevice = 1, ToApp = 2 };

    // One envelope before sealing or after opening.
    struct Envelope {
        Kind kind { Kind::Envelope };
        Direction direction { Direction::ToDevice };
        // "devId", "protocol", "pv", "t" and optionally "s", "r", "type",
        // "expire".
        Value meta;
        // A JSON body (any JSON value) or raw bytes.
        Value body;
    };

    // The app's encoder: nothing when the local key is empty or the body is
    // not a dictionary. A positive `expire` (seconds since 1970, as `time`)
    // goes into the meta: the moment the sender stops waiting and says the
    // command failed, after which the device must not act on it.
    static std::optional<Bytes> encode(std::string_view devId, const Value& body, std::string_view localKey,
        std::int64_t protocol, std::int64_t publishS, std::int64_t publishR, double pv, double time,
        double expire = 0);
    // Device, group, home and user topics; the empty key means the app key
    // material. `pv` is not checked (see the page).
    static std::optional<JVCoreMQMessage> decode(const Bytes& payload, std::string_view topic, std::string_view key,
        double pv);
    static std::optional<JVCoreMQMessage> decodeDataChannel(const Bytes& payload, std::string_view topic,
        std::string_view key);

    // Seals any envelope for the channel (the topic's last part); raw bytes
    // in `body` travel as content 1. Nothing for a body that is neither
    // bytes nor JSON-writable.
    static std::optional<Bytes> seal(const Envelope& envelope, std::string_view channel, std::string_view key);
    static std::optional<Envelope> open(const Bytes& payload, std::string_view channel, std::string_view key);
    // The last "/"-separated part of a topic.
    static std::string channelOfTopic(std::string_view topic);
};

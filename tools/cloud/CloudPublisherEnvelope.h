#pragma once
// CloudPublisherEnvelope: the MQTT envelope of docs/protocols.md, section
// 8, as the cloud writes and reads it: sealed for apps with an app's key
// material (key mode 0, the home and user topics) or for a device with its
// local key (key mode 1), and opened from what devices send. Written from
// the page alone, so the app's codec is checked against a second one.
//
//   Bytes out = CloudPublisherEnvelope::seal({ .meta = meta, .body = body },
//       "42", CloudPublisherEnvelope::Key::appMaterial(kApp));
//   auto in = CloudPublisherEnvelope::open(payload, devId, Key::local(localKey));
//
// Thread-safety: stateless; any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

class CloudPublisherEnvelope {
public:
    enum class Direction : std::uint8_t { ToDevice = 1, ToApp = 2 };

    struct Key {
        Bytes ikm;
        bool local { false };
        static Key appMaterial(Bytes kApp) { return Key { std::move(kApp), false }; }
        static Key localKey(const std::string& key) { return Key { Bytes(key.begin(), key.end()), true }; }
    };

    // A kind-1 envelope with a JSON body.
    struct Message {
        Direction direction { Direction::ToApp };
        Value meta;
        Value body;
    };

    // Nothing for a body that does not write as JSON.
    static std::optional<Bytes> seal(const Message& message, const std::string& channel, const Key& key);
    // Kind 1, JSON content, the key mode of `key`, a meta object; else nothing.
    static std::optional<Message> open(const Bytes& payload, const std::string& channel, const Key& key);
};

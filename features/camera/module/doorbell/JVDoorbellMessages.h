#pragma once
// JVDoorbellMessages: the doorbell's two MQTT messages.
//   Protocol 43, doorbell to app (the device layer hands its data with
//   "devId" set): {"etype": "doorbell"|"ac_doorbell", "time": seconds since
//   1970 (for "ac_doorbell"), "devId"}. A plain doorbell opens the in-app
//   overlay; an AC doorbell the full-screen call, which rings until time +
//   25 s.
//   Protocol 308, both ways: {"type": "ac_doorbell", "data": {"event":
//   "accept"|"heartbeat"|"stop", "devId"}}. From the doorbell only
//   "accept" counts: another phone took the call.
//
//   auto ring = JVDoorbellMessages::ringOf(payload);   // nullopt: not a ring
//   device->publishCustomMessageWithData(JVDoorbellMessages::callEvent("accept", devId), 308, ...);
//
// Thread-safety: pure; any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class JVDoorbellMessages {
public:
    static constexpr std::int64_t kRingProtocol = 43;
    static constexpr std::int64_t kCallProtocol = 308;
    // How long an AC doorbell's ring may ring, from its time.
    static constexpr std::int64_t kRingSeconds = 25;

    struct Ring {
        enum class Kind { Overlay, FullScreen };
        Kind kind { Kind::Overlay };
        std::string devId;
        // Full screen: when the ring ends (time + 25), seconds since 1970.
        std::int64_t outTime { 0 };
    };
    // A ring of a device, or nullopt (another etype, no device id).
    static std::optional<Ring> ringOf(const Value& payload);

    static Value callEvent(const std::string& event, const std::string& devId);
    // True for an "accept" of an "ac_doorbell" call message.
    static bool isAcceptedElsewhere(const Value& data);
};

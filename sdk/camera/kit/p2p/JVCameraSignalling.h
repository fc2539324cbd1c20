#pragma once
// JVCameraSignalling: the P2P signalling of cameras of P2P type 4 over the
// device channel's custom protocol 302. Offers the framework hands over go
// out through the camera's device object; answers the device object
// receives go into the framework.
//
// Signalling texts carry session material: only their type ("t") and
// length are ever logged.
//
// Thread-safety: send() from any thread (the publish runs on the main
// queue); receive() from any thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVCameraSignalling {
public:
    static constexpr std::int64_t kProtocol = 302;
    static constexpr const char* kLogEvent = "6373a341d61c14a618387a409549afa6";
    // An offer whose publish failed goes out again after this, while the
    // framework still waits for its answer.
    static constexpr double kOfferResendSeconds = 1.0;

    // What is logged of a signalling text: {"t", "length"} (no content).
    static Value logSummary(const std::string& text, const Value& parsed);
    // The framework's send block: a dictionary text goes to `devId` as 302;
    // empty texts and anything else are dropped (logged as illegal). An
    // offer that cannot be published is tried again each second until its
    // session is answered or withdrawn; one result is logged per text.
    static void send(const std::string& devId, const std::string& text);
    // A 302 message's data; only a dictionary reaches the framework.
    // Returns whether it was fed.
    static bool receive(const Value& data);

    // Tests replace the publisher: (devId, data, done(error or none)).
    using Publisher = std::function<void(const std::string& devId, const Value& data,
        std::function<void(const std::optional<NSError>&)> done)>;
    static void setPublisher(Publisher publisher);
};

#pragma once
// JVLanCommandBody: the bodies of data-point commands on a LAN link, by the
// local protocol version of the device or its gateway. Older firmware
// checks different keys, so each version gets exactly the form it reads:
//
//   3.4 and later      {"devId", "dps"}, wrapped by wrapProtocol5() on the link
//   3.2 to below 3.4   {"t", "s", "o", "uid", "devId", "dps", "expire"} (the device's counters)
//   exactly 3.1        {"t", "uid", "devId", "dps", "expire"}
//   anything older     {"uid", "devId", "dps"}
//
// "expire" (beside "t", in its form) is t + kCommandLifeSeconds: when the
// panel tells its user the device did not answer, so a device that hears
// the command later (it was stopped, its socket held the frame) drops it
// rather than do what the user was told did not happen. Firmware that
// reads no time gets none; the others ignore a key they do not read.
//
//   Value body = JVLanCommandBody::deviceBody(3.3, devId, dps, uid, now, [&] { return nextCounters(devId); });
//
// Thread-safety: stateless; any thread.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/foundation/Value.h"

class JVLanCommandBody {
public:
    // As long as the app waits for a command's answer before it says the
    // device did not answer (the MQTT road's publish time-out is as long).
    static constexpr std::int64_t kCommandLifeSeconds = 10;

    // (s, o) of a publish counter after it was raised.
    using Counters = std::function<std::pair<std::int64_t, std::int64_t>()>;

    // "v3.4" -> 3.4; text that is no version reads as 0.
    static double versionOf(const std::string& text);
    static std::string versionText(const std::string& broadcastVersion);

    // `counters` is asked only for the versions that carry them.
    static Value deviceBody(double lpv, const std::string& devId, const Value& dps, const std::string& uid,
        std::int64_t now, const Counters& counters);
    // A command to a sub-device, addressed to its gateway (kind 8 goes by
    // the gateway's id, every other kind by its node id, with "t" and
    // "expire" added, which older gateways ignore).
    static Value subDeviceBody(double parentLpv, std::uint64_t kind, const std::string& parentId,
        const std::string& nodeId, const Value& dps, const std::string& uid, std::int64_t now);
    // The envelope of commands (types 7 and 13) from 3.4 on.
    static Value wrapProtocol5(const Value& body, std::int64_t now, std::int64_t s, std::int64_t o);
};

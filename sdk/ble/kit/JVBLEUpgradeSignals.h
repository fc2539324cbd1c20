#pragma once
// What every Bluetooth firmware road shares: its progress notice, keeping
// the screen awake while a file is with the device, and waiting off the
// main queue for one command's answer.
//
//   jvBLEUpgradeProgress(uuid, 40);
//   auto answer = jvBLEAnswerWithin(2.0, [&](auto ok, auto fail) { service->publish(..., ok, fail); });
//
// Progress and keep-awake may be called from any thread; the answer wait
// must not run on the main queue (the answer arrives there).

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

void jvBLEUpgradeProgress(const std::string& uuid, int percent);
// A refused file information's state (1-4, other) in the words of the
// upgrade's log lines ("File information check fail").
const char* jvBLEFileInfoAckReason(int state);
void jvBLEUpgradeKeepAwake(bool on);

using JVBLEAnswerSend = std::function<void(std::function<void(const Bytes&)> answered, std::function<void(const NSError&)> failed)>;
// The answer `send` gets within `seconds`; nullopt on a failure or none in time.
std::optional<Bytes> jvBLEAnswerWithin(double seconds, const JVBLEAnswerSend& send);

// How an upgrade ended, as the device registry tells it: looks at the
// status of `uuid` every second (on the main queue, the platform's clock)
// until it is 2 (taken) or 3 (not), `gone` says the link went (3), or
// `bound` seconds passed (0). `done` runs once, on the main queue.
void jvBLEUpgradeAwaitEnd(const std::string& uuid, std::function<bool()> gone, double bound,
    std::function<void(int status)> done);
// The same, waited for off the main queue.
int jvBLEUpgradeEndWithin(const std::string& uuid, std::function<bool()> gone, double bound);

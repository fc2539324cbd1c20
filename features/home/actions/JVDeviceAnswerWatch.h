#pragma once
// JVDeviceAnswerWatch: a command the broker took says nothing of the
// device: one whose link died (its tile not offline yet) never reports back,
// and the user would hear nothing. The watch listens to the device's reports
// from before the publish; when none answers within kAnswerSeconds of the
// send, the user is told the device did not answer ("jv_device_no_answer").
//
//   auto watch = JVDeviceAnswerWatch::expect(devId, name, [](const Value& dps) { return dps.count() > 0; });
//   publish(..., [watch] { watch(true); }, [watch](const NSError&) { watch(false); });
//
// Thread rule: main queue.
#include <functional>
#include <string>

#include "platform/foundation/Value.h"

namespace JVDeviceAnswerWatch {

inline constexpr double kAnswerSeconds = 10.0;

// `answers` tells whether a report's data points answer the command. The
// returned call says whether the publish went out (false: stop watching).
std::function<void(bool sent)> expect(const std::string& devId, const std::string& name,
    std::function<bool(const Value& dps)> answers);

} // namespace JVDeviceAnswerWatch

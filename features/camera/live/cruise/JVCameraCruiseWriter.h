#pragma once
// JVCameraCruiseWriter: a cruise setting's data points sent together
// through the camera's DP manager, in the order given, none waiting for
// another's confirmation. Once every write has been confirmed or has
// failed, `done` gets the failed ones in that order (empty when all went).
//
//   JVCameraCruiseWriter::run(dp, *plan, [](const std::vector<JVCameraCruiseWriter::Failure>& failed) { ... });
//
// Ends in exactly one call of `done`, on the main queue.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartCameraDPManager;

namespace JVCameraCruiseWriter {
struct Failure {
    std::string dp;
    NSError error;
};
using Done = std::function<void(const std::vector<Failure>& failed)>;
void run(const std::shared_ptr<JarvoSmartCameraDPManager>& dp, std::vector<std::pair<std::string, Value>> writes, Done done);
} // namespace JVCameraCruiseWriter

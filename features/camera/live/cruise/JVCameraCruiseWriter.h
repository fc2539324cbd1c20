#pragma once
// JVCameraCruiseWriter: a cruise setting's data points written one after
// another through the camera's DP manager, each confirmed by the camera's
// report before the next goes. The first failure stops the run and names
// the point that failed; the sheet closes only on success.
//
//   JVCameraCruiseWriter::run(dp, *plan, [](const std::optional<std::string>& failedDP, const std::optional<NSError>& e) { ... });
//
// Ends in exactly one call of `done`, on the main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartCameraDPManager;

namespace JVCameraCruiseWriter {
using Done = std::function<void(const std::optional<std::string>& failedDP, const std::optional<NSError>& error)>;
void run(const std::shared_ptr<JarvoSmartCameraDPManager>& dp, std::vector<std::pair<std::string, Value>> writes, Done done);
} // namespace JVCameraCruiseWriter

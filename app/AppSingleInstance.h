#pragma once
// AppSingleInstance: one app per data root. The first launch holds the
// data root's handoff socket (Instance/app.sock, owner-only) for its whole
// run; a later launch hands its `--open` route to that app and ends, so a
// launcher's click opens the panel in the app already on screen.
//
//   auto claim = AppSingleInstance::claim(dataRoot, schemes, url);
//   if (claim.outcome != AppSingleInstance::Outcome::Run) return claim.exitStatus;
//
// Main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/LocalHandoffSocket.h"

namespace AppSingleInstance {

enum class Outcome { Run, HandedOver, AlreadyRunning, Refused };

struct Claim {
    Outcome outcome { Outcome::Run };
    // Held while the app runs; empty when the socket could not be made (the
    // app still runs, alone by luck).
    std::unique_ptr<LocalHandoffSocket> socket;
    std::string message;
    int exitStatus { 0 };
};

std::filesystem::path socketPath(const std::filesystem::path& dataRoot);
// Routes handed over later go to AppLaunchRoute::openWhenReady.
Claim claim(const std::filesystem::path& dataRoot, const std::vector<std::string>& ownSchemes,
    const std::optional<std::string>& url);

} // namespace AppSingleInstance

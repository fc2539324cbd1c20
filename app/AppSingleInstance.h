#pragma once
// AppSingleInstance: one app per data root. The first launch holds an
// exclusive lock on the data root's Instance/app.lock for its whole run
// (ProcessLockFile); a later launch on the same root never runs beside it.
// With an `--open` route it hands the route over through the running app's
// hand-off socket (Instance/app.sock, owner-only) and ends, so a launcher's
// click opens the panel in the app already on screen; without one, or
// when the route cannot be handed over, it refuses to start and names the
// process that holds the root.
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
#include "platform/foundation/ProcessLockFile.h"

namespace AppSingleInstance {

enum class Outcome { Run, HandedOver, AlreadyRunning, Refused };

struct Claim {
    Outcome outcome { Outcome::Run };
    // Held while the app runs.
    std::unique_ptr<ProcessLockFile> lock;
    // Empty when the socket could not be made (a data root whose socket
    // path is too long): the app runs alone all the same, but later
    // launches cannot hand it their links.
    std::unique_ptr<LocalHandoffSocket> socket;
    std::string message;
    int exitStatus { 0 };
};

std::filesystem::path lockPath(const std::filesystem::path& dataRoot);
std::filesystem::path socketPath(const std::filesystem::path& dataRoot);
// Routes handed over later go to AppLaunchRoute::openWhenReady.
Claim claim(const std::filesystem::path& dataRoot, const std::vector<std::string>& ownSchemes,
    const std::optional<std::string>& url);

} // namespace AppSingleInstance

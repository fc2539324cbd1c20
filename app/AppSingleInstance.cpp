/*
 * Decides whether this launch may run on a data root, using a lock file for ownership and a socket
 * for passing links to the owner. claim takes the lock first: the winner listens on the socket,
 * while a loser sends its link there or reports that the app is running. The returned Claim
 * carries the lock and socket, or a message and exit status for a launch that must end.
 */
#include "app/AppSingleInstance.h"

#include <cstdio>

#include "app/AppLaunchRoute.h"
#include "platform/foundation/NSFileManager.h"

namespace {

std::string heldBy(const std::filesystem::path& dataRoot)
{
    // The holder's process number may be unavailable, so the message has a form without it.
    auto holder = ProcessLockFile::holder(AppSingleInstance::lockPath(dataRoot));
    return "the app already runs on " + dataRoot.string()
        + (holder ? " (process " + std::to_string(*holder) + ")" : " (another process)");
}

AppSingleInstance::Claim ended(AppSingleInstance::Outcome outcome, std::string message, int exitStatus)
{
    AppSingleInstance::Claim claim;
    claim.outcome = outcome;
    claim.message = std::move(message);
    claim.exitStatus = exitStatus;
    return claim;
}

// The running app takes the route, or this launch says why not.
AppSingleInstance::Claim handOver(const std::filesystem::path& dataRoot, const std::string& url)
{
    using AppSingleInstance::Outcome;
    // Exit status is 0 when the link was delivered, 2 when it was refused and 1 when it could not
    // be delivered.
    auto sent = LocalHandoffSocket::send(AppSingleInstance::socketPath(dataRoot), url);
    if (sent)
        return ended(Outcome::HandedOver, "handed the link to the app running on " + dataRoot.string(), 0);
    if (sent.error().code() == LocalHandoffSocket::kRefused)
        return ended(Outcome::Refused, sent.error().message(), 2);
    return ended(Outcome::Refused, heldBy(dataRoot) + "; the link cannot reach it: " + sent.error().message(), 1);
}

} // namespace

std::filesystem::path AppSingleInstance::lockPath(const std::filesystem::path& dataRoot)
{
    return dataRoot / "Instance" / "app.lock";
}

std::filesystem::path AppSingleInstance::socketPath(const std::filesystem::path& dataRoot)
{
    return dataRoot / "Instance" / "app.sock";
}

AppSingleInstance::Claim AppSingleInstance::claim(const std::filesystem::path& dataRoot,
    const std::vector<std::string>& ownSchemes, const std::optional<std::string>& url)
{
    // The lock and socket share this folder, so it must exist before either is created.
    auto folder = lockPath(dataRoot).parent_path();
    if (auto made = NSFileManager::defaultManager()->createDirectoryAtPath(folder.string(), true); !made)
        return ended(Outcome::Refused, "cannot make " + folder.string() + ": " + made.error().message(), 1);
    auto lock = ProcessLockFile::take(lockPath(dataRoot));
    if (!lock) {
        // Failing to take the lock for another reason does not show that an app is running, so the
        // link is not sent.
        if (lock.error().code() != ProcessLockFile::kHeldElsewhere)
            return ended(Outcome::Refused, lock.error().message(), 1);
        // The link is used only on this path; a launch that wins the lock leaves it to the caller.
        if (url)
            return handOver(dataRoot, *url);
        return ended(Outcome::AlreadyRunning, heldBy(dataRoot), 1);
    }
    Claim claim;
    // Ownership moves into the claim, so the caller must keep the claim for as long as it runs on
    // this data root.
    claim.lock = std::move(*lock);
    // The schemes are copied because the listener can call this after claim has returned.
    auto accepts = [ownSchemes](const std::string& message) { return AppLaunchRoute::acceptable(message, ownSchemes); };
    auto receive = [](const std::string& message) {
        std::fprintf(stderr, "kalvorsmart: a later launch handed over a link\n");
        AppLaunchRoute::openWhenReady(message);
    };
    // The lock settles who runs; an app that died left its socket behind,
    // which the listen replaces.
    auto held = LocalHandoffSocket::listen(socketPath(dataRoot), AppLaunchRoute::kMaxBytes, accepts, receive);
    // Other listen failures are not fatal: the launch keeps its lock and runs without a socket,
    // with the reason in the message.
    if (held)
        claim.socket = std::move(*held);
    else if (held.error().code() == LocalHandoffSocket::kHeldElsewhere)
        // An app of an older build, which took no lock, still runs there.
        return ended(Outcome::AlreadyRunning, "the app already runs on " + dataRoot.string(), 1);
    else
        claim.message = held.error().message();
    return claim;
}

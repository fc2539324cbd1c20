#include "app/AppSingleInstance.h"

#include <cstdio>

#include "app/AppLaunchRoute.h"

std::filesystem::path AppSingleInstance::socketPath(const std::filesystem::path& dataRoot)
{
    return dataRoot / "Instance" / "app.sock";
}

AppSingleInstance::Claim AppSingleInstance::claim(const std::filesystem::path& dataRoot,
    const std::vector<std::string>& ownSchemes, const std::optional<std::string>& url)
{
    Claim claim;
    auto path = socketPath(dataRoot);
    auto accepts = [ownSchemes](const std::string& message) { return AppLaunchRoute::acceptable(message, ownSchemes); };
    auto receive = [](const std::string& message) {
        std::fprintf(stderr, "kalvorsmart: a later launch handed over a link\n");
        AppLaunchRoute::openWhenReady(message);
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto held = LocalHandoffSocket::listen(path, AppLaunchRoute::kMaxBytes, accepts, receive);
        if (held) {
            claim.socket = std::move(*held);
            return claim;
        }
        if (held.error().code() != LocalHandoffSocket::kHeldElsewhere) {
            claim.message = held.error().message();
            return claim;
        }
        if (!url) {
            claim.outcome = Outcome::AlreadyRunning;
            claim.message = "the app already runs on " + dataRoot.string();
            return claim;
        }
        auto sent = LocalHandoffSocket::send(path, *url);
        if (sent) {
            claim.outcome = Outcome::HandedOver;
            claim.message = "handed the link to the app running on " + dataRoot.string();
            return claim;
        }
        if (sent.error().code() == LocalHandoffSocket::kRefused) {
            claim.outcome = Outcome::Refused;
            claim.message = sent.error().message();
            claim.exitStatus = 2;
            return claim;
        }
        // The other app ended between the two calls: try to hold it again.
    }
    claim.message = "cannot reach the app holding " + path.string();
    claim.outcome = Outcome::Refused;
    claim.exitStatus = 1;
    return claim;
}

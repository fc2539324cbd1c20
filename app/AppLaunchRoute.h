#pragma once
// AppLaunchRoute: a route given to the app from outside its windows: on
// its command line (`--open URL`, such as a desktop launcher's
// "kalvorsmart://panelEx?devId=...") or handed over by a later launch on
// the same data root. Only the app's own schemes are taken, at most
// kMaxBytes long and free of control characters. The route waits until
// the launch has restored the session and the current home has loaded
// (at most kMaxWaitSeconds on the platform clock), then goes through
// UIApplication::openURL as any outside URL does; signed out it waits for
// nothing, and the modules drop it as they drop any outside route then.
//
// Main queue only, except `acceptable`, which is pure.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

namespace AppLaunchRoute {

inline constexpr std::size_t kMaxBytes = 2048;
inline constexpr double kMaxWaitSeconds = 20;
inline constexpr double kPollSeconds = 0.2;

// Whether `url` may be opened as the app's own route.
bool acceptable(const std::string& url, const std::vector<std::string>& ownSchemes);
// The URL of `--open` (nullopt without one); an error for a missing,
// foreign or malformed one.
Result<std::optional<std::string>> fromArguments(const std::vector<std::string>& arguments,
    const std::vector<std::string>& ownSchemes);

// True once the route may go: signed out, or signed in with the current
// home loaded. Tests replace it.
using Readiness = std::function<bool()>;
bool sessionSettled();
void openWhenReady(const std::string& url, Readiness ready = sessionSettled);

} // namespace AppLaunchRoute

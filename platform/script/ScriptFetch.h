#pragma once
// ScriptFetch: the runtime's `fetch(url)` for scripts, kept narrow. Only
// HTTPS GETs to the hosts a native module allowed for the bridge (a robot
// panel: its own device's store host) are made; anything else is refused
// at once. Redirects are followed (at most 5) only while they stay on the
// first URL's host over HTTPS; one elsewhere is refused before it is
// requested. A body over kMaxBytes fails as it arrives (never held whole),
// and a fetch that has not ended within kTimeLimit seconds of the platform
// clock is cancelled. Each fetch
// settles its promise once: {status, ok, contentType, base64} or an Error
// with code (1 refused, 2 transport, 3 too large, 4 timed out) and domain
// "JVScriptFetchErrorDomain". Addresses are never logged.
//
//   bridge->fetchPolicy().allow("kalvor-robot.store.kalvor.test", sessionConfiguration);
//
// Thread-safety: allow() and clear() from any thread; the fetches run on
// the URL session's queue and settle on the bridge's queue.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/NSURLSessionConfiguration.h"
#include "platform/foundation/Value.h"

class ScriptFetchPolicy {
public:
    static constexpr double kTimeLimit = 15;
    static constexpr std::size_t kMaxBytes = 16u << 20;
    static constexpr const char* kErrorDomain = "JVScriptFetchErrorDomain";

    // Allows one host name (no port) with the session settings to reach it.
    void allow(const std::string& host, NSURLSessionConfiguration configuration);
    void clear();
    // The session settings for a URL, or nullopt when it is no HTTPS URL of
    // an allowed host.
    std::optional<NSURLSessionConfiguration> configurationFor(const std::string& url) const;

    // The host of an "https://host[:port]/..." URL; empty for anything else
    // (another scheme, user info, no host).
    static std::string httpsHost(const std::string& url);

private:
    mutable std::mutex m_lock;
    std::set<std::string> m_hosts;
    NSURLSessionConfiguration m_configuration;
};

// Starts one fetch; `done` gets the JSON the script's promise settles with,
// exactly once, on the queue the caller's own hops decide (any thread).
void scriptFetchStart(const ScriptFetchPolicy& policy, const std::string& url,
    std::function<void(const Value& outcome)> done);

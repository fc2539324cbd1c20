#pragma once
// CloudWebContainerCalls: the web container's calls.
//
//   "jarvo.m.client.url.conf.get" 1.0 (no session): the domain rules,
//       {"include": [...], "exclude": [...], "banned": [...]}, each a list of
//       host patterns; tests replace them with setRules().
//   "jarvo.m.token.get" 1.0 (session): a new web token for the signed-in
//       account, {"token": 32 hex digits, "expireTime": 900}; tokenOwner()
//       tells whom a token was given to while it is valid.
//
//   CloudWebContainerCalls::setRules(cloud, { {"localhost"}, {}, {"banned\\.kalvor\\.test"} });
//
// Thread-safety: any thread.

#include <optional>
#include <string>
#include <vector>

class LocalCloud;

class CloudWebContainerCalls {
public:
    static constexpr double kTokenLifetime = 900;

    struct Rules {
        std::vector<std::string> include;
        std::vector<std::string> exclude;
        std::vector<std::string> banned;
    };
    // Trusts "localhost", the host the local cloud's pages are opened under.
    static Rules defaultRules();

    static void registerInto(LocalCloud& cloud);
    static void setRules(LocalCloud& cloud, Rules rules);
    // The uid a valid token was issued to.
    static std::optional<std::string> tokenOwner(const LocalCloud& cloud, const std::string& token);
};

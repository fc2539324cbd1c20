#pragma once
// JVHybridDomainRulesManager: which web pages the app trusts. The cloud
// publishes three lists of host patterns ("jarvo.m.client.url.conf.get"):
// include, exclude and banned. They are kept in the key-value store, so the
// last lists in force survive restarts and a failed fetch.
//
//   JVHybridDomainRulesManager::sharedInstance()->updateDomainRulesWithCompleteBlock([] { ... });
//   JVHybridDomainRulesManager::matchRules("https://help.example.com/a");   // 1, 2 or 404
//   JVHybridDomainRulesManager::pageIsTrusted("https://help.example.com/a");
//
// A pattern is a regular expression over a whole host name, anchored at
// both ends, that matches the host itself or one of its dot-bounded
// suffixes: "example\.com" matches "example.com" and "a.example.com", never
// "badexample.com" or "example.com.evil.net". Host names are compared in
// lower case. Banned wins over exclude, exclude over include. A pattern
// that does not compile matches nothing.
//
// Results per host are cached until the next fetch that brings lists.
//
// Thread-safety: main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

class JarvoSmartRequest;

class JVHybridDomainRulesManager {
public:
    static constexpr const char* kIncludesKey = "hybrid_domain_rule_includes";
    static constexpr const char* kExcludesKey = "hybrid_domain_rule_excludes";
    static constexpr const char* kBannedKey = "hybrid_domain_rule_banned";
    static constexpr const char* kRulesApi = "jarvo.m.client.url.conf.get";

    static constexpr int kMatchTrusted = 1;
    static constexpr int kMatchUntrusted = 2;
    static constexpr int kMatchBanned = 404;

    static std::shared_ptr<JVHybridDomainRulesManager> sharedInstance();

    void updateDomainRules() { updateDomainRulesWithCompleteBlock(nullptr); }
    // The block runs once the request has ended, after success and failure alike.
    void updateDomainRulesWithCompleteBlock(std::function<void()> complete);
    bool hasSuccessfullyFetchedThisLaunch() const { return m_fetched; }

    static int matchRules(std::string_view url);
    // The scheme is one the rules know and, for pages, the host is trusted;
    // "about" and the app scheme pass.
    static bool urlValidation(std::string_view url);
    static bool schemeValidation(std::string_view url);
    static bool hostValidation(std::string_view url) { return matchRules(url) == kMatchTrusted; }
    // A scheme the system opens (tel:, mailto:, ...).
    static bool externalSchemeValidation(std::string_view url);
    static const std::vector<std::string>& schemes();
    // What may receive the token, the headers and the bridge: an https
    // page on a trusted host.
    static bool pageIsTrusted(std::string_view url);

    // Whether `host` is matched by `pattern` as a whole or as a dot-bounded suffix.
    static bool patternMatchesHost(const std::string& pattern, std::string_view host);

    static std::vector<std::string> includeList();
    static std::vector<std::string> excludeList();
    static std::vector<std::string> bannedList();
    static void setIncludeList(const std::vector<std::string>& list);
    static void setExcludeList(const std::vector<std::string>& list);
    static void setBannedList(const std::vector<std::string>& list);

    // Tests: forget the cache and the fetch flag.
    void reset();

private:
    int classifyHost(const std::string& host);

    bool m_fetched { false };
    std::shared_ptr<JarvoSmartRequest> m_service;
    std::map<std::string, int> m_matchResultsCache;
};

// The lower-cased scheme and host of an address; nothing when it does not parse.
struct JVHybridURLParts {
    std::string scheme;
    std::string host;
    static std::optional<JVHybridURLParts> of(std::string_view url);
};

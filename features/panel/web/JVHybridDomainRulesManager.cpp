/*
 * Decides how far a web page is trusted, judging by its address. An address is first reduced to a
 * lower-cased scheme and host; the host is then tested against the banned, exclude and include
 * lists from the key-value store, and the verdict is cached per host. A fetch that brings lists,
 * or a list setter, writes the store and then clears that cache, because old verdicts would
 * otherwise outlive the lists they came from. Host checks made through the static methods use the
 * shared instance and so its one cache.
 */
#include "features/panel/web/JVHybridDomainRulesManager.h"

#include <algorithm>
#include <regex>

#include "foundation/helpers/JVTextScan.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/JVRouteURL.h"
#include "sdk/base/api/JarvoSmartRequest.h"

namespace {

// Entries that are not strings are skipped, and a stored value that is not an array reads as an
// empty list, which matches no host.
std::vector<std::string> readList(const char* key)
{
    std::vector<std::string> out;
    Value stored = JVSLKVOperator::arrayValueForKey(key);
    if (!stored.isArray())
        return out;
    for (const auto& item : stored.arrayValue())
        if (item.isString())
            out.push_back(item.stringValue());
    return out;
}

void writeList(const char* key, const Value& list)
{
    // Anything but an array is stored as an empty one, so a fetched dictionary whose "include"
    // entry is no array empties that list instead of keeping the old one.
    JVSLKVOperator::setArrayValue(list.isArray() ? list : Value::array(), key);
}

Value arrayOf(const std::vector<std::string>& list)
{
    Value out = Value::array();
    for (const auto& item : list)
        out.append(Value(item));
    return out;
}

bool anyMatches(const std::vector<std::string>& patterns, std::string_view host)
{
    return std::any_of(patterns.begin(), patterns.end(),
        [host](const std::string& pattern) { return JVHybridDomainRulesManager::patternMatchesHost(pattern, host); });
}

} // namespace

std::optional<JVHybridURLParts> JVHybridURLParts::of(std::string_view url)
{
    auto parsed = JVRouteURL::URLWithString(url);
    if (!parsed || parsed->scheme().empty())
        return std::nullopt;
    JVHybridURLParts parts;
    parts.scheme = jvtext::asciiLowercase(parsed->scheme());
    // An address without a host still yields parts, with an empty host: scheme checks work on it,
    // while matchRules answers untrusted.
    parts.host = jvtext::asciiLowercase(parsed->host().value_or(""));
    return parts;
}

std::shared_ptr<JVHybridDomainRulesManager> JVHybridDomainRulesManager::sharedInstance()
{
    // Allocated once and not destroyed, so the manager stays usable while other statics are torn
    // down at exit.
    static auto& instance = *new auto(std::make_shared<JVHybridDomainRulesManager>());
    return instance;
}

// Forgets only what this instance remembers; the lists in the store stay in force.
void JVHybridDomainRulesManager::reset()
{
    m_fetched = false;
    m_matchResultsCache.clear();
}

void JVHybridDomainRulesManager::updateDomainRulesWithCompleteBlock(std::function<void()> complete)
{
    if (!m_service)
        m_service = std::make_shared<JarvoSmartRequest>();
    // Both callbacks need the block, but it can be moved only once, so they share it. It may be
    // empty, hence the test before each call.
    auto done = std::make_shared<std::function<void()>>(std::move(complete));
    std::weak_ptr<JVHybridDomainRulesManager> weak = sharedInstance();
    m_service->requestWithApiName(kRulesApi, Value(), "1.0",
        [weak, done](const Value& result) {
            if (auto self = weak.lock()) {
                if (result.isDictionary()) {
                    writeList(kIncludesKey, result["include"]);
                    writeList(kExcludesKey, result["exclude"]);
                    writeList(kBannedKey, result["banned"]);
                    self->m_matchResultsCache.clear();
                }
                // The lists, the cleared cache and this flag are all in place before the block
                // runs, so it can query the new rules. A failed request leaves all three as they
                // were.
                self->m_fetched = true;
            }
            if (*done)
                (*done)();
        },
        [done](const NSError&) {
            if (*done)
                (*done)();
        });
}

bool JVHybridDomainRulesManager::patternMatchesHost(const std::string& pattern, std::string_view host)
{
    if (host.empty() || pattern.empty())
        return false;
    std::regex expression;
    try {
        expression = std::regex(pattern, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        return false;
    }
    // The host itself, then every suffix that starts after a dot.
    for (std::size_t start = 0; start < host.size();) {
        // For "a.example.com" the candidates are "a.example.com", "example.com" and "com", and the
        // pattern "example\.com" matches the second. "badexample.com" gives only itself and "com",
        // so the same pattern fails.
        std::string candidate(host.substr(start));
        try {
            if (std::regex_match(candidate, expression))
                return true;
        } catch (const std::regex_error&) {
            // Matching can throw as well as compiling, when an expression proves too complex; that
            // too counts as no match.
            return false;
        }
        auto dot = host.find('.', start);
        if (dot == std::string_view::npos)
            break;
        // After a trailing dot, start equals the host's size and the loop ends without trying an
        // empty candidate.
        start = dot + 1;
    }
    return false;
}

// A host not yet cached costs a read of each list consulted and a fresh compilation of each
// pattern tried.
int JVHybridDomainRulesManager::classifyHost(const std::string& host)
{
    if (auto cached = m_matchResultsCache.find(host); cached != m_matchResultsCache.end())
        return cached->second;
    // The first list that matches decides. An exclude match gives the same value as this default,
    // yet it must be tested before include, or an include match would grant trust.
    int result = kMatchUntrusted;
    if (anyMatches(bannedList(), host))
        result = kMatchBanned;
    else if (anyMatches(excludeList(), host))
        result = kMatchUntrusted;
    else if (anyMatches(includeList(), host))
        result = kMatchTrusted;
    m_matchResultsCache[host] = result;
    return result;
}

// The scheme plays no part here: http and https addresses of one host get the same verdict.
int JVHybridDomainRulesManager::matchRules(std::string_view url)
{
    auto parts = JVHybridURLParts::of(url);
    if (!parts || parts->host.empty())
        return kMatchUntrusted;
    return sharedInstance()->classifyHost(parts->host);
}

const std::vector<std::string>& JVHybridDomainRulesManager::schemes()
{
    static const std::vector<std::string> list { "https", "http", "jarvosmart", "about", "file" };
    return list;
}

bool JVHybridDomainRulesManager::schemeValidation(std::string_view url)
{
    auto parts = JVHybridURLParts::of(url);
    return parts && std::find(schemes().begin(), schemes().end(), parts->scheme) != schemes().end();
}

// Not the plain opposite of schemeValidation: both return false for an address that does not
// parse.
bool JVHybridDomainRulesManager::externalSchemeValidation(std::string_view url)
{
    auto parts = JVHybridURLParts::of(url);
    return parts && std::find(schemes().begin(), schemes().end(), parts->scheme) == schemes().end();
}

bool JVHybridDomainRulesManager::urlValidation(std::string_view url)
{
    auto parts = JVHybridURLParts::of(url);
    if (!parts)
        return false;
    // These two pass without a host check. Any other scheme goes to pageIsTrusted, which accepts
    // https alone, so http and file addresses fail here.
    if (parts->scheme == "jarvosmart" || parts->scheme == "about")
        return true;
    return pageIsTrusted(url);
}

bool JVHybridDomainRulesManager::pageIsTrusted(std::string_view url)
{
    auto parts = JVHybridURLParts::of(url);
    // Token and headers never travel in the clear: http pages are not trusted.
    return parts && parts->scheme == "https" && matchRules(url) == kMatchTrusted;
}

std::vector<std::string> JVHybridDomainRulesManager::includeList() { return readList(kIncludesKey); }
std::vector<std::string> JVHybridDomainRulesManager::excludeList() { return readList(kExcludesKey); }
std::vector<std::string> JVHybridDomainRulesManager::bannedList() { return readList(kBannedKey); }

void JVHybridDomainRulesManager::setIncludeList(const std::vector<std::string>& list)
{
    writeList(kIncludesKey, arrayOf(list));
    // Verdicts reached under the old list must go, or hosts already asked about would keep them.
    sharedInstance()->m_matchResultsCache.clear();
}

void JVHybridDomainRulesManager::setExcludeList(const std::vector<std::string>& list)
{
    writeList(kExcludesKey, arrayOf(list));
    sharedInstance()->m_matchResultsCache.clear();
}

void JVHybridDomainRulesManager::setBannedList(const std::vector<std::string>& list)
{
    writeList(kBannedKey, arrayOf(list));
    sharedInstance()->m_matchResultsCache.clear();
}

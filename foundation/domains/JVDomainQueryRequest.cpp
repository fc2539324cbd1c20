/*
 * Keeps two dictionaries in the key-value store and replaces them from the cloud. Both update
 * methods go through refresh(), which sends the request through the installed host and writes the
 * store before it calls success, so a callback that reads the cache runs after the write. Success
 * means that an answer came, not that a list was stored.
 */
#include "foundation/domains/JVDomainQueryRequest.h"

#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/log/JVLogLibraryHost.h"
#include "platform/foundation/Dispatch.h"

namespace {

inline constexpr const char* kDomainErrorDomain = "JVDomainQueryErrorDomain";

Value cached(const std::string& key)
{
    Value v = JVSLKVOperator::objectValueForKey_objectClass(key, "NSDictionary");
    // A stored value of another type reads as nil, just like no cache at all.
    return v.isDictionary() ? v : Value();
}

void refresh(const std::string& api, const Value& params, const std::string& cacheKey,
    JVDomainQueryRequest::Success success, JVDomainQueryRequest::Failure failure)
{
    auto host = JVLogLibraryHost::installed();
    if (!host) {
        // Posted to the main queue rather than called here, so the caller's failure never runs
        // before this function has returned.
        DispatchQueue::main()->async([failure] {
            if (failure)
                failure(NSError(kDomainErrorDomain, -1, "no cloud request host"));
        });
        return;
    }
    host->requestWithApiName(api, params, JVDomainQueryRequest::kApiVersion,
        [cacheKey, success](const Value& result) {
            if (result.isDictionary() && !result.isEmpty())
                JVSLKVOperator::setObjectValue(result, cacheKey);
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

} // namespace

// A region "EU" gives "JVDomainQuery_domain/EU"; with no host or no region the key ends in
// "(null)".
std::string JVDomainQueryRequest::domainCacheKey()
{
    auto host = JVLogLibraryHost::installed();
    std::optional<std::string> region = host ? host->regionCode() : std::nullopt;
    // The platform's "%@" of a missing region.
    return "JVDomainQuery_domain/" + region.value_or("(null)");
}

Value JVDomainQueryRequest::getCacheDomainList() { return cached(domainCacheKey()); }

Value JVDomainQueryRequest::getCacheURLList() { return cached(kURLCacheKey); }

void JVDomainQueryRequest::updateLocalDomainListWithSuccess(Success success, Failure failure)
{
    // The key is worked out before the request leaves, so an answer that arrives after a region
    // change is still stored under the region current at the start.
    refresh(kDomainApi, Value::dict({ { "bizCode", "ALL" } }), domainCacheKey(), std::move(success),
        std::move(failure));
}

void JVDomainQueryRequest::updateLocalURLListWithSuccess(Success success, Failure failure)
{
    refresh(kURLApi, Value(), kURLCacheKey, std::move(success), std::move(failure));
}

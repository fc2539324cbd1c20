#pragma once
// JVDomainQueryRequest: refreshes the two cached lists of page addresses
// from the cloud, through the request host (JVLogLibraryHost):
//
//   - business domains, "jarvo.m.app.domain.query" 2.0 {"bizCode": "ALL"},
//     cached per region under "JVDomainQuery_domain/<region>";
//   - app links, "jarvo.m.app.build.common.get" 2.0, cached under
//     "JVDomainQuery_url".
//
// Both caches live in the key-value store's object key space and survive
// restarts. A refresh that fails or answers an empty or non-object result
// keeps the cache as it was.
//
//   JVDomainQueryRequest::updateLocalURLListWithSuccess([] { ... }, [](const NSError&) { ... });
//
// Thread-safety: start from any thread; callbacks run on the main queue.

#include <functional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVDomainQueryRequest {
public:
    static constexpr const char* kDomainApi = "jarvo.m.app.domain.query";
    static constexpr const char* kURLApi = "jarvo.m.app.build.common.get";
    static constexpr const char* kApiVersion = "2.0";
    static constexpr const char* kURLCacheKey = "JVDomainQuery_url";

    using Success = std::function<void()>;
    using Failure = std::function<void(const NSError& error)>;

    // "JVDomainQuery_domain/<region of the signed-in user>".
    static std::string domainCacheKey();
    // The cached dictionaries, nil when none.
    static Value getCacheDomainList();
    static Value getCacheURLList();

    static void updateLocalDomainListWithSuccess(Success success, Failure failure);
    static void updateLocalURLListWithSuccess(Success success, Failure failure);
};

#pragma once
// JVDomainQuery: lookups in the cached business-domain and app-link lists,
// refreshing a list from the cloud when its cache is empty.
//
//   JVDomainQuery::getDomainWithBizCode("faq", "mesh4",
//       [](std::shared_ptr<JVDomainQueryModel> entry) { ... },   // nullptr: not listed
//       [](const NSError& error) { ... });
//
// An unknown code or key is not an error: success gets nothing. Callbacks
// are optional; they run on the main queue when a refresh was needed and
// on the calling thread when the cache answered.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/domains/JVDomainQueryModel.h"
#include "platform/foundation/NSError.h"

class JVDomainQuery {
public:
    using Failure = std::function<void(const NSError& error)>;
    using ListSuccess = std::function<void(const std::optional<std::vector<std::shared_ptr<JVDomainQueryModel>>>& list)>;
    using EntrySuccess = std::function<void(const std::shared_ptr<JVDomainQueryModel>& entry)>;
    using URLSuccess = std::function<void(const std::optional<std::string>& url)>;

    static void getDomainListWithBizCode(const std::string& bizCode, ListSuccess success, Failure failure);
    static void getDomainWithBizCode(const std::string& bizCode, const std::optional<std::string>& key,
        EntrySuccess success, Failure failure);
    static void getURLWithKey(const std::string& key, URLSuccess success, Failure failure);

    // The entries of a code in a domain list: nothing unless a non-empty
    // array.
    static std::optional<std::vector<std::shared_ptr<JVDomainQueryModel>>> entriesOfBizCode(const Value& list,
        const std::string& bizCode);
};

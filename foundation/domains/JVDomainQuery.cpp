/*
 * Answers lookups from two cached lists and asks JVDomainQueryRequest to refresh a list whose
 * cache is empty. After a refresh the success path reads the cache again, since the update
 * callback carries no data. The single-entry lookup is built on the list lookup and picks from its
 * result.
 */
#include "foundation/domains/JVDomainQuery.h"

#include "foundation/domains/JVDomainQueryRequest.h"

// Elements that are not dictionaries are dropped, so a list made only of those gives an empty
// vector, not nullopt.
std::optional<std::vector<std::shared_ptr<JVDomainQueryModel>>> JVDomainQuery::entriesOfBizCode(const Value& list,
    const std::string& bizCode)
{
    if (bizCode.empty())
        return std::nullopt;
    const Value& entries = list[bizCode];
    if (!entries.isArray() || entries.isEmpty())
        return std::nullopt;
    std::vector<std::shared_ptr<JVDomainQueryModel>> out;
    for (const Value& e : entries.arrayValue())
        if (auto m = JVDomainQueryModel::fromJSON(e))
            out.push_back(std::move(m));
    return out;
}

void JVDomainQuery::getDomainListWithBizCode(const std::string& bizCode, ListSuccess success, Failure failure)
{
    Value cachedList = JVDomainQueryRequest::getCacheDomainList();
    // Any non-empty cache is taken as the answer: a code it lacks yields nullopt and starts no
    // refresh.
    if (!cachedList.isEmpty()) {
        if (success)
            success(entriesOfBizCode(cachedList, bizCode));
        return;
    }
    JVDomainQueryRequest::updateLocalDomainListWithSuccess(
        [bizCode, success] {
            if (success)
                success(entriesOfBizCode(JVDomainQueryRequest::getCacheDomainList(), bizCode));
        },
        std::move(failure));
}

void JVDomainQuery::getDomainWithBizCode(const std::string& bizCode, const std::optional<std::string>& key,
    EntrySuccess success, Failure failure)
{
    if (!key) {
        if (success)
            success(nullptr);
        return;
    }
    // The key is copied into the closure because the callback may run after the caller's string is
    // gone.
    getDomainListWithBizCode(bizCode,
        [key = *key, success](const std::optional<std::vector<std::shared_ptr<JVDomainQueryModel>>>& list) {
            std::shared_ptr<JVDomainQueryModel> found;
            if (list)
                for (const auto& m : *list)
                    if (m->key == key) {
                        // With duplicate keys the first entry in list order wins.
                        found = m;
                        break;
                    }
            if (success)
                success(found);
        },
        std::move(failure));
}

void JVDomainQuery::getURLWithKey(const std::string& key, URLSuccess success, Failure failure)
{
    // Holds its own copy of the key, so it can serve both the cached path and the later callback.
    // A value that is not text counts as not listed.
    auto urlOf = [key](const Value& list) -> std::optional<std::string> {
        const Value& v = list[key];
        if (v.isString())
            return *v.asString();
        return std::nullopt;
    };
    if (key.empty()) {
        if (success)
            success(std::nullopt);
        return;
    }
    Value cachedList = JVDomainQueryRequest::getCacheURLList();
    if (!cachedList.isEmpty()) {
        if (success)
            success(urlOf(cachedList));
        return;
    }
    JVDomainQueryRequest::updateLocalURLListWithSuccess(
        [success, urlOf] {
            if (success)
                success(urlOf(JVDomainQueryRequest::getCacheURLList()));
        },
        std::move(failure));
}

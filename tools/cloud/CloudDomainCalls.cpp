#include "tools/cloud/CloudDomainCalls.h"

#include <map>
#include <mutex>

#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

struct DomainLists {
    std::map<std::string, Value> domainsByRegion;
    Value links { Value::dict() };
};

std::mutex& domainListsLock()
{
    static std::mutex m;
    return m;
}

std::map<const LocalCloud*, DomainLists>& domainLists()
{
    static std::map<const LocalCloud*, DomainLists> c;
    return c;
}

} // namespace

void CloudDomainCalls::registerInto(LocalCloud& cloud)
{
    {
        std::lock_guard guard(domainListsLock());
        domainLists()[&cloud] = DomainLists {};
    }
    cloud.whenDestroyed([key = &cloud] {
        std::lock_guard guard(domainListsLock());
        domainLists().erase(key);
    });
    cloud.registerApi("jarvo.m.app.domain.query", CloudApiEntry { { "2.0" }, true, [](CloudCallContext& call) {
        std::string bizCode = call.params["bizCode"].stringValue();
        if (bizCode.empty())
            return CloudReply::error("PARAM_ERROR", "bizCode is required");
        auto account = call.cloud.store().account(call.session->uid);
        std::string region = account ? account->regionCode : "";
        std::lock_guard guard(domainListsLock());
        auto& lists = domainLists()[&call.cloud];
        auto it = lists.domainsByRegion.find(region);
        Value all = it == lists.domainsByRegion.end() ? Value::dict() : it->second;
        if (bizCode == "ALL")
            return CloudReply::ok(all);
        Value one = Value::dict();
        if (all.contains(bizCode))
            one.set(bizCode, all[bizCode]);
        return CloudReply::ok(one);
    } });
    cloud.registerApi("jarvo.m.app.build.common.get", CloudApiEntry { { "2.0" }, false, [](CloudCallContext& call) {
        std::lock_guard guard(domainListsLock());
        return CloudReply::ok(domainLists()[&call.cloud].links);
    } });
}

void CloudDomainCalls::setDomains(LocalCloud& cloud, const std::string& regionCode, const Value& domains)
{
    std::lock_guard guard(domainListsLock());
    domainLists()[&cloud].domainsByRegion[regionCode] = domains;
}

void CloudDomainCalls::setAppLinks(LocalCloud& cloud, const Value& links)
{
    std::lock_guard guard(domainListsLock());
    domainLists()[&cloud].links = links;
}

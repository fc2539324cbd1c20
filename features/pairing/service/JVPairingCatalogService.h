#pragma once
// JVPairingCatalogService: the pairing pages' catalogue calls and their
// caches (docs/protocols.md 38): the level-1 list with the first
// category's groups, one category's groups, and the last answers of both
// kept per app language in the key-value store, so a page shows the
// cached catalogue before the cloud answers.
//
//   auto service = std::make_shared<JVPairingCatalogService>();
//   service->getLevelOneList([](const JVACategoryModel& m) { ... }, [](const NSError& e) { ... });
//
// Thread rule: main queue; exactly one block runs, on the main queue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/pairing/model/JVPairingModels.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVPairingCatalogService {
public:
    static constexpr const char* kLevelOneApi = "jarvo.m.category.scheme.level.one.list";
    static constexpr const char* kSubListApi = "jarvo.m.category.scheme.sub.list";
    using Failure = std::function<void(const NSError&)>;

    // Also rewrites the level-1 cache and the first category's group cache.
    void getLevelOneList(std::function<void(const JVACategoryModel&)> completion, Failure failure);
    // Also rewrites the category's group cache.
    void getLevelOtherList(const std::string& level1Code, const std::string& type,
        std::function<void(const std::vector<JVACategoryLevel2Model>&)> completion, Failure failure);

    // One page of the product search: {"searchKey", "pageNo", "pageSize"}.
    struct SearchPage {
        std::int64_t pageNo { 0 };
        std::int64_t totalPage { 0 };
        std::vector<JVDeviceCategoryModel> productList;
    };
    static constexpr const char* kSearchApi = "jarvo.m.product.info.app.search";
    static constexpr const char* kClickApi = "jarvo.m.product.click.number.add";
    void getSearchResult(const Value& params, std::function<void(const SearchPage&)> completion, Failure failure);
    // Counts a product picked from search; nobody waits for the answer.
    void pushProductInfo(const std::string& pid);

    // The new-user guide's pages ("jarvo.m.common.lead.tip", {"type": 1}).
    static constexpr const char* kLeadApi = "jarvo.m.common.lead.tip";
    void getNewerLeadInfo(std::function<void(const std::vector<JVActivatorLeadModel>&)> completion, Failure failure);
    // Whether the cloud offers product search here (docs/protocols.md
    // 30.14): the browser's search strip shows only after a true answer.
    void getSearchStatus(std::function<void(bool)> completion, Failure failure);
    // The remote switch of the new pairing interaction and its guide
    // (group "activator", name "guide", key "use_new_interaction"; off
    // when the configuration hub holds nothing).
    static bool useNewInteraction();
    // Set once the browser's guide was closed: it is shown once.
    static constexpr const char* kLeadShownKey = "cache_lead_activator_info";

    static std::vector<JVACategoryLevel1Model> cachedLevelOneList();
    static std::vector<JVACategoryLevel2Model> cachedLevelTwoList(const std::string& level1Code);
    static std::string levelOneCacheKey();
    static std::string levelTwoCacheKey(const std::string& level1Code);

    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }

private:
    std::shared_ptr<JarvoSmartRequest> request();
    std::shared_ptr<JarvoSmartRequest> m_request;
};

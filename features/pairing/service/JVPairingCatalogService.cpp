#include "features/pairing/service/JVPairingCatalogService.h"

#include "foundation/config/JVConfigHub.h"
#include "foundation/config/JVConfigUsage.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSLocaleJVLanguage.h"

JV_CONFIG_USAGE("activator", "guide");

namespace {

std::string catalogueLanguage() { return JV_SystemLanguage().value_or(""); }

} // namespace

std::string JVPairingCatalogService::levelOneCacheKey()
{
    return "cache_levelOne_categoryList_info" + catalogueLanguage();
}

std::string JVPairingCatalogService::levelTwoCacheKey(const std::string& level1Code)
{
    return "cache_categorySubList_info" + level1Code + catalogueLanguage();
}

std::vector<JVACategoryLevel1Model> JVPairingCatalogService::cachedLevelOneList()
{
    return JVACategoryLevel1ListFromJSON(JVSLKVOperator::arrayValueForKey(levelOneCacheKey()));
}

std::vector<JVACategoryLevel2Model> JVPairingCatalogService::cachedLevelTwoList(const std::string& level1Code)
{
    if (level1Code.empty())
        return {};
    return JVACategoryLevel2ListFromJSON(JVSLKVOperator::arrayValueForKey(levelTwoCacheKey(level1Code)));
}

std::shared_ptr<JarvoSmartRequest> JVPairingCatalogService::request()
{
    return m_request ? m_request : std::make_shared<JarvoSmartRequest>();
}

void JVPairingCatalogService::getLevelOneList(std::function<void(const JVACategoryModel&)> completion, Failure failure)
{
    request()->requestWithApiName(kLevelOneApi, Value::dict(), "1.0",
        [completion](const Value& result) {
            JVACategoryModel model = JVACategoryModel::fromJSON(result);
            if (completion)
                completion(model);
            JVSLKVOperator::setArrayValue(JVACategoryLevel1ListToJSON(model.level1List), levelOneCacheKey());
            if (!model.level1List.empty() && !model.level1List.front().level1Code.empty())
                JVSLKVOperator::setArrayValue(JVACategoryLevel2ListToJSON(model.defaultLevel2List),
                    levelTwoCacheKey(model.level1List.front().level1Code));
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVPairingCatalogService::getLevelOtherList(const std::string& level1Code, const std::string& type,
    std::function<void(const std::vector<JVACategoryLevel2Model>&)> completion, Failure failure)
{
    request()->requestWithApiName(kSubListApi, Value::dict({ { "levelOneCode", level1Code }, { "type", type } }), "1.0",
        [completion, level1Code](const Value& result) {
            if (completion)
                completion(JVACategoryLevel2ListFromJSON(result));
            if (result.isArray() && !level1Code.empty())
                JVSLKVOperator::setArrayValue(result, levelTwoCacheKey(level1Code));
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVPairingCatalogService::getSearchResult(const Value& params, std::function<void(const SearchPage&)> completion,
    Failure failure)
{
    request()->requestWithApiName(kSearchApi, params, "1.0",
        [completion](const Value& result) {
            SearchPage page;
            page.pageNo = result["pageNo"].intValue();
            page.totalPage = result["totalPage"].intValue();
            for (const auto& item : result["productList"].arrayValue())
                if (item.isDictionary())
                    page.productList.push_back(JVDeviceCategoryModel::fromJSON(item));
            if (completion)
                completion(page);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVPairingCatalogService::pushProductInfo(const std::string& pid)
{
    // Held by its own blocks until the one answer.
    auto held = request();
    held->requestWithApiName(kClickApi, Value::dict({ { "pid", pid } }), "1.0", [held](const Value&) { },
        [held](const NSError&) { });
}

void JVPairingCatalogService::getNewerLeadInfo(std::function<void(const std::vector<JVActivatorLeadModel>&)> completion,
    Failure failure)
{
    JVAddDeviceService::getNewerLeadInfo(
        [completion](const JVCommonLeadModel& guide) {
            if (completion)
                completion(guide.activatorLeadList);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        },
        request());
}

void JVPairingCatalogService::getSearchStatus(std::function<void(bool)> completion, Failure failure)
{
    JVAddDeviceService::getSearchStatusSuccess(std::move(completion), std::move(failure), request());
}

bool JVPairingCatalogService::useNewInteraction()
{
    Value v = JVConfigHub::valueForKey("use_new_interaction", "guide", "activator");
    if (v.isString())
        return v.stringValue() == "1" || v.stringValue() == "true";
    return v.isNumber() || v.isBool() ? v.boolValue() : false;
}

/*
 * Serves the pairing catalogue, the guide pages and the sub-device products from three documents
 * in the cloud's store. The put functions check a whole list and then replace its document; the
 * handlers read that document afresh on each call, so a replacement shows at the next request. A
 * missing document, or one whose list is not an array, is answered as an empty list and not as an
 * error.
 */
#include "tools/cloud/CloudCategoryCalls.h"

#include <string>

#include "tools/cloud/CloudApi.h"
#include "tools/cloud/CloudErrorDomain.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// Document kinds and the id are the contract between the put functions and the handlers: both
// sides must use the same pair.
constexpr const char* kCatalogueKind = "pairingCatalogue";
// Shared by all three kinds, each of which keeps a single document under it.
constexpr const char* kCatalogueId = "default";

// Always returns an array, so callers can count and index it without further checks.
Value storedCatalogue(LocalCloud& cloud)
{
    auto doc = cloud.store().document(kCatalogueKind, kCatalogueId);
    return doc && (*doc)["level1"].isArray() ? (*doc)["level1"] : Value::array({});
}

// Copies named fields instead of removing "groups", so a field newly added to the records stays
// out of the level-1 answer until it is listed here.
Value withoutGroups(const Value& record)
{
    return Value::dict({ { "name", record["name"] }, { "level1Code", record["level1Code"] }, { "type", record["type"] } });
}

Value groupsOf(const Value& record) { return record["groups"].isArray() ? record["groups"] : Value::array({}); }

CloudReply levelOne(CloudCallContext& call)
{
    Value catalogue = storedCatalogue(call.cloud);
    Value list = Value::array({});
    for (std::size_t i = 0; i < catalogue.count(); ++i)
        list.append(withoutGroups(catalogue[i]));
    // The first record's groups are the default, so the order given to putCatalogue matters. The
    // count is checked first because an empty catalogue has no record 0.
    Value defaults = catalogue.count() ? groupsOf(catalogue[0]) : Value::array({});
    return CloudReply::ok(Value::dict({ { "level1List", list }, { "defaultLevel2List", defaults },
        { "defaultWglist", Value::array({}) } }));
}

CloudReply subList(CloudCallContext& call)
{
    std::string code = call.params["levelOneCode"].stringValue();
    if (code.empty())
        return CloudReply::error("PARAM_ERROR", "levelOneCode is needed");
    Value catalogue = storedCatalogue(call.cloud);
    // The first record with the code wins if several share it. An unknown code gets an empty list;
    // only a missing one is an error.
    for (std::size_t i = 0; i < catalogue.count(); ++i)
        if (catalogue[i]["level1Code"].stringValue() == code)
            return CloudReply::ok(groupsOf(catalogue[i]));
    return CloudReply::ok(Value::array({}));
}

constexpr const char* kLeadKind = "pairingLeadTips";

CloudReply leadTips(CloudCallContext& call)
{
    const Value& type = call.params["type"];
    if (!type.isNumber() && !type.isString())
        return CloudReply::error("PARAM_ERROR", "type is needed");
    // Only type 1 has stored pages; other types succeed with an empty list.
    if (type.intValue() != 1)
        return CloudReply::ok(Value::dict({ { "activatorLeadList", Value::array({}) } }));
    auto doc = call.cloud.store().document(kLeadKind, kCatalogueId);
    Value pages = doc && (*doc)["pages"].isArray() ? (*doc)["pages"] : Value::array({});
    return CloudReply::ok(Value::dict({ { "activatorLeadList", pages } }));
}

constexpr const char* kSubDeviceKind = "pairingSubDeviceCategories";

CloudReply subDeviceList(CloudCallContext& call)
{
    const Value& kind = call.params["capability"];
    std::int64_t mask = kind.isNumber() || kind.isString() ? kind.intValue() : 0;
    // Exactly one of the two kinds must be asked for: 0x5000, which combines both bits, is
    // refused.
    if (mask != 0x1000 && mask != 0x4000)
        return CloudReply::error("PARAM_ERROR", "capability is 4096 or 16384");
    auto doc = call.cloud.store().document(kSubDeviceKind, kCatalogueId);
    Value products = doc && (*doc)["products"].isArray() ? (*doc)["products"] : Value::array({});
    Value list = Value::array({});
    // A product's own capability may hold several bits. One with 0x5000 is listed for 0x1000 and
    // for 0x4000.
    for (std::size_t i = 0; i < products.count(); ++i)
        if (products[i]["capability"].intValue() & mask)
            list.append(products[i]);
    return CloudReply::ok(list);
}

} // namespace

// The handlers are plain functions that take everything they need from the call context, so
// nothing here has to outlive registration.
void CloudCategoryCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi(kSubDeviceApi, CloudApiEntry { { "1.0" }, true, subDeviceList });
    cloud.registerApi(kLevelOneApi, CloudApiEntry { { "1.0" }, true, levelOne });
    cloud.registerApi(kSubListApi, CloudApiEntry { { "1.0" }, true, subList });
    cloud.registerApi(kLeadApi, CloudApiEntry { { "1.0" }, true, leadTips });
}

Status CloudCategoryCalls::putCatalogue(LocalCloud& cloud, const Value& level1Records)
{
    if (!level1Records.isArray())
        return makeError(kLocalCloudErrorDomain, 41, "the catalogue is a list of level-1 records");
    // All records are checked before the write, so a refused list leaves the stored catalogue as
    // it was. The code is required because the sub-list call finds records by it.
    for (std::size_t i = 0; i < level1Records.count(); ++i)
        if (level1Records[i]["level1Code"].stringValue().empty())
            return makeError(kLocalCloudErrorDomain, 41, "a level-1 record needs its code");
    return cloud.store().putDocument(kCatalogueKind, kCatalogueId, Value::dict({ { "level1", level1Records } }));
}

Status CloudCategoryCalls::putLeadTips(LocalCloud& cloud, const Value& pages)
{
    if (!pages.isArray())
        return makeError(kLocalCloudErrorDomain, 41, "the guide is a list of pages");
    // Pages are rebuilt with just the three known fields; others in the input are not stored. A
    // bad page returns before the write, so the earlier guide stays.
    Value kept = Value::array({});
    for (std::size_t i = 0; i < pages.count(); ++i) {
        if (pages[i]["title"].stringValue().empty())
            return makeError(kLocalCloudErrorDomain, 41, "a guide page needs its title");
        kept.append(Value::dict({ { "iconUrl", pages[i]["iconUrl"].stringValue() }, { "title", pages[i]["title"] },
            { "desText", pages[i]["desText"].stringValue() } }));
    }
    return cloud.store().putDocument(kLeadKind, kCatalogueId, Value::dict({ { "pages", kept } }));
}

Status CloudCategoryCalls::putSubDeviceCategories(LocalCloud& cloud, const Value& products)
{
    if (!products.isArray())
        return makeError(kLocalCloudErrorDomain, 41, "the sub-device products are a list");
    // Products are stored whole, including "capability", which the sub-device call filters on.
    // Only the pid is checked here.
    for (std::size_t i = 0; i < products.count(); ++i)
        if (products[i]["pid"].stringValue().empty())
            return makeError(kLocalCloudErrorDomain, 41, "a sub-device product needs its pid");
    return cloud.store().putDocument(kSubDeviceKind, kCatalogueId, Value::dict({ { "products", products } }));
}

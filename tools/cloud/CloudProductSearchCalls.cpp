/*
 * Searches the pairing catalogue by product name and counts the products picked. Both calls walk
 * the catalogue document afresh through one helper that flattens its levels, so a catalogue change
 * shows on the next call. Search filters that list and cuts out one page; click checks the product
 * id against it before raising a stored counter, which clicks() reads back.
 */
#include "tools/cloud/CloudProductSearchCalls.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "tools/cloud/CloudApi.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kClicksKind = "productClicks";

// Folds byte by byte, so in the default C locale only ASCII letters lose their case: "LAMP" finds
// "lamp", but "É" does not find "é". The unsigned char parameter matters, since std::tolower is
// undefined for negative values.
std::string searchFolded(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Every product of the catalogue once (by product id and name), in catalogue order.
Value catalogueProducts(LocalCloud& cloud)
{
    Value out = Value::array({});
    std::set<std::string> seen;
    // Without a catalogue the list is empty: a search then answers total 0 and a click NOT_EXISTS.
    auto doc = cloud.store().document("pairingCatalogue", "default");
    if (!doc)
        return out;
    // The newline keeps the two halves of the key apart; without it "a" + "bc" and "ab" + "c"
    // would count as one product. The same id under two names stays in the list twice.
    for (const auto& level1 : (*doc)["level1"].arrayValue())
        for (const auto& group : level1["groups"].arrayValue())
            for (const auto& product : group["level3Items"].arrayValue())
                if (seen.insert(product["pid"].stringValue() + "\n" + product["name"].stringValue()).second)
                    out.append(product);
    return out;
}

CloudReply search(CloudCallContext& call)
{
    const Value& key = call.params["searchKey"];
    std::string text = key.stringValue();
    // The limit counts characters, not bytes: 50 Chinese characters pass although they take 150
    // bytes.
    if (!key.isString() || text.empty() || utf8CharacterCount(text) > CloudProductSearchCalls::kSearchKeyLimit)
        return CloudReply::error("PARAM_ERROR", "searchKey has 1 to 50 characters");
    std::int64_t pageNo = call.params["pageNo"].isNil() ? 1 : call.params["pageNo"].intValue();
    std::int64_t pageSize = call.params["pageSize"].isNil() ? 10 : call.params["pageSize"].intValue();
    if (pageNo < 1 || pageSize < 1 || pageSize > CloudProductSearchCalls::kPageSizeLimit)
        return CloudReply::error("PARAM_ERROR", "pageNo from 1, pageSize 1 to 50");
    std::string wanted = searchFolded(text);
    std::vector<Value> found;
    Value products = catalogueProducts(call.cloud);
    for (const auto& product : products.arrayValue())
        if (searchFolded(product["name"].stringValue()).find(wanted) != std::string::npos)
            found.push_back(product);
    std::int64_t total = std::int64_t(found.size());
    // Rounds up: 21 products at 10 a page give (21 + 9) / 10 = 3 pages, and none give 0.
    std::int64_t totalPage = (total + pageSize - 1) / pageSize;
    Value page = Value::array({});
    // Page 3 of those 21 runs from 20 to min(21, 30), one product. A page past the end gives an
    // empty list with the true total.
    for (std::int64_t i = (pageNo - 1) * pageSize; i < std::min(total, pageNo * pageSize); ++i)
        page.append(found[std::size_t(i)]);
    return CloudReply::ok(Value::dict({ { "pageNo", pageNo }, { "pageSize", pageSize }, { "totalPage", totalPage },
        { "total", total }, { "productList", page } }));
}

CloudReply click(CloudCallContext& call)
{
    std::string pid = call.params["pid"].stringValue();
    if (pid.empty() || pid.size() > 64)
        return CloudReply::error("PARAM_ERROR", "pid has 1 to 64 characters");
    // Only ids found in the catalogue get a counter, so made-up ids leave no documents in the
    // store.
    bool known = false;
    Value products = catalogueProducts(call.cloud);
    for (const auto& product : products.arrayValue())
        known = known || product["pid"].stringValue() == pid;
    if (!known)
        return CloudReply::error("NOT_EXISTS", "no such product in the catalogue");
    std::int64_t count = CloudProductSearchCalls::clicks(call.cloud, pid) + 1;
    if (auto stored = call.cloud.store().putDocument(kClicksKind, pid, Value::dict({ { "count", count } })); !stored)
        return CloudReply::error("JARVO_COMMON_ERROR", stored.error().message());
    return CloudReply::ok(true);
}

} // namespace

void CloudProductSearchCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi(kSearchApi, CloudApiEntry { { "1.0" }, true, search });
    cloud.registerApi(kClickApi, CloudApiEntry { { "1.0" }, true, click });
}

// A product without a counter document counts as 0, so its first click stores 1.
std::int64_t CloudProductSearchCalls::clicks(LocalCloud& cloud, const std::string& pid)
{
    auto doc = cloud.store().document(kClicksKind, pid);
    return doc ? (*doc)["count"].intValue() : 0;
}

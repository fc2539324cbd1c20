#pragma once
// CloudShopCalls: the shop page of a product, from a fixed table:
//
//   "jarvo.seller.commodity.url.get" 1.0 (session)
//       {"input": {"pid": product id, "site": country code}}
//       -> {"commodityStatus": 1, "path": "goods/<page>"} for a product of the
//          table, {"commodityStatus": 0} for any other
//
// The path is relative to the "smart_mall"/"home" business domain.
// docs/protocols.md, section 28.
//
// Thread-safety: stateless handlers.

#include <optional>
#include <string>

class LocalCloud;

class CloudShopCalls {
public:
    static void registerInto(LocalCloud& cloud);
    // The table's page path of a product, nullopt when it has none.
    static std::optional<std::string> pathOf(const std::string& productId);
};

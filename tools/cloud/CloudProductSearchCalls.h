#pragma once
// CloudProductSearchCalls: the add-device pages' product search over the
// pairing catalogue (CloudCategoryCalls), and the count of products picked
// from it (docs/protocols.md 38.3).
//
// Thread-safety: handlers run on server threads; the store locks.

#include <cstdint>
#include <string>

class LocalCloud;

class CloudProductSearchCalls {
public:
    static constexpr const char* kSearchApi = "jarvo.m.product.info.app.search";
    static constexpr const char* kClickApi = "jarvo.m.product.click.number.add";
    static constexpr std::size_t kSearchKeyLimit = 50;
    static constexpr std::int64_t kPageSizeLimit = 50;

    static void registerInto(LocalCloud& cloud);
    // How often the product was picked from search.
    static std::int64_t clicks(LocalCloud& cloud, const std::string& pid);
};

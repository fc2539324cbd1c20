#pragma once
// JVAPPStoreHelper: this app's store id and its store page. The id comes
// from the store's lookup service (query by bundle identifier) at the
// address the brand names in custom.json ("app_store_lookup_url"); the
// page address is the brand's "app_store_page_url" with the id appended.
// Both must be https; without them every call takes its failure road.
//
//   JVAPPStoreHelper::gotoAppStore([] { hideHud(); }, [] { hideHud(); });
//
// Thread-safety: start on the main thread; blocks run on the main queue,
// exactly one of them per call.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class JVAPPStoreHelper {
public:
    // The id from a lookup answer: "resultCount" 1 and the first result's
    // "trackId"; nothing for any other body.
    static std::optional<std::int32_t> appIdFromLookupAnswer(const std::string& body);

    static void getAppId(std::function<void(std::int32_t)> success, std::function<void()> failure);
    static void gotoAppStore(std::int64_t appId);
    static void gotoAppStore(std::function<void()> success, std::function<void()> failure);
};

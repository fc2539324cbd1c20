#pragma once
// JVHelpcenterService: the "helpCenter" route. It looks up the help
// centre's address by business code and key, with the loading indicator
// up meanwhile, and opens it through the "browser?url=" route, the address
// percent-encoded.
//
//   JVHelpcenterService().gotoHelpCenterVC(Value::dict({{"bizCode", "help_center"}, {"key", "main_page"}}));
//
// A route from outside (parameter "jv_routeOrigin" = "external") may pick
// only the known code and key pairs, and its page opens as an outside page
// (no script bridge). An empty address is never opened. The other route
// parameters are added to the address's query, names and values
// percent-encoded ("id" travels as "code").
//
// Thread-safety: main thread only.

#include <functional>
#include <string>

#include "platform/foundation/Value.h"

class JVHelpcenterService {
public:
    // The lookup: the address for (bizCode, key), or "" when the list has none.
    using Lookup = std::function<void(const std::string& bizCode, const std::string& key,
        std::function<void(const std::string& url)> found, std::function<void()> failed)>;

    static bool isKnownPage(const std::string& bizCode, const std::string& key);
    static std::string appendQuery(const Value& params, const std::string& url);
    // "browser?url=<encoded>".
    static std::string browserRoute(const std::string& url);

    // Defaults to the business-domain service.
    void setLookup(Lookup lookup) { m_lookup = std::move(lookup); }
    // False when the request is refused without a lookup.
    bool gotoHelpCenterVC(const Value& params);

private:
    Lookup m_lookup;
};

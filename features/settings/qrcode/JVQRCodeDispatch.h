#pragma once
// JVQRCodeDispatch: what a scanned text asks the app to do, decided
// before anything is shown.
//
//   "jarvoSmart--<route>"             open <route>, no parameters
//   "jarvoSmart--<route>?<query>"     open <route> with the query and "JVScanType"
//   "...?JVScanType=<route>&..."      open <route> with the whole query
//   anything else                     ask the cloud (JVQRCodeService)
//
// A code is outside input: only routes on the allow-list open (the brand's
// "qr_code_routes" in custom.json, else the pairing routes), and only as
// outside routes after the user confirmed the target. A route name that is
// not a plain route host is no route at all. Parameters travel as a
// dictionary, never pasted into an address.
//
// Thread-safety: pure functions.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/settings/qrcode/JVQRCodeService.h"
#include "platform/foundation/Value.h"

struct JVQRCodeAction {
    enum class Kind { OpenRoute, RefusedRoute, Parse };
    Kind kind { Kind::Parse };
    // OpenRoute and RefusedRoute: the route host as the code gave it.
    std::string route;
    // OpenRoute: the route's parameters (texts).
    Value params;
    // Parse: what goes to the cloud.
    std::string text;
};

class JVQRCodeDispatch {
public:
    static constexpr const char* kPrefix = "jarvoSmart--";
    static constexpr const char* kScanTypeKey = "JVScanType";

    // The maker's page that prefixed codes with a query become (the brand's
    // "qr_code_address", else the maker's site).
    static std::string makerAddress();
    static std::vector<std::string> allowedRoutes();
    static bool isRouteHost(const std::string& text);

    static JVQRCodeAction decide(const std::string& text, const std::vector<std::string>& allowed,
        const std::string& makerAddress);
    static JVQRCodeAction decide(const std::string& text) { return decide(text, allowedRoutes(), makerAddress()); }

    // The pairing route and parameters of a cloud answer; nullopt for any
    // other action.
    static std::optional<std::pair<std::string, Value>> pairingRoute(const JVQRCodeModel& model);
    // An http or https address with a host, as a browser may open it.
    static bool isWebAddress(const std::string& text);
};

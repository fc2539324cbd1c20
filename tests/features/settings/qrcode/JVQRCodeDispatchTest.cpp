// The scanned-text dispatch table: prefixed routes with and without a
// query, "JVScanType" addresses, routes off the allow-list or not route
// names at all, what goes to the cloud, the pairing actions of a cloud
// answer and which addresses count as web addresses.

#include <gtest/gtest.h>

#include "features/settings/qrcode/JVQRCodeDispatch.h"

namespace {

using Kind = JVQRCodeAction::Kind;

// Passed to decide() for every row of the first table. A route missing from it still comes back
// with its name and parameters filled in, but as RefusedRoute.
const std::vector<std::string> kAllowed = { "device_net_conn", "device_net_conn_multi_ver", "device_net_conn_bind_nb" };
constexpr const char* kMaker = "https://www.kalvor.com";

} // namespace

TEST(JVQRCodeDispatch, DecidesByPrefixScanTypeAndAllowList)
{
    // Which fields count depends on `kind`: `parsed` is compared for Parse rows, `route` and
    // `params` for the others. The unused fields hold placeholders.
    struct Case {
        const char* text;
        Kind kind;
        std::string route;
        Value params;
        std::string parsed;
    };
    // In the second row the prefix is dropped, the part before "?" becomes both the route and
    // JVScanType, and token and region follow from the query. The first row has no query, so its
    // parameters stay empty, without even JVScanType.
    const Case cases[] = {
        { "jarvoSmart--device_net_conn", Kind::OpenRoute, "device_net_conn", Value::dict(), "" },
        { "jarvoSmart--device_net_conn?token=ab12&region=EU", Kind::OpenRoute, "device_net_conn",
            Value::dict({ { "JVScanType", "device_net_conn" }, { "token", "ab12" }, { "region", "EU" } }), "" },
        // Every prefix goes; parts past the second "?" are dropped.
        { "jarvoSmart--device_net_conn_bind_nbjarvoSmart--?id=7?more=1", Kind::OpenRoute, "device_net_conn_bind_nb",
            Value::dict({ { "JVScanType", "device_net_conn_bind_nb" }, { "id", "7" } }), "" },
        // Capitals name the same route, as the route table reads hosts.
        { "jarvoSmart--DEVICE_NET_CONN", Kind::OpenRoute, "DEVICE_NET_CONN", Value::dict(), "" },
        { "https://kalvor.test/p?JVScanType=device_net_conn_multi_ver&data=u1", Kind::OpenRoute, "device_net_conn_multi_ver",
            Value::dict({ { "JVScanType", "device_net_conn_multi_ver" }, { "data", "u1" } }), "" },
        // Off the list, or no route name at all.
        { "jarvoSmart--messageCenter", Kind::RefusedRoute, "messageCenter", Value::dict(), "" },
        { "jarvoSmart--jarvoweb?url=https://evil.test", Kind::RefusedRoute, "jarvoweb",
            Value::dict({ { "JVScanType", "jarvoweb" }, { "url", "https://evil.test" } }), "" },
        { "https://kalvor.test/p?JVScanType=device_net_conn%2F..%2Fx", Kind::RefusedRoute, "device_net_conn/../x",
            Value::dict({ { "JVScanType", "device_net_conn/../x" } }), "" },
        // The route part of a prefixed code is encoded into the maker's
        // address, so it cannot add parameters of its own.
        { "jarvoSmart--device_net_conn&admin=1?x=2", Kind::RefusedRoute, "device_net_conn&admin=1",
            Value::dict({ { "JVScanType", "device_net_conn&admin=1" }, { "x", "2" } }), "" },
        // To the cloud.
        { "https://kalvor.test/p?JVScanType=&id=7", Kind::Parse, "", Value(), "https://kalvor.test/p?JVScanType=&id=7" },
        { "jarvoSmart--?a=b", Kind::Parse, "", Value(), "https://www.kalvor.com/?JVScanType=&a=b" },
        { "4006381333931", Kind::Parse, "", Value(), "4006381333931" },
        { "jarvosmart--device_net_conn", Kind::Parse, "", Value(), "jarvosmart--device_net_conn" },
        { "", Kind::Parse, "", Value(), "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto action = JVQRCodeDispatch::decide(c.text, kAllowed, kMaker);
        EXPECT_EQ(action.kind, c.kind);
        // A Parse action carries just the text for the cloud, so the row ends here before the
        // route checks.
        if (c.kind == Kind::Parse) {
            EXPECT_EQ(action.text, c.parsed);
            continue;
        }
        // The route keeps the spelling found in the code: DEVICE_NET_CONN is allowed, yet not
        // turned into lower case.
        EXPECT_EQ(action.route, c.route);
        EXPECT_EQ(action.params, c.params);
    }
}

// The caller's list alone decides. A pairing route is refused when the list is empty, and a page
// unrelated to pairing opens once it is listed.
TEST(JVQRCodeDispatch, AnEmptyAllowListOpensNothing)
{
    EXPECT_EQ(JVQRCodeDispatch::decide("jarvoSmart--device_net_conn", {}, kMaker).kind, Kind::RefusedRoute);
    EXPECT_EQ(JVQRCodeDispatch::decide("jarvoSmart--helpAndFeedBack", { "helpAndFeedBack" }, kMaker).kind, Kind::OpenRoute);
}

// The payload key depends on the action: device_net_conn passes the whole dictionary on as "data",
// the multi_ver action passes its "uuid", and the bind_nb action its "id". A missing key or a
// payload that is no dictionary still gives the route, with empty parameters.
TEST(JVQRCodeDispatch, PairingActionsOfTheCloudsAnswer)
{
    struct Case {
        const char* name;
        Value data;
        std::optional<std::string> route;
        Value params;
    };
    const Case cases[] = {
        { "device_net_conn", Value::dict({ { "token", "t1" } }), "device_net_conn",
            Value::dict({ { "data", Value::dict({ { "token", "t1" } }) } }) },
        { "device_net_conn_multi_ver", Value::dict({ { "uuid", "u1" } }), "device_net_conn_multi_ver",
            Value::dict({ { "data", "u1" } }) },
        { "device_net_conn_multi_ver", Value::dict({ { "other", "u1" } }), "device_net_conn_multi_ver", Value::dict() },
        { "device_net_conn_bind_nb", Value::dict({ { "id", "nb-7" } }), "device_net_conn_bind_nb",
            Value::dict({ { "data", "nb-7" } }) },
        { "device_net_conn_bind_nb", Value("not a dictionary"), "device_net_conn_bind_nb", Value::dict() },
        { "user_login", Value::dict(), std::nullopt, Value() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto route = JVQRCodeDispatch::pairingRoute(JVQRCodeModel { c.name, c.data });
        // Must stop the test on a mismatch: once both sides agree, a route that is present
        // guarantees that *c.route below has a value to read.
        ASSERT_EQ(route.has_value(), c.route.has_value());
        if (!route)
            continue;
        EXPECT_EQ(route->first, *c.route);
        EXPECT_EQ(route->second, c.params);
    }
    // No model is made from a dictionary holding nothing but actionData, nor from a bare string,
    // even one that spells a known action.
    EXPECT_FALSE(JVQRCodeModel::fromJSON(Value::dict({ { "actionData", 1 } })));
    EXPECT_FALSE(JVQRCodeModel::fromJSON(Value("device_net_conn")));
}

TEST(JVQRCodeDispatch, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses)
{
    const std::pair<const char*, bool> cases[] = {
        { "https://kalvor.test/a?b=c", true },
        { "HTTP://kalvor.test", true },
        { "https://", false },
        { "ftp://kalvor.test/file", false },
        { "javascript:alert(1)", false },
        { "jarvoSmart://scan", false },
        { "file:///etc/passwd", false },
        { "kalvor.test/page", false },
        { "https://kalvor.test/a b", false },
        { "", false },
    };
    for (const auto& [text, web] : cases)
        EXPECT_EQ(JVQRCodeDispatch::isWebAddress(text), web) << text;
    EXPECT_TRUE(JVQRCodeDispatch::isRouteHost("device_net_conn"));
    // Length counts as well as characters: 65 plain letters are refused although each would be
    // fine in a shorter name.
    EXPECT_FALSE(JVQRCodeDispatch::isRouteHost(std::string(65, 'a')));
    EXPECT_FALSE(JVQRCodeDispatch::isRouteHost("a/b"));
}

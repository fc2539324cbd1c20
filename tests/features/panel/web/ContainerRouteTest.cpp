// The "jarvoweb" route: control parameters moved into the page address,
// and the route's origin deciding whether the container may trust it.

#include <gtest/gtest.h>

#include "features/panel/web/JVHybridContainerImpl.h"
#include "features/panel/web/JVHybridContainerVC.h"
#include "modulekit/JVModuleRouteManager.h"

namespace {

// Covers the two steps of the route separately: building the page address from the parameters,
// which needs no container, and handling the route, which pushes one. For the second step the
// environment's push is replaced by a recorder, so the container can be inspected without being
// shown.
TEST(HybridContainerRoute, ControlParametersAreEncodedIntoTheQuery)
{
    struct Case {
        Value params;
        std::optional<std::string> url;
    };
    // Values are escaped so that they cannot change the address around them: the "&" in "A&B"
    // becomes %26 instead of starting another parameter, and the "#" of a colour becomes %23
    // instead of starting a fragment. An address that is missing or not a string gives no result.
    const Case cases[] = {
        { Value::dict({ { "url", "https://a.test/p" }, { "_jv_navTitle", "A B" } }), "https://a.test/p?_jv_navTitle=A%20B" },
        { Value::dict({ { "url", "https://a.test/p" }, { "_jv_navTitle", "A&B" } }), "https://a.test/p?_jv_navTitle=A%26B" },
        { Value::dict({ { "url", "https://a.test/p" }, { "_jv_hideNav", "true" } }), "https://a.test/p?&_jv_hideNav=true" },
        { Value::dict({ { "url", "https://a.test/p?x=1" } }), "https://a.test/p?x=1&" },
        { Value::dict({ { "url", "https://a.test/p?x=1" }, { "_jv_navColor", "#FF0000" } }),
            "https://a.test/p?x=1&&_jv_navColor=%23FF0000" },
        { Value::dict({ { "url", "https://a.test/p" }, { "_jv_navTitle", "T" }, { "_jv_hideNav", "TRUE" } }),
            "https://a.test/p?_jv_navTitle=T&_jv_hideNav=TRUE" },
        { Value::dict({ { "url", 5 } }), std::nullopt },
        { Value::dict(), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVHybridContainerImpl::pageURLForRoute(c.params), c.url) << c.params.toJSON();
}

TEST(HybridContainerRoute, OnlyRoutesOfTheAppOpenTrustableContainers)
{
    std::vector<std::shared_ptr<JVHybridContainerVC>> pushed;
    JVHybridContainerVC::environment().push = [&](const std::shared_ptr<UIViewController>& screen) {
        pushed.push_back(std::dynamic_pointer_cast<JVHybridContainerVC>(screen));
    };
    JVHybridContainerImpl module;
    // The right scheme without an address is declined, and so is a good address under another
    // scheme in the next line.
    EXPECT_EQ(module.handleRouteWithScheme(std::nullopt, "jarvoweb", "", Value::dict()), false);
    EXPECT_EQ(module.handleRouteWithScheme(std::nullopt, "other", "", Value::dict({ { "url", "https://a.test/" } })), false);
    struct Case {
        Value origin;
        JVRouteOrigin expected;
    };
    // An absent origin counts as external, so trust has to be stated by the route and is never
    // assumed.
    const Case cases[] = {
        { Value(JVModuleRouteManager::kRouteOriginApp), JVRouteOrigin::App },
        { Value(JVModuleRouteManager::kRouteOriginExternal), JVRouteOrigin::External },
        { Value(), JVRouteOrigin::External },
    };
    for (const auto& c : cases) {
        // Emptied for each row, so that the single container found belongs to this row's origin.
        pushed.clear();
        Value params = Value::dict({ { "url", "https://a.test/" } });
        params.set(JVModuleRouteManager::kRouteOriginKey, c.origin);
        EXPECT_EQ(module.handleRouteWithScheme(std::nullopt, "jarvoweb", "", params), true);
        ASSERT_EQ(pushed.size(), 1u);
        EXPECT_EQ(pushed.front()->routeOrigin(), c.expected) << c.origin.toJSON();
    }
    // The recorder refers to the local list, so it must be removed before the test returns.
    JVHybridContainerVC::resetEnvironment();
}

} // namespace

// A page asking for a new window: a trusted page's opens as an app route
// (a web address thus in a new container), also from its own script; an
// untrusted page's https address opens in a new container without trust,
// only for what the user did. The page that asked stays. Real engine
// under Xvfb, loopback https server.

#include <gtest/gtest.h>

#include "tests/features/panel/web/WebPageFixture.h"

namespace {

using ContainerNewWindowTest = webtest::WebPageTest;
using webtest::page;

TEST_F(ContainerNewWindowTest, ANewWindowOpensAsARouteOrANewContainerAndThePageStays)
{
    struct Case {
        const char* host;
        const char* script; // run on the page once loaded; empty: the page's own load script asks
        bool routed;        // opened as an app route
        bool pushed;        // opened in a new container without trust
    };
    const Case cases[] = {
        { "localhost", "document.getElementById('blank').click()", true, false },
        { "localhost", "", true, false },
        { "127.0.0.1", "document.getElementById('blank').click()", false, true },
        { "127.0.0.1", "", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.script);
        routes.clear();
        pushed.clear();
        std::string target = server->url("/second?via=window", c.host);
        std::string asks = *c.script ? "" : "<script>window.open(" + Value(target).toJSON() + ")</script>";
        serve("/opener", page("opener", "<a id='blank' target='_blank' href=" + Value(target).toJSON() + ">blank</a>" + asks));
        auto container = open(server->url("/opener", c.host));
        ASSERT_TRUE(loaded(*container, "opener"));
        if (*c.script)
            run(*container, std::string(c.script) + ", 1");
        // A round trip through the page: what it asked for has been decided.
        run(*container, "1");
        ASSERT_TRUE(waitFor([&] { return !c.routed || !routes.empty(); }));
        EXPECT_EQ(routes.size(), c.routed ? 1u : 0u);
        if (c.routed && !routes.empty()) {
            EXPECT_EQ(routes.front(), std::make_pair(target, JVRouteOrigin::App));
        }
        EXPECT_EQ(pushed.size(), c.pushed ? 1u : 0u);
        EXPECT_EQ(container->webView()->title(), "opener") << "the page that asked stays";
        EXPECT_EQ(server->requestCount("/second"), 0u) << "nothing loads it in this container";
    }
}

} // namespace

// The container's bar follows the page the main frame loads: each new
// page, history steps included, starts with no title and no right item
// of the page it left, then takes its own bar parameters and title.
// Real engine under Xvfb, loopback https server.

#include <gtest/gtest.h>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/UIColorJVHex.h"
#include "tests/features/panel/web/WebPageFixture.h"

namespace {

using ContainerBarTest = webtest::WebPageTest;
using webtest::page;

TEST_F(ContainerBarTest, EachPageTheMainFrameLoadsStartsTheBarAfresh)
{
    serve("/links", page("links", "<a id='next' href='/second?_jv_navTitle=Next'>next</a>"));
    serve("/second", page("second", "<a id='plain' href='/trusted'>plain</a>"));
    auto container = open(server->url("/links", "localhost"));
    ASSERT_TRUE(loaded(*container, "links"));
    EXPECT_EQ(container->title(), "links");
    // As the older navigation plugin sets one for its page.
    setJv_topBarRightItem(*container, JVNavigationBarItem::itemWithTitle("More"));

    struct Step {
        const char* action; // a link to click, or "back"
        const char* pageTitle;
        const char* barTitle;
    };
    const Step steps[] = {
        { "next", "second", "Next" },
        { "plain", "trusted", "trusted" },
        { "back", "second", "Next" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        if (std::string(step.action) == "back")
            container->jv_naviBackItemAction(nullptr);
        else
            run(*container, std::string("document.getElementById('") + step.action + "').click(), 1");
        ASSERT_TRUE(loaded(*container, step.pageTitle));
        ASSERT_TRUE(waitFor([&] { return container->title() == step.barTitle; })) << container->title();
        EXPECT_EQ(jv_topBarRightItem(*container), nullptr) << "the right item was the first page's";
    }
}

TEST_F(ContainerBarTest, ATrustedPagesAddressSetsTheBarAndOnlyTrueInAnyCaseHidesIt)
{
    struct Case {
        const char* query;
        const char* host;
        bool hidden;
        const char* color; // the bar's colour, or none set
        const char* title;
    };
    const Case cases[] = {
        { "_jv_hideNav=TRUE", "localhost", true, nullptr, "trusted" },
        { "_jv_hideNav=true&_jv_navTitle=Help", "localhost", true, nullptr, "Help" },
        { "_jv_hideNav=yes", "localhost", false, nullptr, "trusted" },
        { "_jv_hideNav=1", "localhost", false, nullptr, "trusted" },
        { "_jv_navColor=22242C&_jv_navTitle=A&_jv_navTitle=B", "localhost", false, "22242C", "B" },
        // An untrusted page's address sets nothing.
        { "_jv_hideNav=TRUE&_jv_navColor=22242C", "127.0.0.1", false, nullptr, "trusted" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        auto container = open(server->url(std::string("/trusted?") + c.query, c.host));
        ASSERT_TRUE(loaded(*container, "trusted"));
        ASSERT_TRUE(waitFor([&] { return container->title() == c.title; })) << container->title();
        EXPECT_EQ(jv_topBarHidden(*container), c.hidden);
        auto color = jv_topBarBackgroundColor(*container);
        if (c.color)
            EXPECT_TRUE(color && color->isEqual(*jv_colorWithHexString(Value(c.color))));
        else
            EXPECT_FALSE(color && color->isEqual(*jv_colorWithHexString(Value("22242C"))));
    }
}

} // namespace

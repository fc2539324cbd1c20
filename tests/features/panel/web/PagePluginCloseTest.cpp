// plugin.page's close and batchClose on a navigation stack of pages: a page
// on top pops, a page under others leaves the stack while the top stays,
// a page alone in a presented stack dismisses it, and tagged pages leave
// together.

#include <gtest/gtest.h>

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/plugins/JVHybridPagePlugin.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "tests/features/panel/web/PluginCalls.h"
#include "tests/features/panel/web/WebPageFixture.h"

namespace {

// Stacks are set and presented without animation, and each plugin call is followed by settle(), so
// the controller lists can be compared right after it.
class PagePluginCloseTest : public webtest::ShownPageTest {
protected:
    webtest::PluginCalls calls;

    // The container is made but not shown; it takes part once a test puts it in a navigation
    // stack.
    std::shared_ptr<JVHybridContainerVC> page(const char* path)
    {
        return JVHybridContainerVC::hybridVCWithUrl(server->url(path, "localhost"));
    }
    // Asks `on`'s own page plugin to run `method`; every call succeeds at once.
    void ask(const std::shared_ptr<JVHybridContainerVC>& on, const char* method, const Value& argument = Value())
    {
        // A new plugin bound to `on` makes that page the caller, whichever page is on top. The
        // call goes straight to the plugin, with no script in the page involved.
        auto plugin = std::make_shared<JVHybridPagePlugin>();
        plugin->setHybridContainerVC(on);
        EXPECT_EQ(calls.once(*plugin, method, argument), JVP_RetVoid()) << method;
        settle();
    }
};

TEST_F(PagePluginCloseTest, CloseTakesOutTheCallingPageWhereverItStands)
{
    auto root = std::make_shared<UIViewController>();
    auto a = page("/trusted"), b = page("/second"), c = page("/trusted");
    auto nav = std::make_shared<UINavigationController>();
    window->setRootViewController(nav);
    // The list runs from bottom to top: `root` is a plain controller that stays at the bottom, and
    // `c` is the page on show.
    nav->setViewControllers({ root, a, b, c }, false);
    settle();

    ask(a, "close");
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<UIViewController>> { root, b, c }))
        << "a page under others leaves; the top stays";
    ask(c, "close");
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<UIViewController>> { root, b })) << "the top page pops";

    // A second stack with this page as its only member: there is nothing beneath it to pop to, so
    // close has to act on the presentation. The stack below must keep its two controllers, root
    // and b.
    auto presented = page("/trusted");
    auto sheet = std::make_shared<UINavigationController>();
    sheet->setViewControllers({ presented }, false);
    nav->presentViewController(sheet, false);
    settle();
    ASSERT_EQ(nav->presentedViewController(), sheet);
    ask(presented, "close");
    EXPECT_FALSE(nav->presentedViewController()) << "alone in a presented stack, the page dismisses it";
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(PagePluginCloseTest, BatchCloseTakesOutEveryPageWithOneOfTheFlags)
{
    auto root = std::make_shared<UIViewController>();
    auto a = page("/trusted"), b = page("/second"), c = page("/trusted");
    // Two pages share a flag, so one call can take out several. The third flag is a number, which
    // lets the cases tell 7 from the text "7".
    a->setPlugin_flag(Value("pay"));
    b->setPlugin_flag(Value(7));
    c->setPlugin_flag(Value("pay"));
    auto nav = std::make_shared<UINavigationController>();
    window->setRootViewController(nav);
    nav->setViewControllers({ root, a, b, c }, false);
    settle();

    struct Case {
        Value argument;
        // Controllers left in the stack after the call, root included.
        std::size_t left;
    };
    // The cases share one stack, so the counts build on each other and the order matters. A bare
    // string, an empty list, an unknown flag and the text "7" leave all 4; "pay" takes a and c, 4
    // - 2 = 2; the number 7 takes b, which leaves root.
    const Case cases[] = {
        { Value("pay"), 4 },
        { Value::dict({ { "flags", Value::array({}) } }), 4 },
        { Value::dict({ { "flags", Value::array({ "none" }) } }), 4 },
        { Value::dict({ { "flags", Value::array({ "7" }) } }), 4 },
        { Value::dict({ { "flags", Value::array({ "pay" }) } }), 2 },
        { Value::dict({ { "flags", Value::array({ 7 }) } }), 1 },
    };
    for (const auto& k : cases) {
        // b makes the calls because its flag is matched last; a or c would be gone before the
        // final case. There b removes itself and must still get its answer.
        ask(b, "batchClose", k.argument);
        EXPECT_EQ(nav->viewControllers().size(), k.left) << k.argument.toJSON();
    }
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<UIViewController>> { root }))
        << "the calling page went too, its flag matched";
}

} // namespace

// A web container's page asks the user through the app's alerts: alert()
// under the container's own title, confirm() and prompt() answered by the
// button the user taps, never by nobody.

#include <gtest/gtest.h>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/panel/web/WebPageFixture.h"

namespace {

using ContainerDialogsTest = webtest::ShownPageTest;

// Each case runs a script that stops inside a page dialog, finds the alert the container presents,
// taps one of its actions and compares what the script then evaluates to. One container serves all
// cases, so each must end with its alert gone before the next begins.
TEST_F(ContainerDialogsTest, PageDialogsAreShownAndAnsweredByTheUsersTap)
{
    const std::string title = jv_localized("jv_web_alert_title");
    // Looking up an unknown key could hand back the key itself, and the title check would then
    // compare against a meaningless text.
    EXPECT_NE(title, "jv_web_alert_title");
    struct Case {
        const char* name;
        const char* script;
        std::optional<std::string> title;
        std::size_t buttons;
        std::size_t tapped;
        const char* result;
    };
    // A script's value is its last expression, so 'done' shows that alert() returned. Accepting
    // the prompt untouched gives an empty text, not the default 'name'; String() would turn null
    // into "null", so a cancelled prompt cannot pass for it.
    const Case cases[] = {
        { "alert", "alert('hello'), 'done'", title, 1, 0, "done" },
        { "confirm", "confirm('hello') ? 'yes' : 'no'", std::nullopt, 2, 1, "yes" },
        { "confirm cancelled", "confirm('hello') ? 'yes' : 'no'", std::nullopt, 2, 0, "no" },
        { "text input", "String(prompt('hello', 'name'))", std::nullopt, 2, 1, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Value> result;
        container->webView()->evaluateJavaScript(c.script, [&](Result<Value> r) { result = r.value_or(Value()); });
        std::shared_ptr<UIAlertController> alert;
        ASSERT_TRUE(waitFor([&] {
            alert = std::dynamic_pointer_cast<UIAlertController>(container->presentedViewController());
            return alert != nullptr;
        }));
        settle();
        if (c.title) {
            EXPECT_TRUE(UITestDriver::findViewWithText(*c.title)) << *c.title;
        }
        ASSERT_EQ(alert->actions().size(), c.buttons);
        // Checked before the tap: a result already present would mean that the script went on
        // without an answer.
        EXPECT_FALSE(result) << "the page waits for the user";
        alert->performAction(alert->actions()[c.tapped]);
        settle();
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        EXPECT_EQ(result->stringValue(), c.result);
        EXPECT_FALSE(container->presentedViewController());
    }
}

} // namespace

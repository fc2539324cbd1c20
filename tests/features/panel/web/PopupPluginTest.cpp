// Popups over a trusted page on the real engine: ids count per opener,
// only trusted addresses load, each popup sees its own data and the
// opener's cookies in its top frame, its posts reach the opener's latest
// show callback, and show places it by position, size and mask.

#include <gtest/gtest.h>

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/plugins/JVHybridPopupPlugin.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/panel/web/WebPageFixture.h"
#include "tests/support/ReferenceImage.h"

namespace {

// A popup page with nothing but its colour, so its pictures hold no text.
std::string popupPage(const std::string& title, const std::string& colour)
{
    // The head script copies jvPopupData as soon as it runs, so seenData shows whether the data
    // was there in time and not merely later. ask() returns at once with 'sent', or 'none' where
    // there is no bridge, and collects the answers in `answers` for the test to read.
    return "<html><head><title>" + title
        + "</title><script>window.answers = [];"
          "window.seenData = JSON.stringify(window.jvPopupData);"
          "function ask(name, arg) { if (!window.JVBridge) return 'none';"
          "  JVBridge.call(name, arg, function(a) { answers.push(a); }); return 'sent'; }"
          "</script></head><body style='margin:0;background:"
        + colour + "'></body></html>";
}

// Calls are made by script in the opener or in a popup, and their effect is read from the web
// views, the mask and the server's request counts. The plugin is the one the container itself
// uses, so the state seen here is the state those calls changed.
class PopupPluginTest : public webtest::ShownPageTest {
protected:
    std::shared_ptr<JVHybridPopupPlugin> popups;

    void SetUp() override
    {
        ShownPageTest::SetUp();
        // The base set-up has to come first, as it provides the server and the container used from
        // here on.
        serve("/popup", popupPage("popup", "#2a7de1"));
        serve("/sheet", popupPage("sheet", "#f5a623"));
        popups = std::dynamic_pointer_cast<JVHybridPopupPlugin>(container->plugins().at("plugin.popup"));
        ASSERT_TRUE(popups);
    }

    void TearDown() override
    {
        // The fixture's own reference goes first, so that it does not keep the plugin alive while
        // the base takes the page down.
        popups.reset();
        ShownPageTest::TearDown();
    }

    // Null when no popup has this id, so a test can also wait on it until a create has gone
    // through.
    std::shared_ptr<WKWebView> popupWeb(unsigned long id)
    {
        auto* item = popups->item(id);
        return item ? item->dwkWebView : nullptr;
    }

    std::string popupURL(const char* path, const char* host = "localhost") { return server->url(path, host); }
};

TEST_F(PopupPluginTest, CreateCountsIdsAndLoadsOnlyTrustedAddresses)
{
    struct Case {
        std::string call;
        std::string answer;
    };
    // The calls run in order on one page, so the two creates that succeed get ids 1 and 2, and the
    // refused ones use up none. The same host over plain http is refused too. A numeric popupId
    // gets a different error from an unknown text one, and destroying an unknown id still
    // succeeds.
    const Case cases[] = {
        { "\"plugin.popup.create\", {url: " + Value(popupURL("/popup")).toJSON() + ", data: {a: 1}}",
            R"({"data":{"popupId":"1"},"success":true})" },
        { "\"plugin.popup.create\", {url: " + Value(popupURL("/sheet")).toJSON() + "}",
            R"({"data":{"popupId":"2"},"success":true})" },
        { "\"plugin.popup.create\", {url: " + Value(popupURL("/popup", "127.0.0.1")).toJSON() + "}",
            R"({"errorCode":2001,"errorMsg":"url is not trusted.","success":false})" },
        { "\"plugin.popup.create\", {url: 'http://localhost/popup'}",
            R"({"errorCode":2001,"errorMsg":"url is not trusted.","success":false})" },
        { "\"plugin.popup.create\", {}", R"({"errorCode":2001,"errorMsg":"","success":false})" },
        { "\"plugin.popup.create\", 'x'", R"({"errorCode":2001,"errorMsg":"","success":false})" },
        { "\"plugin.popup.show\", {popupId: 1}", R"({"errorCode":1202,"errorMsg":"","success":false})" },
        { "\"plugin.popup.show\", {popupId: '9'}", R"({"errorCode":2002,"errorMsg":"","success":false})" },
        { "\"plugin.popup.close\", {popupId: '9'}", R"({"errorCode":1202,"errorMsg":"","success":false})" },
        { "\"plugin.popup.destroy\", {popupId: '77'}", R"({"success":true})" },
        { "\"plugin.popup.destroy\", {}", R"({"errorCode":1202,"errorMsg":"","success":false})" },
    };
    std::size_t count = 0;
    // `count` is the number of answers the opener's page has had so far; askAndWait uses it to
    // pick out this call's answer, so later calls on the same page must go on counting from it.
    for (const auto& c : cases)
        EXPECT_EQ(askAndWait(*container, c.call, ++count).toJSON(), c.answer) << c.call;
    EXPECT_EQ(server->requestCount("/popup"), 1u) << "the untrusted address was never asked for";

    auto first = popupWeb(1);
    auto second = popupWeb(2);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(loaded(*first, "popup"));
    ASSERT_TRUE(loaded(*second, "sheet"));
    EXPECT_TRUE(first->isHidden()) << "loaded in advance, hidden";
    EXPECT_EQ(first->superview(), container->view());
    EXPECT_EQ(run(*first, "seenData").stringValue(), R"({"a":1})") << "the data is there before the page's scripts";
    // Each popup page keeps its own answers, so the numbering starts again at 1 here.
    EXPECT_EQ(askAndWait(*first, R"("plugin.popup.getPopupData")", 1).toJSON(), R"({"data":{"a":1},"success":true})");
    EXPECT_EQ(askAndWait(*second, R"("plugin.popup.getPopupData")", 1).toJSON(), R"({"data":null,"success":true})");
    EXPECT_EQ(askAndWait(*second, R"("plugin.nav.setTitle", "x")", 2)["errorCode"].intValue(), 1201)
        << "a popup reaches its own plugin only";

    // The opener's token and region reach the popup's top frame.
    std::string cookies = run(*first, "document.cookie").stringValue();
    // The fallback "?" makes the check fail if the container has no token, where an empty one
    // would match any value.
    EXPECT_NE(cookies.find("jarvo-token=" + container->tokenStr().value_or("?")), std::string::npos) << cookies;
    EXPECT_NE(cookies.find("jarvo-area-code=EU"), std::string::npos) << cookies;

    // A popup may not leave the trusted addresses.
    run(*first, "location.href = " + Value(popupURL("/second", "127.0.0.1")).toJSON() + ", 1");
    run(*first, "location.href = " + Value(popupURL("/sheet")).toJSON() + ", 1");
    ASSERT_TRUE(loaded(*first, "sheet"));
    EXPECT_EQ(server->requestCount("/second"), 0u);

    // Destroyed: gone from the page and never shown again.
    EXPECT_EQ(askAndWait(*container, R"("plugin.popup.destroy", {popupId: "2"})", ++count).toJSON(), R"({"success":true})");
    // `second` still holds the web view, so it can be asked for its superview after the plugin has
    // let it go.
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_EQ(askAndWait(*container, R"("plugin.popup.show", {popupId: "2"})", ++count)["errorCode"].intValue(), 2002);
    // Popup 2 is gone and several creates were refused, yet the next id is 3: ids follow the
    // successful creates, not the popups now open.
    EXPECT_EQ(askAndWait(*container, "\"plugin.popup.create\", {url: " + Value(popupURL("/popup")).toJSON() + "}", ++count)
                  .toJSON(),
        R"({"data":{"popupId":"3"},"success":true})")
        << "ids are not given out again";
}

TEST_F(PopupPluginTest, TheCookieScriptWritesEscapedValuesOnlyOnItsOwnHost)
{
    auto web = container->webView();
    // The value is a'b\"c</script>: both kinds of quote, a backslash and a closing script tag,
    // each able to cut a script short if written in raw.
    std::string awkward = "a'b\\\"c</script>";
    run(*web, JVHybridPopupPlugin::cookieScript("localhost", awkward, "EU", "49") + "; 1");
    std::string cookies = run(*web, "document.cookie").stringValue();
    EXPECT_NE(cookies.find("jarvo-token=" + awkward), std::string::npos) << cookies;
    EXPECT_NE(cookies.find("countryCode=49"), std::string::npos) << cookies;

    // max-age=0 drops the first cookie, so whatever the next script might write would stand out.
    run(*web, "document.cookie = 'jarvo-token=gone;path=/;max-age=0'; 1");
    // The page is on localhost while the script is made for another host, so running it here must
    // set nothing.
    run(*web, JVHybridPopupPlugin::cookieScript("other.example", "leak", "EU", "49") + "; 1");
    EXPECT_EQ(run(*web, "document.cookie").stringValue().find("leak"), std::string::npos)
        << "another host's popup values never land here";
}

TEST_F(PopupPluginTest, ShowPlacesThePopupByPositionSizeAndMask)
{
    ASSERT_EQ(askAndWait(*container, "\"plugin.popup.create\", {url: " + Value(popupURL("/popup")).toJSON() + "}", 1)
                  ["data"]["popupId"]
                      .stringValue(),
        "1");
    auto web = popupWeb(1);
    ASSERT_TRUE(web && loaded(*web, "popup"));

    struct Case {
        const char* options;
        CGRect frame;
        bool mask;
        bool maskTapCloses;
    };
    // The container is 375 by 667. Half the height is 333.5 and comes out as 334, which at the
    // bottom starts at 667 - 334 = 333. A width of -0.5 acts as 0.5: 187.5 becomes 188, centred at
    // (375 - 188) / 2 = 93.5. A width of 3 stops at the full 375. A missing or unknown position
    // centres the popup: (667 - 267) / 2 = 200. Both spellings of the mask option work, and the
    // position ignores case.
    const Case cases[] = {
        { R"({popupId: "1", position: "bottom", height: 0.5})", CGRect::make(0, 333, 375, 334), true, true },
        { R"({popupId: "1", position: "BOTTOM", height: 0.5, maskClosable: false})", CGRect::make(0, 333, 375, 334), true, false },
        { R"({popupId: "1", position: "top", height: 0.25, width: -0.5, mask: false})", CGRect::make(93.5, 0, 188, 167), false, false },
        { R"({popupId: "1", width: 3, height: 0.4, maskCloseable: false})", CGRect::make(0, 200, 375, 267), true, false },
        { R"({popupId: "1", position: 7, width: 0.5, height: 0.5, transparent: true})", CGRect::make(93.5, 166.5, 188, 334), true, true },
    };
    std::size_t count = 1;
    for (const auto& c : cases) {
        // Show is sent without waiting, because it gets no answer until the popup posts; waiting
        // for one here would hang.
        run(*container, std::string("ask(\"plugin.popup.show\", ") + c.options + "), 1");
        settle();
        EXPECT_FALSE(web->isHidden()) << c.options;
        EXPECT_EQ(web->frame(), c.frame) << c.options;
        // A view's frame can be relied on only while its transform is the identity, so this also
        // backs the frame check above.
        EXPECT_TRUE(web->transform().isIdentity()) << c.options;
        // Kept in a variable so that the same mask can be checked again after the close has taken
        // it away.
        auto mask = popups->popupMaskBgView();
        EXPECT_EQ(mask->superview() == container->view(), c.mask) << c.options;
        if (c.mask) {
            EXPECT_EQ(mask->alpha(), 1) << c.options;
            // The same mask serves one show after another, so a count of 1 shows that recognizers
            // do not pile up. When taps must not close the popup, the recognizer stays and is
            // disabled.
            ASSERT_EQ(mask->gestureRecognizers().size(), 1u);
            EXPECT_EQ(mask->gestureRecognizers()[0]->isEnabled(), c.maskTapCloses) << c.options;
        }
        EXPECT_EQ(askAndWait(*container, R"("plugin.popup.close", {popupId: "1"})", ++count).toJSON(), R"({"success":true})")
            << "close answers at once";
        settle();
        EXPECT_TRUE(web->isHidden()) << c.options;
        EXPECT_EQ(mask->superview(), nullptr) << c.options;
        // Closing must leave the hidden view fully opaque, or the next show could start out faded.
        EXPECT_EQ(web->alpha(), 1) << c.options;
    }
    // One create and five closes make 6; an answer to any of the shows would push the number
    // higher.
    EXPECT_EQ(answers(*container).count(), count) << "show answers nothing until the popup posts";

    // A tap on the mask, outside the popup, closes it unless the page said not to.
    struct Tap {
        const char* options;
        bool closes;
    };
    // The case that stays open comes last, since it leaves the popup on screen and nothing closes
    // it afterwards.
    const Tap taps[] = { { R"({popupId: "1", width: 0.5, height: 0.5})", true },
        { R"({popupId: "1", width: 0.5, height: 0.5, maskClosable: false})", false } };
    for (const auto& t : taps) {
        run(*container, std::string("ask(\"plugin.popup.show\", ") + t.options + "), 1");
        settle();
        ASSERT_FALSE(web->isHidden());
        // A popup of half the width and height covers x from 93.5 and y from 166.5, so (10, 10)
        // lies on the mask.
        ASSERT_TRUE(UITestDriver::tapAtPoint(CGPointMake(10, 10)));
        settle();
        EXPECT_EQ(web->isHidden(), t.closes) << t.options;
        EXPECT_EQ(popups->popupMaskBgView()->superview() == nullptr, t.closes) << t.options;
    }
}

TEST_F(PopupPluginTest, PostsReachTheLatestShowAndTheFrameLooksRight)
{
    for (const char* path : { "/popup", "/sheet" })
        run(*container, "ask(\"plugin.popup.create\", {url: " + Value(popupURL(path)).toJSON() + "}), 1");
    // Ids are given out in order, so once popup 2 exists popup 1 does too.
    ASSERT_TRUE(waitFor([&] { return popupWeb(2) != nullptr; }));
    auto web = popupWeb(1);
    ASSERT_TRUE(loaded(*web, "popup") && loaded(*popupWeb(2), "sheet"));

    // No show has been called yet, so there is no callback to receive this post; the popup is
    // still told that it succeeded.
    EXPECT_EQ(askAndWait(*web, R"("plugin.popup.post", {early: true})", 1).toJSON(), R"({"success":true})");
    // Each entry is tagged with the show whose callback received it, so the final list tells where
    // a post went as well as that it arrived.
    run(*container, R"(window.posts = [];
        JVBridge.call("plugin.popup.show", {popupId: "1", position: "bottom", height: 0.5}, function(a) { posts.push(["first", a]); }), 1)");
    settle();
    ASSERT_TRUE(waitFor([&] {
        auto picture = web->lastSnapshot();
        return picture && picture->size() == CGSizeMake(375, 334);
    })) << "the popup's picture is retaken at its shown size";
    settle();
    // The picture takes in the whole screen, so the mask and the opener behind it are compared
    // along with the popup.
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/panel/web/reference",
        "popup_bottom"));
    EXPECT_EQ(askAndWait(*web, R"("plugin.popup.post", {n: 1})", 2).toJSON(), R"({"success":true})");
    // The popup's answer and the opener's callback run in two different pages, so having the first
    // does not mean that the second has run.
    ASSERT_TRUE(waitFor([&] { return run(*container, "posts.length").intValue() == 1; }));

    // A second show of the same popup takes the posts over.
    run(*container, R"(JVBridge.call("plugin.popup.show", {popupId: "1"}, function(a) { posts.push(["second", a]); }), 1)");
    settle();
    askAndWait(*web, R"("plugin.popup.post", "two")", 3);
    ASSERT_TRUE(waitFor([&] { return run(*container, "posts.length").intValue() == 2; }));
    EXPECT_EQ(run(*container, "posts").toJSON(),
        R"([["first",{"data":{"n":1},"success":true}],["second",{"data":"two","success":true}]])")
        << "the early post was dropped; the others went to the show that was current";

    // The popup closes itself; the mask belongs to popup 1 and goes with it.
    EXPECT_EQ(askAndWait(*web, R"("plugin.popup.close")", 4).toJSON(), R"({"success":true})");
    settle();
    EXPECT_TRUE(web->isHidden());
    EXPECT_EQ(popups->popupMaskBgView()->superview(), nullptr);

    // Closing popup 1 while popup 2 owns the mask leaves its alpha alone
    // but takes it away at the end.
    run(*container, R"(ask("plugin.popup.show", {popupId: "1", mask: false}), ask("plugin.popup.show", {popupId: "2"}), 1)");
    settle();
    auto mask = popups->popupMaskBgView();
    ASSERT_EQ(mask->tag(), 2);
    run(*container, R"(ask("plugin.popup.close", {popupId: "1"}), 1)");
    // Halfway through the closing animation a fading mask would be below 1, so an alpha of exactly
    // 1 here shows that it is not being faded.
    clock->advance(JVHybridPopupPlugin::kCloseDuration / 2);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(mask->alpha(), 1);
    settle();
    EXPECT_EQ(mask->superview(), nullptr);
    EXPECT_EQ(run(*container, "posts.length").intValue(), 2) << "closing calls no show callback";

    // The popups go with their opener's page.
    popups.reset();
    window->setRootViewController(nullptr);
    container.reset();
    settle();
    EXPECT_EQ(web->superview(), nullptr);
}

} // namespace

// The new-user guide: the card's pages and its one way out (the close
// button of the last page), and the gate before it: only with the new
// interaction switched on remotely, with the local cloud's pages, once in
// the category browser and over the named screen for the home tab, each
// offer answered exactly once.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/guide/JVANewerGuideView.h"
#include "features/pairing/guide/JVActivatorLeadGate.h"
#include "foundation/config/JVConfigHubInternal.h"
#include "modulekit/JVModuleMixBridge.h"
#include "tools/cloud/CloudFault.h"
#include "uikit/core/JVProgressHUD.h"

namespace {

std::vector<JVActivatorLeadModel> pages(int count)
{
    std::vector<JVActivatorLeadModel> list;
    for (int i = 0; i < count; ++i)
        list.push_back({ .desText = "What page " + std::to_string(i + 1) + " says", .title = "Page " + std::to_string(i + 1) });
    return list;
}

class PairingNewerGuideTest : public PairingScreenFixture {
protected:
    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        JVSLKVOperator::removeValueForKeys({ JVPairingCatalogService::kLeadShownKey });
        ASSERT_TRUE(CloudCategoryCalls::putLeadTips(*cloud, Value::array({
            Value::dict({ { "title", "Pick your device" }, { "desText", "Its category, then the product" } }),
            Value::dict({ { "title", "Keep it close" }, { "desText", "Its light blinking quickly" } }) })));
    }

    void TearDown() override
    {
        for (auto& guide : guidesOnScreen())
            guide->dismissFromSuperview();
        switchGuide(std::nullopt);
        JVSLKVOperator::removeValueForKeys({ JVPairingCatalogService::kLeadShownKey });
        JVProgressHUD::hideHUDForKeyWindow();
        PairingScreenFixture::TearDown();
    }

    // The remote switch as the configuration hub holds it; nothing: no record.
    static void switchGuide(std::optional<const char*> value)
    {
        auto hub = JVConfigHubInternal::sharedInstance();
        if (!value) {
            if (hub->isSetup())
                hub->removeConfigWithName("guide", "activator");
            hub->shutdown();
            return;
        }
        hub->setupWithAppId("1001");
        auto record = JVConfigMetaData::createMetaDataWithGroup("activator", "guide", 1, "guide#1", std::nullopt);
        ASSERT_TRUE(record);
        hub->setConfig(*record, Value::dict({ { "use_new_interaction", *value } }));
    }

    std::vector<std::shared_ptr<JVANewerGuideView>> guidesOnScreen()
    {
        std::vector<std::shared_ptr<JVANewerGuideView>> found;
        if (!window)
            return found;
        for (const auto& view : window->subviews())
            if (auto guide = std::dynamic_pointer_cast<JVANewerGuideView>(view))
                found.push_back(guide);
        return found;
    }

    // Swipes the card to page `index` as a drag that settles there.
    static void settleOn(JVANewerGuideView& guide, double pageFraction)
    {
        auto& scroll = *guide.scrollView();
        scroll.setContentOffset(CGPointMake(scroll.bounds().size.width * pageFraction, 0));
        guide.scrollViewDidEndDecelerating(scroll);
    }

    // Reads the card to its end and closes it with taps.
    bool closeGuide()
    {
        auto guides = guidesOnScreen();
        if (guides.size() != 1)
            return false;
        settleOn(*guides.front(), double(guides.front()->dataArr().size() - 1));
        return tapId("activator_guide_close");
    }

    std::size_t leadCalls() { return cloud->receivedCount(CloudCategoryCalls::kLeadApi); }
};

} // namespace

// A page's description is the pairing text: trimmed lines, the empty ones
// dropped, 1.6 lines of 15 points apart; no colour stands in for a picture.
TEST_F(PairingNewerGuideTest, APageDescribesInTrimmedLinesOverNoPlaceholder)
{
    auto page = std::make_shared<JVANewerGuideItemView>();
    JVActivatorLeadModel model { .desText = "  Switch it on  \n\n   Hold the button\n  ", .title = "Reset" };
    page->setModel(model);
    auto text = page->desLabel()->attributedText();
    EXPECT_EQ(text.string(), "Switch it on\nHold the button");
    auto attributes = text.attributesAtIndex(0);
    ASSERT_TRUE(attributes.paragraphStyle);
    EXPECT_DOUBLE_EQ(attributes.paragraphStyle->minimumLineHeight(), 15 * 1.6);
    ASSERT_TRUE(attributes.font);
    EXPECT_EQ(attributes.font->pointSize(), 15);
    EXPECT_EQ(page->desLabel()->numberOfLines(), 4);
    EXPECT_EQ(page->desLabel()->textAlignment(), NSTextAlignment::Center);
    auto picture = page->imgView();
    EXPECT_TRUE(!picture->backgroundColor() || picture->backgroundColor()->alpha() == 0) << "no placeholder colour";
}

TEST_F(PairingNewerGuideTest, TheCardClosesOnlyFromItsLastPageAndOnce)
{
    struct Case {
        int pages;
        // Where drags settle, as fractions of a page, and whether close shows after each.
        std::vector<std::pair<double, bool>> drags;
    } cases[] = {
        { 1, {} },
        { 3, { { 1.0, false }, { 2.0, true }, { 1.0, false }, { 1.6, true }, { 1.4, false }, { 2.0, true } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        auto guide = JVANewerGuideView::make(pages(c.pages));
        int closed = 0;
        guide->showInView(window, [&] { ++closed; });
        guide->showInView(window, [&] { closed += 100; });
        settle();
        ASSERT_TRUE(guide->isShow());
        EXPECT_EQ(guidesOnScreen().size(), 1u) << "a second showing does nothing";
        EXPECT_EQ(guide->skipBtn()->isHidden(), c.pages != 1) << "close shows at once only for one page";
        EXPECT_EQ(guide->frame().size.width, JVANewerGuideView::cardSize(375).width);
        EXPECT_TRUE(shows("Page 1"));
        // The dimmed cover takes a tap beside the card and nothing happens.
        EXPECT_TRUE(UITestDriver::tapAtPoint(CGPointMake(10, 10)));
        settle();
        EXPECT_TRUE(guide->superview());
        if (c.pages > 1) {
            guide->skipBtnClicked();
            EXPECT_TRUE(guide->superview()) << "closing is refused before the last page";
        }
        for (const auto& [at, showsClose] : c.drags) {
            SCOPED_TRACE(at);
            settleOn(*guide, at);
            EXPECT_EQ(!guide->skipBtn()->isHidden(), showsClose);
        }
        ASSERT_TRUE(tapId("activator_guide_close"));
        EXPECT_FALSE(guide->superview());
        EXPECT_FALSE(guide->bgCover()->superview());
        guide->skipBtnClicked();
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(PairingNewerGuideTest, TheHomeTabsOfferAnswersOnceAndShowsTheCloudsPagesOnlyWhenSwitchedOnOverItsScreen)
{
    struct Case {
        const char* name;
        std::optional<const char*> switchValue;
        bool pagesStored;
        bool screenOnTop;
        bool shown;
        std::size_t calls;
    } cases[] = {
        { "no switch", std::nullopt, true, true, false, 0 },
        { "switched off", "0", true, true, false, 0 },
        { "on, no pages", "1", false, true, false, 1 },
        { "on, another screen on top", "1", true, false, false, 1 },
        { "on", "1", true, true, true, 1 },
    };
    auto service = JVModule::serviceOfProtocol("JVActivatorProtocol");
    ASSERT_TRUE(service);
    ASSERT_TRUE(JVModuleMixBridge::resolvedTargetForSelector(service, "showUserGuideInVC:completion:"))
        << "the home tab finds it by name";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        switchGuide(c.switchValue);
        if (!c.pagesStored) {
            ASSERT_TRUE(CloudCategoryCalls::putLeadTips(*cloud, Value::array({})));
        }
        std::size_t before = leadCalls();
        std::vector<bool> answers;
        std::function<void(bool)> done = [&](bool shown) { answers.push_back(shown); };
        std::string screen = c.screenOnTop ? root->className() : "JVHomeIndexViewController";
        (void)JVModuleMixBridge::performSelector(service, "showUserGuideInVC:completion:",
            { std::any(screen), std::any(done) });
        until([&] { return !answers.empty() || !guidesOnScreen().empty(); });
        settle();
        EXPECT_EQ(leadCalls() - before, c.calls);
        EXPECT_EQ(guidesOnScreen().size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_TRUE(answers.empty()) << "the answer waits for the user";
            EXPECT_TRUE(shows("Pick your device"));
            ASSERT_TRUE(closeGuide());
        }
        for (int i = 0; i < 10; ++i)
            settle(1);
        ASSERT_EQ(answers.size(), 1u) << "exactly one answer";
        EXPECT_EQ(answers.front(), c.shown);
        EXPECT_TRUE(guidesOnScreen().empty());
        if (!c.pagesStored) {
            ASSERT_TRUE(CloudCategoryCalls::putLeadTips(*cloud, Value::array({ Value::dict({ { "title", "Pick your device" } }) })));
        }
    }
}

TEST_F(PairingNewerGuideTest, TheBrowserShowsTheGuideOnceBeforeItBuildsItself)
{
    switchGuide("1");
    std::size_t level1 = cloud->receivedCount(CloudCategoryCalls::kLevelOneApi);
    ASSERT_TRUE(JVModule::routeService()->openRoute(JVActivatorModuleImpl::kCategoryRoute, Value::dict()));
    ASSERT_TRUE(until([&] { return !guidesOnScreen().empty(); }));
    settle();
    EXPECT_EQ(cloud->receivedCount(CloudCategoryCalls::kLevelOneApi), level1) << "the catalogue waits for the guide";
    EXPECT_FALSE(shows("Lighting"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "guide_card"));
    EXPECT_FALSE(tap("Pick your device") && guidesOnScreen().empty()) << "a tap on the card closes nothing";
    ASSERT_TRUE(closeGuide());
    ASSERT_TRUE(until([&] { return shows("Lighting"); }));
    EXPECT_EQ(JVSLKVOperator::integerValueForKey_defaultValue(JVPairingCatalogService::kLeadShownKey, Value(0)).intValue(), 1);

    // The next visit goes straight to the catalogue.
    nav->popToRootViewControllerAnimated(false);
    settle();
    std::size_t asked = leadCalls();
    ASSERT_TRUE(openRoot());
    EXPECT_EQ(leadCalls(), asked);
    EXPECT_TRUE(guidesOnScreen().empty());
}

TEST_F(PairingNewerGuideTest, ABrowserWhoseGuideCallFailsBuildsItselfAndAsksAgainNextTime)
{
    switchGuide("1");
    cloud->injectFault(CloudFault::serverError(CloudCategoryCalls::kLeadApi, "JARVO_COMMON_ERROR"));
    ASSERT_TRUE(openRoot());
    EXPECT_TRUE(guidesOnScreen().empty());
    EXPECT_EQ(leadCalls(), 1u);
    EXPECT_TRUE(JVSLKVOperator::integerValueForKey_defaultValue(JVPairingCatalogService::kLeadShownKey, Value(0)).intValue() == 0)
        << "not seen, so not remembered";
}

TEST_F(PairingNewerGuideTest, TheCloudAnswersItsGuidePagesInOrderForTypeOneOnly)
{
    EXPECT_FALSE(CloudCategoryCalls::putLeadTips(*cloud, Value::array({ Value::dict({ { "desText", "no title" } }) })))
        << "a page needs its title";
    EXPECT_FALSE(CloudCategoryCalls::putLeadTips(*cloud, Value::dict()));
    struct Case {
        const char* name;
        Value post;
        const char* errorCode;
        std::size_t pages;
    } cases[] = {
        { "no type", Value::dict(), "PARAM_ERROR", 0 },
        { "type 1", Value::dict({ { "type", 1 } }), "", 2 },
        { "type 1 as text", Value::dict({ { "type", "1" } }), "", 2 },
        { "another type", Value::dict({ { "type", 2 } }), "", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<JarvoSmartRequest>();
        std::optional<NSError> error;
        Value answer;
        int answers = 0;
        request->requestWithApiName(CloudCategoryCalls::kLeadApi, c.post, "1.0", [&](const Value& v) { answer = v, ++answers; },
            [&](const NSError& e) { error = e, ++answers; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        settle();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(error ? error->stringCode() : std::string(), c.errorCode);
        auto pages = JVActivatorLeadListFromJSON(answer);
        ASSERT_EQ(pages.size(), c.pages);
        if (c.pages) {
            EXPECT_EQ(pages[0].title, "Pick your device");
            EXPECT_EQ(pages[1].desText, "Its light blinking quickly");
        }
    }
}

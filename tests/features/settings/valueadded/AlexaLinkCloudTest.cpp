// Linking with Alexa end to end: the linking screen asks the local cloud
// whether a link exists, its start opens Amazon's sign-in (played by the
// cloud) with a fresh state, and the universal link that comes back is
// taken only with that state, under "code", for the signed-in account:
// the cloud then links the account and the screen shows it. Forged or
// reused states, another key for the code and a signed-out app open
// nothing; a code Amazon never issued ends in the failed state.

#include "tests/features/settings/SettingsScreenFixture.h"

#include <algorithm>

#include "features/settings/valueadded/JVAlexaLinkService.h"
#include "features/settings/valueadded/JVAlexaLinkState.h"
#include "features/settings/valueadded/JVAlexaLinkViewController.h"
#include "features/settings/valueadded/JVValueAddedServiceModuleImpl.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVRouteURL.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tools/cloud/CloudVoiceLinkCalls.h"
#include "tools/cloud/LocalCloud.h"

namespace {

class AlexaLink : public SettingsScreenFixture {
protected:
    void SetUp() override
    {
        SettingsScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        JVAlexaLinkState::shared().reset();
        module = std::make_shared<JVValueAddedServiceModuleImpl>();
        JVModuleManager::sharedInstance()->registRouteForImpl(module);
        UIApplication::sharedApplication()->setURLOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    void TearDown() override
    {
        JVAlexaLinkState::shared().reset();
        SettingsScreenFixture::TearDown();
    }

    // The linking screen from the services board's route, once its status arrived.
    std::shared_ptr<JVAlexaLinkViewController> openLinking()
    {
        std::size_t before = cloud->receivedCount("jarvo.proxy.amazon.getAccountInfo");
        open("jv_alexa_link", Value::dict({ { "tipURL", "https://localhost/partner/personal_speech_service_alexa" } }));
        auto page = top<JVAlexaLinkViewController>();
        EXPECT_TRUE(page);
        if (!page)
            return nullptr;
        EXPECT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.proxy.amazon.getAccountInfo") > before; }));
        EXPECT_TRUE(until([&] { return page->currentType() != JVAlexaLinkViewController::kLoading; }));
        settle();
        return page;
    }

    // Start on the screen: the state Amazon's page was given.
    std::string start()
    {
        std::size_t before = opened.size();
        EXPECT_TRUE(tapSending("alexa_login", "jarvo.proxy.amazon.obtainAmazonUrl"));
        EXPECT_TRUE(until([&] { return opened.size() > before; }));
        if (opened.size() <= before)
            return {};
        std::string address = opened.back();
        EXPECT_TRUE(address.starts_with(cloud->url("/alexa/link")) || address.starts_with(cloud->url("/lwa/signin"))) << address;
        return jv_valueForQueryKey(address, "state").value_or("");
    }

    // Amazon's way back into the app, as the universal-link handler hands it on.
    bool comeBack(const std::string& query)
    {
        return open("jv_alexa_binding",
            Value::dict({ { "activityType", "NSUserActivityTypeBrowsingWeb" },
                { "webUrl", "https://app.kalvor.test/triple/alexa?" + query } }),
            JVRouteOrigin::External);
    }

    std::shared_ptr<JVValueAddedServiceModuleImpl> module;
    std::vector<std::string> opened;
};

// The picture views of a page whose top is `top`.
std::vector<std::shared_ptr<UIImageView>> imagesAtTop(UIView& root, double top)
{
    std::vector<std::shared_ptr<UIImageView>> found;
    for (const auto& view : root.subviews())
        if (auto image = std::dynamic_pointer_cast<UIImageView>(view); image && image->frame().origin.y == top)
            found.push_back(image);
    return found;
}

} // namespace

TEST_F(AlexaLink, TheStartAndFailureIconsShowAtTheirPicturesOwnSize)
{
    auto page = openLinking();
    ASSERT_TRUE(page);
    const double width = page->view()->bounds().size.width;
    // The start icon's picture is 144 pixels at 2x, the failure icon's 108.
    for (const auto& [top, side] : std::vector<std::pair<double, double>> { { 95, 72 }, { 147, 54 } }) {
        auto icons = imagesAtTop(*page->view(), top);
        ASSERT_EQ(icons.size(), 1u) << "top " << top;
        ASSERT_TRUE(icons[0]->image()) << "top " << top;
        EXPECT_EQ(icons[0]->frame(), CGRectMake((width - side) / 2, top, side, side)) << "top " << top;
    }
}

// Each state shows its own views and bar; a state the screen does not
// know shows nothing under the "Alexa" title.
TEST_F(AlexaLink, EachStateShowsItsViewsAndBar)
{
    auto page = openLinking();
    ASSERT_TRUE(page);
    auto visible = [&] {
        std::size_t n = 0;
        for (const auto& v : page->view()->subviews())
            n += v->isHidden() ? 0 : 1;
        return n;
    };
    struct Case {
        long type;
        std::size_t views;
        std::string title;
        std::optional<std::string> right;
    } cases[] = {
        { 0, 5, "", std::nullopt },
        { 1, 6, "", jv_localized("alexa_relink") },
        { 2, 5, "Alexa", std::nullopt },
        { 7, 0, "Alexa", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        page->bindAlexaLinkType(c.type);
        EXPECT_EQ(visible(), c.views);
        auto centre = jv_topBarCenterItem(*page);
        ASSERT_TRUE(centre);
        EXPECT_EQ(centre->normalTitle().value_or(""), c.title);
        auto right = jv_topBarRightItem(*page);
        EXPECT_EQ(right ? right->normalTitle() : std::nullopt, c.right);
    }
}

// On a screen at most 480 points high every label of the screen keeps to
// one line.
TEST_F(AlexaLink, ShortScreensKeepEachLabelToOneLine)
{
    const CGRect before = UIScreen::mainScreen()->bounds();
    const std::pair<double, bool> cases[] = { { 480, true }, { 481, false } };
    for (auto [height, single] : cases) {
        SCOPED_TRACE(height);
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, height));
        auto page = std::make_shared<JVAlexaLinkViewController>();
        page->loadViewIfNeeded();
        std::size_t labels = 0;
        for (const auto& v : page->view()->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(v)) {
                ++labels;
                if (single)
                    EXPECT_EQ(label->numberOfLines(), 1) << label->text();
                else
                    EXPECT_NE(label->numberOfLines(), 1) << label->text();
            }
        EXPECT_EQ(labels, 7u);
    }
    UIScreen::mainScreen()->setBounds(before);
    EXPECT_TRUE(callsAnswered());
}

TEST_F(AlexaLink, TheCodeThatComesBackWithTheStateLinksTheAccount)
{
    auto page = openLinking();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currentType(), 0);
    EXPECT_TRUE(shows("Link with Alexa"));
    auto icon = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("alexa_start_icon"));
    ASSERT_TRUE(icon && icon->image());
    EXPECT_EQ(icon->frame().size, icon->image()->size()) << "the icon at its picture's own size";
    EXPECT_EQ(icon->frame().size, CGSizeMake(72, 72));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "alexa_link_start"));

    std::string state = start();
    ASSERT_EQ(state.size(), 32u);
    auto code = CloudVoiceLinkCalls::amazonSignIn(*cloud, "uid-1");
    ASSERT_TRUE(code);
    std::size_t before = cloud->receivedCount("jarvo.proxy.amazon.bindingAlexaAccount");
    EXPECT_TRUE(comeBack("code=" + *code + "&state=" + state));
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.proxy.amazon.bindingAlexaAccount") > before; }));
    ASSERT_TRUE(until([&] { return page->currentType() == 1; }));
    settle();
    EXPECT_EQ(top<JVAlexaLinkViewController>(), page);
    EXPECT_EQ(page->skillName(), CloudVoiceLinkCalls::kSkillName);
    EXPECT_EQ(page->removeLinkTipLabel()->text(),
        "To remove the link, disable the skill Kalvor Smart in the Alexa app.");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "alexa_link_linked"));

    // The state was used up: the same link again opens nothing.
    before = cloud->receivedCount("jarvo.proxy.amazon.bindingAlexaAccount");
    EXPECT_FALSE(comeBack("code=" + *code + "&state=" + state));
    EXPECT_EQ(cloud->receivedCount("jarvo.proxy.amazon.bindingAlexaAccount"), before);

    // Opened again, the screen finds the link and offers to relink.
    ASSERT_TRUE(tapId("alexa_back"));
    settle();
    auto again = openLinking();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->currentType(), 1);
    EXPECT_TRUE(shows("Relink"));
    // The bar's "Relink", tapped by its text, starts a new link.
    std::size_t opens = opened.size();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Relink"));
    EXPECT_TRUE(until([&] { return opened.size() > opens; })) << "Relink opened nothing";
}

// The start opens the Alexa app's address only where a program takes the
// Alexa app's scheme; elsewhere (this desktop) Login with Amazon's page.
// Either way the page is the cloud's, with a fresh state.
TEST_F(AlexaLink, TheStartOpensTheAlexaAppWhereItIsInstalledAndLoginWithAmazonElsewhere)
{
    struct Case {
        const char* name;
        bool alexaAppInstalled;
        const char* page;
    };
    for (const auto& c : std::vector<Case> { { "no Alexa app", false, "/lwa/signin" }, { "Alexa app", true, "/alexa/link" } }) {
        SCOPED_TRACE(c.name);
        auto app = UIApplication::sharedApplication();
        if (c.alexaAppInstalled)
            app->registerURLSchemeHandler("alexa", [](const std::string&) { return true; });
        EXPECT_EQ(app->canOpenURL("Alexa://"), c.alexaAppInstalled);
        auto page = openLinking();
        ASSERT_TRUE(page);
        ASSERT_EQ(page->currentType(), 0);
        std::string state = start();
        ASSERT_FALSE(opened.empty());
        EXPECT_TRUE(opened.back().starts_with(cloud->url(c.page) + "?ticket=")) << opened.back();
        EXPECT_EQ(state.size(), 32u);
        app->registerURLSchemeHandler("alexa", nullptr);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(AlexaLink, RefusedLinksOpenNothingAndSendNothing)
{
    auto page = openLinking();
    ASSERT_TRUE(page);
    std::string state = start();
    auto code = CloudVoiceLinkCalls::amazonSignIn(*cloud, "uid-1");
    ASSERT_TRUE(code);
    struct Case {
        const char* name;
        std::string query;
        bool opens;
    } cases[] = {
        { "forged state", "code=" + *code + "&state=0123456789abcdef0123456789abcdef", false },
        { "no state", "code=" + *code, false },
        { "an empty code only opens the screen", "code=&state=" + state, true },
        { "the code under another key only opens the screen", "amazonCode=" + *code + "&state=" + state, true },
        { "no code only opens the screen", "state=" + state, true },
    };
    std::size_t before = cloud->receivedCount("jarvo.proxy.amazon.bindingAlexaAccount");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(comeBack(c.query), c.opens);
        settle();
        EXPECT_EQ(top<JVAlexaLinkViewController>(), page) << "the screen stays the one open";
    }
    EXPECT_EQ(cloud->receivedCount("jarvo.proxy.amazon.bindingAlexaAccount"), before);
    EXPECT_EQ(page->currentType(), 0);

    // Signed out, even the good link is refused.
    JarvoUser::clearUserInfo();
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(comeBack("code=" + *code + "&state=" + state));
    EXPECT_EQ(cloud->receivedCount("jarvo.proxy.amazon.bindingAlexaAccount"), before);
}

// The device page's Alexa item opens the route with nothing: the linking
// screen, once, however often it is asked.
TEST_F(AlexaLink, TheRouteWithoutACodeOpensTheLinkingScreen)
{
    EXPECT_TRUE(open("jv_alexa_binding", Value::dict()));
    settle();
    auto page = top<JVAlexaLinkViewController>();
    ASSERT_TRUE(page) << "the linking screen opened";
    EXPECT_TRUE(open("jv_alexa_binding", Value::dict()));
    settle();
    EXPECT_EQ(top<JVAlexaLinkViewController>(), page) << "the one already open stays";
    EXPECT_EQ(cloud->receivedCount("jarvo.proxy.amazon.bindingAlexaAccount"), 0u);
}

// The code goes to the last linking screen in the stack, wherever it
// stands; no second one is made and the screens above it stay.
TEST_F(AlexaLink, ACodeReachesTheLinkingScreenBelowTheTop)
{
    auto page = openLinking();
    ASSERT_TRUE(page);
    std::string state = start();
    ASSERT_FALSE(state.empty());
    auto above = std::make_shared<UIViewController>();
    nav->pushViewController(above, false);
    settle();
    auto code = CloudVoiceLinkCalls::amazonSignIn(*cloud, "uid-1");
    ASSERT_TRUE(code);
    const std::size_t depth = nav->viewControllers().size();
    std::size_t before = cloud->receivedCount("jarvo.proxy.amazon.bindingAlexaAccount");
    EXPECT_TRUE(comeBack("state=" + state + "&code=" + *code));
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.proxy.amazon.bindingAlexaAccount") > before; }));
    ASSERT_TRUE(until([&] { return page->currentType() == 1; }));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), depth);
    EXPECT_EQ(nav->topViewController(), above);
    const auto stack = nav->viewControllers();
    auto linking = std::count_if(stack.begin(), stack.end(),
        [](const auto& c) { return std::dynamic_pointer_cast<JVAlexaLinkViewController>(c) != nullptr; });
    EXPECT_EQ(linking, 1);
}

TEST_F(AlexaLink, ACodeAmazonNeverIssuedEndsFailedAndRetryStartsAgain)
{
    auto page = openLinking();
    ASSERT_TRUE(page);
    std::string state = start();
    EXPECT_TRUE(comeBack("code=not-from-amazon&state=" + state));
    ASSERT_TRUE(until([&] { return page->currentType() == 2; }));
    settle();
    EXPECT_TRUE(shows("Linking with Alexa failed."));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "alexa_link_failed"));

    std::size_t before = opened.size();
    ASSERT_TRUE(tapSending("alexa_retry", "jarvo.proxy.amazon.obtainAmazonUrl"));
    ASSERT_TRUE(until([&] { return opened.size() > before; }));
    std::string second = jv_valueForQueryKey(opened.back(), "state").value_or("");
    EXPECT_EQ(second.size(), 32u);
    EXPECT_NE(second, state);
    EXPECT_EQ(page->currentType(), 2);
}

namespace {

// A GET of one of the cloud's assistant pages, as the browser sends it.
CloudHttpReply amazonPage(LocalCloud& cloud, const std::string& address)
{
    CloudHttpRequest request;
    request.method = "GET";
    auto url = JVRouteURL::URLWithString(address);
    request.path = url ? url->path().value_or("") : std::string();
    const Value query = jv_queryDictionary(address);
    for (const auto& [key, value] : query.dictionaryValue())
        request.query[key] = value.stringValue();
    return CloudVoiceLinkCalls::handle(cloud, request);
}

// The address of the page's link with that id, its "&amp;" read back.
std::string linkOnPage(const std::string& body, const std::string& id)
{
    auto at = body.find("id=\"" + id + "\" href=\"");
    if (at == std::string::npos)
        return {};
    at = body.find("href=\"", at) + 6;
    std::string href = body.substr(at, body.find('"', at) - at);
    for (auto amp = href.find("&amp;"); amp != std::string::npos; amp = href.find("&amp;"))
        href.replace(amp, 5, "&");
    return href;
}

} // namespace

// Amazon's page, played by the cloud: the user allows, the page returns
// to the app's universal link, and the screen links the account.
TEST_F(AlexaLink, AmazonsConsentPageSendsTheCodeBackThroughTheUniversalLink)
{
    auto page = openLinking();
    ASSERT_TRUE(page);
    std::string state = start();
    ASSERT_EQ(state.size(), 32u);
    std::string address = opened.back();
    auto consent = amazonPage(*cloud, address);
    ASSERT_EQ(consent.status, 200) << consent.body;
    std::string allow = linkOnPage(consent.body, "lwa_allow");
    ASSERT_TRUE(allow.starts_with("/lwa/allow?")) << consent.body;
    EXPECT_FALSE(linkOnPage(consent.body, "lwa_cancel").empty());
    auto allowed = amazonPage(*cloud, cloud->url(allow));
    ASSERT_EQ(allowed.status, 200) << allowed.body;
    std::string back = linkOnPage(allowed.body, "lwa_return");
    ASSERT_TRUE(back.starts_with(std::string(CloudVoiceLinkCalls::kUniversalLinkBase) + "?code=")) << allowed.body;
    EXPECT_EQ(jv_valueForQueryKey(back, "state"), std::optional<std::string>(state));

    std::size_t before = cloud->receivedCount("jarvo.proxy.amazon.bindingAlexaAccount");
    EXPECT_TRUE(comeBack(back.substr(back.find('?') + 1)));
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.proxy.amazon.bindingAlexaAccount") > before; }));
    ASSERT_TRUE(until([&] { return page->currentType() == 1; }));

    // The ticket served once; a made-up one, or a state that is no plain
    // token, gets no page.
    struct Case {
        const char* what;
        std::string address;
    };
    const Case refused[] = {
        { "the consent again", cloud->url(allow) },
        { "the page again", address },
        { "no ticket", cloud->url("/lwa/signin?state=abc") },
        { "a made-up ticket", cloud->url("/lwa/signin?ticket=00112233445566778899aabbccddeeff&state=abc") },
    };
    for (const auto& c : refused)
        EXPECT_EQ(amazonPage(*cloud, c.address).status, 400) << c.what;
    // A fresh ticket, as the link service asks for one.
    JVAlexaLinkService service;
    std::optional<Value> urls;
    service.getAlexUrl([&](const Value& v) { urls = v; }, [&](const NSError&) { urls = Value(); });
    ASSERT_TRUE(arrived([&] { return urls.has_value(); }));
    std::string fresh = (*urls)["lwaFallbackUrl"].stringValue() + "&state=" + std::string(32, 'a');
    ASSERT_NE(fresh.find("ticket="), std::string::npos);
    auto markup = amazonPage(*cloud, fresh.substr(0, fresh.find("&state=")) + "&state=%3Cscript%3E");
    EXPECT_EQ(markup.status, 400);
    EXPECT_EQ(markup.body.find("<script>"), std::string::npos);

    // Cancel: back to the app with an error and no code.
    auto cancelled = amazonPage(*cloud, cloud->url(linkOnPage(amazonPage(*cloud, fresh).body, "lwa_cancel")));
    std::string refusal = linkOnPage(cancelled.body, "lwa_return");
    EXPECT_EQ(jv_valueForQueryKey(refusal, "error"), std::optional<std::string>("access_denied"));
    EXPECT_FALSE(jv_valueForQueryKey(refusal, "code"));
}

TEST(AlexaLinkState, AStateServesOnceForItsAccountWithinItsLifetime)
{
    auto clock = ManualClock::install();
    JVAlexaLinkState states;
    std::string a = states.issue("uid-1");
    std::string b = states.issue("uid-1");
    EXPECT_NE(a, b);
    EXPECT_FALSE(states.accept("https://x/triple/alexa?code=c1&state=" + a, "uid-2"));
    EXPECT_EQ(states.accept("https://x/triple/alexa?code=c1&state=" + a, "uid-1"), std::optional<std::string>("c1"));
    EXPECT_FALSE(states.accept("https://x/triple/alexa?code=c1&state=" + a, "uid-1"));
    clock->advance(JVAlexaLinkState::kLifetime + 1);
    EXPECT_FALSE(states.accept("https://x/triple/alexa?code=c2&state=" + b, "uid-1"));
    std::string c = states.issue("uid-1");
    EXPECT_FALSE(states.accept("https://x/triple/alexa?code=&state=" + c, "uid-1"));
}

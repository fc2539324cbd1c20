// The value-added services: final addresses of partner services (the
// app's identity appended, values encoded, https forced where the kind
// asks), board sizes, the more-services screen against the local cloud
// (groups in their rows, the order list in the bar, a tap opening the
// partner's page, phone notices asking for a phone first, the cache
// before the cloud, an empty list), the once-per-user assistant tip and
// its pop-up leading to the linking screen.

#include "tests/features/settings/SettingsScreenFixture.h"

#include <algorithm>


#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/settings/valueadded/JVAlexaGuidanceView.h"
#include "features/settings/valueadded/JVAlexaLinkService.h"
#include "features/settings/valueadded/JVAlexaLinkViewController.h"
#include "features/settings/valueadded/JVCollectionBoardView.h"
#include "features/settings/valueadded/JVSettingMoreServiceCell.h"
#include "features/settings/valueadded/JVSettingMoreServiceViewController.h"
#include "features/settings/valueadded/JVThirdPartyURL.h"
#include "features/settings/valueadded/JVValueAddedServiceModuleImpl.h"
#include "features/settings/valueadded/JVValueAddedServiceProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVProgressHUD.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudSceneNotices.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudValueAddedCalls.h"
#include "tools/cloud/CloudVoiceLinkCalls.h"

TEST(ThirdPartyURL, AppendsTheAppsIdentityEncodedByKind)
{
    // The key holds a space and an ampersand on purpose: left as they are, the "&1" would start a
    // parameter of its own. It must come out as app%20key%261.
    JVThirdPartyURL::Identity id { "app key&1", 20260, "en", 42 };
    // A home id of 0 means no home, and homeId is then left out of the address instead of being
    // sent as 0.
    JVThirdPartyURL::Identity noHome { "k", 7, "zh", 0 };
    struct Case {
        const char* name;
        std::string got;
        std::string want;
    };
    // Client addresses get clientId and lang, camera addresses appId, lang and homeId, home
    // addresses all four in an order of their own. The first value joins with "?" or, where a
    // query is already there, with "&": "?x=1" goes on as "&clientId=k". Camera adds a missing
    // scheme and turns http into https, while home turns http into https but leaves an address
    // without a scheme alone.
    const Case cases[] = {
        { "client", JVThirdPartyURL::client("https://p.test/a", id), "https://p.test/a?clientId=app%20key%261&lang=en" },
        { "client with a query", JVThirdPartyURL::client("https://p.test/a?x=1", noHome), "https://p.test/a?x=1&clientId=k&lang=zh" },
        { "camera without a scheme", JVThirdPartyURL::camera("p.test/c", id), "https://p.test/c?appId=20260&lang=en&homeId=42" },
        { "camera over http", JVThirdPartyURL::camera("http://p.test/c?y=2", noHome), "https://p.test/c?y=2&appId=7&lang=zh" },
        { "camera over https", JVThirdPartyURL::camera("https://p.test/c", noHome), "https://p.test/c?appId=7&lang=zh" },
        { "home", JVThirdPartyURL::home("http://p.test/h?z=3", id),
            "https://p.test/h?z=3&lang=en&clientId=app%20key%261&homeId=42&appId=20260" },
        { "home without a scheme stays so", JVThirdPartyURL::home("p.test/h", noHome), "p.test/h?lang=zh&clientId=k&appId=7" },
        { "home of nothing", JVThirdPartyURL::home("", id), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
    // The key is matched with case. A capital P is enough to miss the Home kind and fall to
    // Client, which adds no appId or homeId.
    EXPECT_EQ(JVThirdPartyURL::kindOfNameKey("personal_push_call_service"), JVThirdPartyURL::Kind::Home);
    EXPECT_EQ(JVThirdPartyURL::kindOfNameKey("Personal_push_call_service"), JVThirdPartyURL::Kind::Client);
    EXPECT_EQ(JVThirdPartyURL::kindOfNameKey("personal_ipc_service_body_detection"), JVThirdPartyURL::Kind::Camera);
    // An item without an address gives an empty text, not a bare query made of the identity.
    EXPECT_EQ(JVThirdPartyURL::forItem(Value::dict({ { "nameKey", "x" } }), id), "");
    // Asked through its protocol, as the notice picker asks it, the brand's
    // service finishes the address with the app's identity.
    JVValueAddedServiceProtocolImpl impl;
    const JVValueAddedServiceProtocol& service = impl;
    Value sms = Value::dict({ { "nameKey", "personal_push_sms_service" }, { "url", "https://p.test/sms" } });
    EXPECT_EQ(service.handleThirdPartyUrl(sms),
        JVThirdPartyURL::forItem(sms, JVValueAddedServiceProtocolImpl::currentIdentity()));
    EXPECT_NE(service.handleThirdPartyUrl(sms).find("lang="), std::string::npos);
}

TEST(CollectionBoard, HeightsAndItemWidth)
{
    // The height is 22 plus 113 for each started row of three: 3 items make one row and 135, 4
    // items make two rows and 22 + 226 = 248, 7 items make three rows and 22 + 339 = 361.
    const std::pair<long, float> heights[] = { { 0, 22 }, { 1, 135 }, { 3, 135 }, { 4, 248 }, { 7, 361 } };
    for (auto [count, height] : heights)
        EXPECT_EQ(JVCollectionBoardView::caculateHeightWithItemCount(count), height) << count;
    // An item is a third of the board less one point, about 113.3 on a board 343 wide.
    EXPECT_FLOAT_EQ(JVCollectionBoardView::itemWidth(343), 343.0f / 3.0f - 1.0f);
    // A row of the screen without services still takes 72 points, 50 more than the 22 of an empty
    // board, so its height must not be taken from the board alone.
    EXPECT_EQ(JVSettingMoreServiceViewController::caculateHeightWithItemCount(0), 72);
}

// The "new" badge sits on the icon's top, 20 from the right, only on an
// item that asks for it, and goes when the cell shows another item.
TEST(CollectionBoard, TheNewBadgeShowsOnlyOnItemsThatAskForIt)
{
    JVBoardCollectionCellModel fresh;
    fresh.name = "Fresh service";
    fresh.showNewIcon = true;
    JVBoardCollectionCellModel plain = fresh;
    plain.showNewIcon = false;
    auto cell = std::make_shared<JVBoardCollectionCell>();
    cell->setFrame(CGRect { 0, 0, 113, 112 });
    auto badge = cell->newLabel();
    // The same cell shows fresh, plain and fresh again, as a reused cell would. The second step
    // proves that the badge is taken off, the third that taking it off does not keep it from
    // coming back.
    for (const auto& [model, shown] : { std::pair { fresh, true }, std::pair { plain, false }, std::pair { fresh, true } }) {
        cell->setModel(model, 1);
        cell->layoutIfNeeded();
        // Whether the badge has a superview is what counts. The test holds the badge itself, so it
        // exists in both states and its existence would prove nothing.
        ASSERT_EQ(badge->superview() != nullptr, shown) << model.showNewIcon;
        if (!shown)
            continue;
        EXPECT_EQ(badge->titleForState(UIControlStateNormal), std::optional<std::string>(jv_localized("personal_service_new")));
        EXPECT_EQ(badge->frame().origin.y, 10);
        EXPECT_EQ(badge->frame().maxX(), 113 - 20);
        EXPECT_EQ(badge->frame().size.height, 14);
        EXPECT_LE(badge->frame().size.width, 45);
        // The badge lies over the cell and must let touches through, or a tap on it would not
        // reach the service below.
        EXPECT_FALSE(badge->isUserInteractionEnabled());
    }
}

// The badge's word keeps 3 points clear of each side and shrinks to fit
// instead of being cut: a long word is drawn lower than "New", and still
// inside the insets.
TEST(CollectionBoard, ALongBadgeWordShrinksInsideItsInsets)
{
    auto cell = std::make_shared<JVBoardCollectionCell>();
    auto badge = cell->newLabel();
    struct Ink {
        // The start values lie outside the picture, so the first inked pixel sets all four edges.
        // When nothing is drawn, height() is -1 - 1000 + 1 = -1000, which the checks for more than
        // 0 catch.
        int top { 1000 }, bottom { -1 }, left { 1000 }, right { -1 };
        int height() const { return bottom - top + 1; }
    };
    auto inkOf = [&](const std::string& word) {
        badge->setTitle(word, UIControlStateNormal);
        badge->layoutIfNeeded();
        // The picture has 4 pixels to a point, so the edges found here are in quarter points and
        // the limits below are multiplied by 4.
        auto image = ViewRenderer::snapshot(*badge, 4);
        Ink ink;
        // A missing picture ends the loop at once and gives the empty Ink, which then fails the
        // height check instead of crashing here.
        for (int y = 0; image && y < int(image->size().height * 4); ++y)
            for (int x = 0; x < int(image->size().width * 4); ++x) {
                std::uint32_t p = image->pixelAt(x, y);
                // White text over the orange: the blue channel tells.
                if ((p & 0xFF) > 0x80) {
                    ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
                    ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                }
            }
        return ink;
    };
    Ink shortWord = inkOf("New");
    Ink longWord = inkOf("Newly added service");
    ASSERT_GT(shortWord.height(), 0);
    ASSERT_GT(longWord.height(), 0);
    EXPECT_LT(longWord.height(), shortWord.height() * 0.7) << "drawn in a smaller font";
    // Three points are 12 pixels, and one pixel of slack for soft glyph edges gives 11. On the
    // right, a badge 45 points wide gives (45 - 3) * 4 + 1 = 169.
    EXPECT_GE(longWord.left, 3 * 4 - 1) << "3 points clear of the left";
    EXPECT_LE(longWord.right, (45 - 3) * 4 + 1) << "3 points clear of the right";
}

namespace {

// Takes the place of the app's event service and keeps the ids in the order they come, dropping
// their parameters. It is registered by class name, so a test has no instance to ask; the list is
// static for that reason and outlives a test. A test that reads it clears it first.
class ServiceEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(ServiceEvents, NSObject)
public:
    static inline std::vector<std::string> recorded;
    void event(const std::string& eventId, const Value&) override { recorded.push_back(eventId); }
};

// Answers the jarvoweb route, so a partner page ends as a recorded address and no web screen
// opens. The two lists grow together: the same index in both speaks of the same page.
class WebPages : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(WebPages, NSObject)
public:
    static inline std::vector<std::string> opened;
    // Whose rights each page was opened with ("app" or "external").
    static inline std::vector<std::string> origins;
    std::optional<std::vector<std::string>> registModuleRoutes() override { return std::vector<std::string> { "jarvoweb" }; }
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string&, const std::string&,
        const Value& params) override
    {
        opened.push_back(params["url"].stringValue());
        origins.push_back(params[JVModuleRouteManager::kRouteOriginKey].stringValue());
        // The answer says that the route was dealt with; a page counts as opened once it has been
        // noted here.
        return true;
    }
};

// Builds on the settings fixture with a brand configuration of its own, the module under test and
// the page recorder. Each test starts with an empty cache and with the assistant tip not yet shown
// to the user.
class Services : public SettingsScreenFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here. Going on would use a session and folders that may not be ready.
        SettingsScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The lists are static and would otherwise still hold the pages of the test before, which
        // the size checks would count.
        WebPages::opened.clear();
        WebPages::origins.clear();
        // The brand's app key and numeric id travel with every partner address.
        auto folder = dir / "services-bundle";
        // The brand gets a folder of its own under the test's directory. copy_file below is called
        // without options and fails when its target exists, so this folder must not hold an
        // Info.plist yet.
        std::filesystem::create_directories(folder);
        // The stream is a temporary: it is closed, and the file written out, at the end of the
        // statement. The configuration can therefore be read from disk right afterwards.
        std::ofstream(folder / "custom.json") << "{\"appId\": 20260, \"packageName\": \"com.kalvor.smart\", "
                                                 "\"appEncryptKeyProd\": \"demoappkey\"}";
        // From the next statement on, the bundle directory is this folder, so the property list
        // has to be there as well as the brand's file.
        std::filesystem::copy_file(std::filesystem::path(ProcessInfo::processInfo()->bundleDirectory()) / "Info.plist",
            folder / "Info.plist");
        ProcessInfo::processInfo()->setBundleDirectory(folder.string());
        // This has to follow the change of directory: a shared instance made before it would go on
        // with the other brand, and the addresses expected below need "demoappkey" and 20260.
        JVCustomConfig::resetSharedInstance();
        // The flag is stored under the user's id and outlives the service object. Left set by
        // another test, it would make the tip tests see no tip and no request.
        JVSLKVOperator::setNumberValue(Value(false), JVValueAddedServiceProtocolImpl::tipKey(session.uid));
        module = std::make_shared<JVValueAddedServiceModuleImpl>();
        web = std::make_shared<WebPages>();
        auto modules = JVModuleManager::sharedInstance();
        // Both objects are registered twice over, as a service and for their routes. Without the
        // second step, opening "settingMoreService" or a web page would find no handler among
        // them.
        for (const auto& m : { std::shared_ptr<NSObject>(module), std::shared_ptr<NSObject>(web) }) {
            modules->registServiceForImpl(m);
            modules->registRouteForImpl(m);
        }
        // With an empty cache, what the screen shows has come from the cloud. Tests about the
        // cache fill it after this point.
        JVSLKVOperator::setArrayValue(Value::array(), JVSettingMoreServiceViewController::kCacheKey);
    }
    void TearDown() override
    {
        // The user's flag, the list cache and the current home are put back first, while the
        // session is still there to give the key. The base fixture is torn down last, since the
        // objects used here depend on it.
        JVSLKVOperator::setNumberValue(Value(false), JVValueAddedServiceProtocolImpl::tipKey(session.uid));
        JVSLKVOperator::setArrayValue(Value::array(), JVSettingMoreServiceViewController::kCacheKey);
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        SettingsScreenFixture::TearDown();
    }

    // Opens the screen and returns once the service list was asked for and answered. It returns a
    // value, so it can use only the EXPECT forms; a failure gives a null screen perhaps, and
    // callers therefore assert the result before using it.
    std::shared_ptr<JVSettingMoreServiceViewController> openServices()
    {
        // The count is taken before the screen opens. Taken afterwards, it could already include
        // the request, and the wait for a higher number would run out.
        std::size_t before = cloud->receivedCount("jarvo.m.app.third.party.info");
        EXPECT_TRUE(open("settingMoreService"));
        EXPECT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.app.third.party.info") > before; }));
        EXPECT_TRUE(callsAnswered());
        settle();
        return top<JVSettingMoreServiceViewController>();
    }

    std::shared_ptr<JVValueAddedServiceModuleImpl> module;
    std::shared_ptr<WebPages> web;
};

} // namespace

// registService is given no more than a class name, so the recorder has to be known to the runtime
// under that name. Both registrations stand outside the unnamed namespace.
JV_REGISTER_CLASS(WebPages);
JV_REGISTER_CLASS(ServiceEvents);

// The module's routes, more services first; what it presents goes over the
// top-most screen.
TEST_F(Services, TheModulesRoutesAndItsPresentation)
{
    // The lists are compared whole: a new route, or another order, needs a change here too.
    EXPECT_EQ(module->registModuleRoutes(), (std::optional<std::vector<std::string>>(std::vector<std::string> {
                                                "settingMoreService", "jv_alexa_binding", "jv_google_binding", "jv_alexa_link" })));
    auto page = std::make_shared<UIViewController>();
    // No presenter is handed over; the module has to find the top-most screen itself. Without
    // animation the presentation is complete after settle().
    JVValueAddedServiceModuleImpl::presentViewController(page, false);
    settle();
    EXPECT_EQ(nav->presentedViewController(), page) << "over the top-most screen";
}

TEST_F(Services, TheCloudsServicesShowInTheirBoardsAndOpenTheirPartnersPages)
{
    ASSERT_TRUE(CloudValueAddedCalls::publishServices(*cloud));
    auto screen = openServices();
    ASSERT_TRUE(screen);
    // "2" is the recommended group and "1" the partners, so recommended services stand first
    // although their number is higher.
    EXPECT_EQ(screen->shownGroups(), (std::vector<std::string> { "2", "1" }));
    EXPECT_TRUE(shows("Recommended"));
    EXPECT_TRUE(shows("Google Assistant"));
    EXPECT_TRUE(shows("Orders"));
    EXPECT_TRUE(screen->orderListURL().starts_with("https://"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "more_services"));

    ASSERT_TRUE(tap("Google Assistant"));
    ASSERT_EQ(WebPages::opened.size(), 1u);
    // The Google service is of the client kind: its address gets the app key and the language but
    // neither appId nor homeId.
    EXPECT_EQ(WebPages::opened[0], cloud->url("/partner/personal_speech_service_google", "localhost") + "?clientId=demoappkey&lang=en");
    // The order list's address carries the numeric app id, which the Google page above does not
    // get.
    EXPECT_TRUE(screen->orderListURL().find("appId=20260") != std::string::npos);

    // The order list opens its page and is recorded once.
    ServiceEvents::recorded.clear();
    JVModule::registService(ServiceEvents::kClassName, "JarvoSmartAPMEventProtocol");
    ASSERT_TRUE(tap(jv_localized("more_service_order_list")));
    ASSERT_EQ(WebPages::opened.size(), 2u);
    EXPECT_EQ(WebPages::opened[1], screen->orderListURL());
    // The whole list is compared, so a second record of the same tap, or another event beside it,
    // fails as well.
    EXPECT_EQ(ServiceEvents::recorded, std::vector<std::string> { JVSettingMoreServiceViewController::kOrderListEvent });
    settle(1);

    // The phone-call notice needs a bound phone number first; the tap is
    // recorded either way.
    ServiceEvents::recorded.clear();
    ASSERT_TRUE(tap("Phone call notice"));
    EXPECT_TRUE(shows("Phone call notices need a bound phone number"));
    EXPECT_EQ(WebPages::opened.size(), 2u) << "no page without the number";
    // The event is noted before it is known whether a page will open, so a tap that ends at the
    // phone prompt still counts.
    EXPECT_EQ(ServiceEvents::recorded, std::vector<std::string> { JVCollectionBoardView::kCallServiceEvent });
    ASSERT_TRUE(tap(jv_localized("action_cancel")));
    settle(1);
    EXPECT_FALSE(shows(jv_localized("scene_bind_phone_tips")));

    // A camera service is recorded by the name it shows, and its page opens.
    ServiceEvents::recorded.clear();
    ASSERT_TRUE(tap("Camera cloud storage"));
    EXPECT_EQ(WebPages::opened.size(), 3u);
    // A service's address is the cloud's: the board's pages open as links
    // from outside, as the partner grid's do, never with the app's rights.
    ASSERT_EQ(WebPages::origins.size(), 3u);
    EXPECT_EQ(WebPages::origins[0], JVModuleRouteManager::kRouteOriginExternal);
    EXPECT_EQ(WebPages::origins[2], JVModuleRouteManager::kRouteOriginExternal);
    EXPECT_EQ(ServiceEvents::recorded, std::vector<std::string> { JVCollectionBoardView::kCloudStorageEvent });
    settle(1);
    ServiceEvents::recorded.clear();
    ASSERT_TRUE(tap("SMS notice"));
    EXPECT_TRUE(ServiceEvents::recorded.empty()) << "the SMS notice is not recorded";
    ASSERT_TRUE(tap(jv_localized("action_cancel")));
    settle(1);
}

// Without a bound phone number, the phone and SMS notices each ask for
// one with their own texts, and "bind now" leads to the binding screen.
TEST_F(Services, ThePhoneNoticesLeadToBindingAPhoneNumber)
{
    ASSERT_TRUE(CloudValueAddedCalls::publishServices(*cloud));
    auto screen = openServices();
    ASSERT_TRUE(screen);
    // The two notices share one flow and differ in their text alone, so each service is paired
    // with the key of its own message.
    const std::pair<const char*, const char*> notices[] = { { "Phone call notice", "scene_bind_phone_tips" },
        { "SMS notice", "scene_bind_note_tips" } };
    for (auto [service, message] : notices) {
        SCOPED_TRACE(service);
        // The list is emptied for each round, so the comparison below proves that this round's tap
        // asked for binding exactly once.
        login->bindingTitles.clear();
        ASSERT_TRUE(tap(service));
        EXPECT_TRUE(shows(jv_localized(message)));
        ASSERT_TRUE(tap(jv_localized("jv_bind_phone_num_now")));
        settle(1);
        EXPECT_FALSE(shows(jv_localized(message)));
        EXPECT_EQ(login->bindingTitles, std::vector<std::string> { jv_localized("mobile_binding") });
        // The recorder is not emptied between rounds: neither notice may open its page, not even
        // after "bind now".
        EXPECT_TRUE(WebPages::opened.empty());
    }
}

// The Alexa item opens the linking screen while the cloud offers linking in
// the app; a board that has not heard so asks again and falls back to the
// partner page. Each tap is recorded.
TEST_F(Services, TheAlexaItemFollowsTheCloudsLinkStatus)
{
    struct Case {
        const char* what;
        std::optional<CloudFault> atStart; // the first status query's answer
        std::optional<CloudFault> atTap;   // the one a tap asks, when it must
        bool linkScreen;                   // else the partner page
    };
    // An injected answer is used up by one query. In the second row the start query is told false
    // and the one made at the tap gets the cloud's usual answer, so the linking screen opens. For
    // a refusal that lasts, the row has to give the answer twice. A failed query counts like a
    // refusal and leads to the partner page.
    const Case cases[] = {
        { "offered from the start", std::nullopt, std::nullopt, true },
        { "not offered at first, offered when asked again",
            CloudFault::overrideResult("jarvo.proxy.amazon.getAccountInfo", Value::dict({ { "appAccountLink", false } })),
            std::nullopt, true },
        { "never offered", CloudFault::overrideResult("jarvo.proxy.amazon.getAccountInfo", Value::dict({ { "appAccountLink", false } })),
            CloudFault::overrideResult("jarvo.proxy.amazon.getAccountInfo", Value::dict({ { "appAccountLink", false } })), false },
        { "the second query fails", CloudFault::serverError("jarvo.proxy.amazon.getAccountInfo", "SYSTEM_ERROR"),
            CloudFault::serverError("jarvo.proxy.amazon.getAccountInfo", "SYSTEM_ERROR"), false },
    };
    ASSERT_TRUE(CloudValueAddedCalls::publishServices(*cloud));
    JVModule::registService(ServiceEvents::kClassName, "JarvoSmartAPMEventProtocol");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.atStart)
            cloud->injectFault(*c.atStart);
        // The status query is counted apart from the service list, since openServices waits for
        // the list and for calls already under way, not for this one by name.
        const std::size_t asked = cloud->receivedCount("jarvo.proxy.amazon.getAccountInfo");
        auto screen = openServices();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.proxy.amazon.getAccountInfo") > asked; }));
        ASSERT_TRUE(callsAnswered());
        // This must wait until the start query has been answered. Injected earlier, the fault
        // could be spent on that query and the tap would get a different answer.
        if (c.atTap)
            cloud->injectFault(*c.atTap);
        WebPages::opened.clear();
        ServiceEvents::recorded.clear();
        ASSERT_TRUE(tap("Amazon Alexa"));
        // The tap may have to ask the cloud before it can choose between the two screens, so
        // nothing is judged until that answer is in.
        ASSERT_TRUE(callsAnswered());
        settle(1);
        // top gives null when the top-most screen is of another class, which turns the pointer
        // into the answer to which way the tap went.
        EXPECT_EQ(top<JVAlexaLinkViewController>() != nullptr, c.linkScreen);
        EXPECT_EQ(WebPages::opened.size(), c.linkScreen ? 0u : 1u);
        EXPECT_EQ(ServiceEvents::recorded, std::vector<std::string> { JVCollectionBoardView::kAlexaEvent });
        // Going back to the root makes the next round open a new screen, whose board has not heard
        // any status yet.
        nav->popToRootViewControllerAnimated(false);
        settle(1);
    }
}

// The linking screen takes its help page from the last Alexa item of the
// service list, and records each step the user takes, in order.
TEST_F(Services, TheLinkingScreenRecordsEachStepAndHelpsWithTheLastAlexaPage)
{
    // The entries differ in their address alone, so the page that opens tells which of them was
    // picked.
    auto alexa = [](const char* url) {
        return Value::dict({ { "nameKey", "personal_speech_service_alexa" }, { "url", url }, { "group", "1" } });
    };
    // The Google entry between the two shows that the choice goes by key, and the two Alexa
    // entries that the last one wins.
    Value list = Value::array({ alexa("https://help.test/first"),
        Value::dict({ { "nameKey", "personal_speech_service_google" }, { "url", "https://help.test/google" } }),
        alexa("https://help.test/last") });
    cloud->injectFault(CloudFault::overrideResult("jarvo.m.app.third.party.info", list));
    ServiceEvents::recorded.clear();
    JVModule::registService(ServiceEvents::kClassName, "JarvoSmartAPMEventProtocol");
    std::size_t listed = cloud->receivedCount("jarvo.m.app.third.party.info");
    // The opener brings a help page of its own, but once the list has been answered its last Alexa
    // entry takes over, as the tap on the help link proves.
    ASSERT_TRUE(open("jv_alexa_link", Value::dict({ { "tipURL", "https://help.test/opener" } })));
    auto page = top<JVAlexaLinkViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.app.third.party.info") > listed; }));
    ASSERT_TRUE(callsAnswered());
    settle();
    ASSERT_EQ(page->currentType(), 0);

    ASSERT_TRUE(tapId("alexa_how_to_link"));
    ASSERT_EQ(WebPages::opened.size(), 1u);
    // The list holds the bare address; the page has to open with the app's identity added, so the
    // expected text goes through the same service call.
    EXPECT_EQ(WebPages::opened[0], JVValueAddedServiceProtocolImpl().handleThirdPartyUrl(alexa("https://help.test/last")));
    EXPECT_EQ(ServiceEvents::recorded, std::vector<std::string> { JV_EVENT_ALEXA_LINK_WITH_ALEXA_APP });

    struct Step {
        const char* what;
        std::function<void()> act;
        long state; // the screen's state afterwards
        std::vector<std::string> events;
    };
    // The code is fetched before the steps and kept for the last of them, because the cloud takes
    // a code only once.
    auto code = CloudVoiceLinkCalls::amazonSignIn(*cloud, session.uid);
    ASSERT_TRUE(code);
    // The steps run on one screen, and each builds on the state the one before has left: 0 at the
    // start, 2 after a failed link, 1 once linked. The retry button belongs to the failed state,
    // and a retry alone does not leave it, since sign-in has only been opened again. A retry notes
    // the way to sign-in first and itself second.
    const Step steps[] = {
        { "start", [&] { ASSERT_TRUE(tapId("alexa_login")); }, 0, { JV_EVENT_ALEXA_GOTO_LINK } },
        { "a code Amazon never issued", [&] { page->bindCode("not-from-amazon"); }, 2, { JV_EVENT_ALEXA_BIND_FAIL } },
        { "retry", [&] { ASSERT_TRUE(tapId("alexa_retry")); }, 2, { JV_EVENT_ALEXA_GOTO_LINK, JV_EVENT_ALEXA_BIND_RETRY } },
        { "Amazon's code", [&] { page->bindCode(*code); }, 1, { JV_EVENT_ALEXA_BIND_SUCCESS } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Emptied for each step, so the list below holds this step's events alone and their order
        // can be compared.
        ServiceEvents::recorded.clear();
        step.act();
        ASSERT_TRUE(callsAnswered());
        settle();
        EXPECT_EQ(page->currentType(), step.state);
        EXPECT_EQ(ServiceEvents::recorded, step.events);
    }
}

// A camera service is recorded by the name it shows, not by its key, and
// every such tap opens its page; names use 10 points on a 320-wide screen.
TEST_F(Services, CameraServicesAreRecordedByTheirShownName)
{
    // Partner pages the app may open live on the cloud's own host.
    auto model = [this](const char* key, const std::string& name) {
        JVBoardCollectionCellModel m;
        m.nameKey = key;
        m.name = name;
        // The address is built as the cloud builds its partner pages, with the key as the last
        // part of the path.
        m.url = cloud->url(std::string("/partner/") + key, "localhost");
        return m;
    };
    // The name decides for keys without a meaning of their own: partner_x under the body detection
    // name is recorded. The body detection key under "Motion watch" is not, and neither is
    // Google's key under the cloud storage name.
    struct Case {
        JVBoardCollectionCellModel item;
        std::vector<std::string> events;
    } cases[] = {
        { model("partner_x", jv_localized("personal_ipc_service_body_detection")), { JVCollectionBoardView::kBodyDetectionEvent } },
        { model("personal_ipc_service_body_detection", "Motion watch"), {} },
        { model("partner_y", jv_localized("personal_ipc_service_cloud_storage")), { JVCollectionBoardView::kCloudStorageEvent } },
        { model("partner_z", jv_localized("personal_ipc_service_order_list")), { JVCollectionBoardView::kOrderListEvent } },
        { model("personal_speech_service_google", jv_localized("personal_ipc_service_cloud_storage")), {} },
    };
    JVModule::registService(ServiceEvents::kClassName, "JarvoSmartAPMEventProtocol");
    // The main screen is shared by all tests, so its bounds are kept here and put back after the
    // loop.
    const CGRect before = UIScreen::mainScreen()->bounds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.nameKey + " / " + c.item.name);
        for (double width : { 320.0, 375.0 }) {
            // The screen is resized before the board is made, because the name's font follows the
            // screen's width: 10 points at 320, 12 at 375. The board is 32 narrower than the
            // screen, so 320 gives 288.
            UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, width, 667));
            auto board = std::make_shared<JVCollectionBoardView>(float(width - 32));
            board->setDataSource({ c.item });
            // The board holds a single item, whose cell is its last subview.
            auto cell = std::dynamic_pointer_cast<JVBoardCollectionCell>(board->subviews().back());
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->nameLabel()->font()->pointSize(), width == 320 ? 10 : 12);
            ServiceEvents::recorded.clear();
            WebPages::opened.clear();
            // The board is in no window here, so the control event is sent to the cell directly
            // instead of tapping on the screen.
            cell->sendActionsForControlEvents(UIControlEventTouchUpInside);
            settle();
            EXPECT_EQ(ServiceEvents::recorded, c.events);
            // The board opens the model's address unchanged. The app's identity therefore has to
            // be on it before it reaches the board.
            EXPECT_EQ(WebPages::opened, std::vector<std::string> { c.item.url });
        }
    }
    UIScreen::mainScreen()->setBounds(before);
}

TEST_F(Services, TheCacheComesFirstAndAListOfHiddenServicesShowsTheEmptyView)
{
    // The cached entry has the cloud's form: remark becomes the shown name and group picks the
    // row.
    JVSLKVOperator::setArrayValue(Value::array({ Value::dict({ { "nameKey", "personal_speech_service_google" },
                                      { "url", "https://g.test/p" }, { "group", "1" }, { "remark", "Cached Google" } }) }),
        JVSettingMoreServiceViewController::kCacheKey);
    std::size_t before = cloud->receivedCount("jarvo.m.app.third.party.info");
    ASSERT_TRUE(open("settingMoreService"));
    auto screen = top<JVSettingMoreServiceViewController>();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(shows("Cached Google"));
    EXPECT_EQ(screen->shownGroups(), std::vector<std::string> { "1" });
    // The count has not moved while the cached service is already on show, so the cached list is
    // not held back until the cloud has been asked.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.app.third.party.info"), before);
    // The screen is closed so that openServices below makes a new one, which reads the cache
    // again.
    nav->popViewControllerAnimated(false);
    settle();

    // The cached Google service would otherwise fill the new screen and hide what an answer
    // without visible services does.
    JVSLKVOperator::setArrayValue(Value::array(), JVSettingMoreServiceViewController::kCacheKey);
    // The cloud does send a service here, but its group 3 has no row on the screen. The list then
    // counts as empty, although the answer was not.
    ASSERT_TRUE(CloudValueAddedCalls::putService(*cloud, Value::dict({ { "nameKey", "hidden" }, { "url", "https://h.test" },
        { "group", "3" }, { "remark", "Hidden service" } })));
    screen = openServices();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->shownGroups().empty());
    EXPECT_FALSE(shows("Hidden service"));
    EXPECT_TRUE(shows("No services yet"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "more_services_empty"));
}

// A failed fetch says why and leaves the list empty, without claiming
// that there are no services.
TEST_F(Services, AFailedFetchShowsTheErrorAndNotTheEmptyView)
{
    // The last argument is the text that comes with the error, and the screen has to show it as it
    // is.
    cloud->injectFault(CloudFault::serverError("jarvo.m.app.third.party.info", "SYSTEM_ERROR", "Services are resting"));
    auto screen = openServices();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(shows("Services are resting"));
    // The cache is empty in this test, so there is nothing older to show and the table stays
    // without rows.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(shows(jv_localized("jv_no_third_integration")));
    EXPECT_FALSE(shows(jv_localized("more_service_order_list")));
}

TEST_F(Services, EveryGroupOfTheListHasItsRow)
{
    // The name serves as the key and as the end of the address, so no two services of a list share
    // either.
    auto item = [](const char* name, const char* group, const char* remark) {
        return Value::dict({ { "nameKey", name }, { "url", std::string("https://s.test/") + name }, { "group", group },
            { "remark", remark } });
    };
    struct Case {
        const char* what;
        Value list;
        std::vector<std::string> rows;
        std::vector<std::size_t> services; // per row
        bool orderList;
    };
    // There are as many rows as distinct groups in the list, but a row's content goes by its
    // place: first the recommended services, or the partners when there are none, then the
    // partners, then nothing. Groups 1 and 4 make two rows, so the partners fill both. Groups 1, 4
    // and 2 make three, and the third stays unfilled. An entry for the order list counts for its
    // group but not as a service.
    const Case cases[] = {
        { "recommended first, then partners",
            Value::array({ item("a", "1", "Partner A"), item("b", "2", "Recommended B"), item("c", "1", "Partner C") }),
            { "2", "1" }, { 1, 2 }, false },
        { "a group without a board of its own keeps an unfilled row",
            Value::array({ item("a", "1", "Partner A"), item("d", "4", "Other D"), item("b", "2", "Recommended B") }),
            { "2", "1", "" }, { 1, 1, 0 }, false },
        { "without recommended services the second row shows the partners again",
            Value::array({ item("a", "1", "Partner A"), item("d", "4", "Other D") }), { "1", "1" }, { 1, 1 }, false },
        { "a list of other groups only leaves every row unfilled", Value::array({ item("d", "4", "Other D") }), { "" }, { 0 },
            false },
        { "the order list alone in its group leaves that group's row empty",
            Value::array({ item("personal_ipc_service_order_list", "1", "Camera order board entry") }), { "1" }, { 0 }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list goes in through the cache, which the screen reads when it opens, so a case
        // needs no services stored in the cloud.
        JVSLKVOperator::setArrayValue(c.list, JVSettingMoreServiceViewController::kCacheKey);
        ASSERT_TRUE(open("settingMoreService"));
        auto screen = top<JVSettingMoreServiceViewController>();
        ASSERT_TRUE(screen);
        settle();
        EXPECT_EQ(screen->rowGroups(), c.rows);
        auto table = screen->tableView();
        ASSERT_EQ(table->numberOfSections(), 1);
        ASSERT_EQ(table->numberOfRowsInSection(0), long(c.rows.size()));
        EXPECT_EQ(table->rectForHeaderInSection(0).size.height, 20);
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const auto at = NSIndexPath::indexPathForRow_inSection(long(i), 0);
            // A row's height follows the services it shows, not those in the list: with none it is
            // still 72 points, so unfilled rows take up room.
            EXPECT_EQ(table->rectForRowAtIndexPath(at).size.height,
                JVSettingMoreServiceViewController::caculateHeightWithItemCount(long(c.services[i]))) << i;
            auto cell = std::dynamic_pointer_cast<JVSettingMoreServiceCell>(table->cellForRowAtIndexPath(at));
            ASSERT_TRUE(cell) << i;
            EXPECT_EQ(cell->reuseIdentifier(), "cell_id");
            EXPECT_EQ(cell->boardView()->isHidden(), c.services[i] == 0) << i;
            // The data is looked at for filled rows alone. Setting an empty list hides the board
            // but keeps whatever entries it had, so a hidden board's data says nothing.
            if (c.services[i]) {
                EXPECT_EQ(cell->boardView()->dataArray().size(), c.services[i]) << i;
            }
            // The title goes by the row's group, so a repeated partners row repeats its title, and
            // a row without a group has an empty one.
            const char* title = c.rows[i] == "2" ? "more_service_recommand_service"
                : c.rows[i] == "1"               ? "more_service_thirdparty_service"
                                                 : nullptr;
            EXPECT_EQ(cell->titleLabel()->text(), title ? jv_localized(title) : std::string()) << i;
        }
        EXPECT_EQ(shows("Orders"), c.orderList);
        EXPECT_FALSE(shows("Camera order board entry")) << "the order list is a bar button, not a service";
        // The next case needs a new screen, because the cache is read on opening.
        nav->popViewControllerAnimated(false);
        settle();
    }
}

// Each link call reaches the cloud with what it needs; a call without
// blocks still goes out and ends quietly, answered or failed.
TEST_F(Services, TheLinkCallsCarryTheirParametersAndNeedNoBlocks)
{
    JVAlexaLinkService link;
    using Call = std::function<void(JVAlexaLinkService::Success, JVAlexaLinkService::Failure)>;
    struct Case {
        const char* api;
        Call call;
        bool answered; // else refused by the cloud
    };
    // Each entry binds one method of the service to the name of the cloud call it must cause, so a
    // method that calls another name fails on the count further down.
    const Case cases[] = {
        { "jarvo.proxy.amazon.getAccountInfo", [&](auto s, auto f) { link.getAlexStatus(s, f); }, true },
        { "jarvo.proxy.amazon.obtainAmazonUrl", [&](auto s, auto f) { link.getAlexUrl(s, f); }, true },
        { "jarvo.proxy.bind.status.check", [&](auto s, auto f) { link.getGoogleFlipStatus(s, f); }, true },
        { "jarvo.proxy.authorization.code.generate", [&](auto s, auto f) { link.getGoogleFlipCode(s, f); }, true },
        // An empty code is still sent under its key, and the cloud refuses it.
        { "jarvo.proxy.amazon.bindingAlexaAccount", [&](auto s, auto f) { link.commitWithAmazonCode("", s, f); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.api);
        // Unset means that no block has run yet, which keeps a refusal apart from an answer still
        // on its way.
        std::optional<bool> ok;
        c.call([&](const Value&) { ok = true; }, [&](const NSError&) { ok = false; });
        ASSERT_TRUE(arrived([&] { return ok.has_value(); }));
        EXPECT_EQ(*ok, c.answered);
        // Both ends are tried without blocks, since the success and the failure path each have to
        // check their own. The binding call is refused in both rounds because of its empty code,
        // so there it is the failure path twice.
        for (bool fails : { false, true }) {
            if (fails)
                cloud->injectFault(CloudFault::serverError(c.api, "SYSTEM_ERROR"));
            // Without blocks nothing reports back, so the cloud's counter is the one sign that the
            // call went out.
            std::size_t sent = cloud->receivedCount(c.api);
            c.call(nullptr, nullptr);
            ASSERT_TRUE(arrived([&] { return cloud->receivedCount(c.api) > sent; }));
            ASSERT_TRUE(callsAnswered());
        }
    }
}

TEST_F(Services, TheAssistantTipShowsOncePerUserAndOnlyWhenDue)
{
    // The tip tests give the signed-in user a home and make it the current one before they check.
    // TearDown clears that choice again.
    CloudHome home;
    home.ownerUid = session.uid;
    home.name = "Tip home";
    auto homeId = cloud->store().createHome(home);
    ASSERT_TRUE(homeId);
    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(*homeId);
    // The service is fetched through its protocol, as the app does it. The cast opens up
    // hasShowAlexAlert, with which the test reads the stored flag.
    auto service = std::dynamic_pointer_cast<JVValueAddedServiceProtocolImpl>(
        JVModule::serviceOfProtocol(JVValueAddedServiceProtocol::kProtocolName));
    ASSERT_TRUE(service);

    // Due: the tip shows, and the user's flag is kept.
    std::size_t asked = cloud->receivedCount("jarvo.m.app.skill.tip");
    std::optional<bool> shown;
    service->checkIfNeedShowAlexaGuide([&](bool s) { shown = s; });
    ASSERT_TRUE(arrived([&] { return shown.has_value(); }));
    EXPECT_TRUE(*shown);
    EXPECT_TRUE(service->hasShowAlexAlert());
    settle();
    // The pop-up over the whole app: nothing behind it takes a tap.
    EXPECT_TRUE(shows("Your devices work with Alexa"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "alexa_guidance"));
    auto popup = UITestDriver::findViewWithAccessibilityIdentifier("alexa_guidance");
    ASSERT_TRUE(popup);
    auto corner = window->hitTest(CGPoint { 3, 3 }, nullptr);
    EXPECT_TRUE(corner && (corner == popup || corner->isDescendantOfView(popup.get())));
    ASSERT_TRUE(tapId("alexa_guidance_close"));
    EXPECT_FALSE(showsId("alexa_guidance"));
    // Never again for this user, and without asking.
    shown.reset();
    // There is no wait before the next check: with the flag set, the block has to run before the
    // call returns. The counter, one above its start, shows that no second request was made.
    service->checkIfNeedShowAlexaGuide([&](bool s) { shown = s; });
    ASSERT_TRUE(shown.has_value());
    EXPECT_FALSE(*shown);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.app.skill.tip"), asked + 1);
}

// Only an Alexa answer that supports the tip shows it; every other answer,
// and a failed request, records nothing, so the next check asks again.
TEST_F(Services, TheTipIsDueOnlyForASupportedAlexaAnswer)
{
    CloudHome home;
    home.ownerUid = session.uid;
    home.name = "Answers home";
    auto homeId = cloud->store().createHome(home);
    ASSERT_TRUE(homeId);
    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(*homeId);
    auto service = std::dynamic_pointer_cast<JVValueAddedServiceProtocolImpl>(
        JVModule::serviceOfProtocol(JVValueAddedServiceProtocol::kProtocolName));
    ASSERT_TRUE(service);
    const char* api = "jarvo.m.app.skill.tip";
    struct Case {
        const char* what;
        CloudFault answer;
        bool due;
    };
    // The row that is due must stay last, because it sets the user's flag and later checks would
    // no longer ask. The type is compared with case, a missing type or support means no, and a
    // number counts as a truth value: 0 is no, 1 is yes.
    const Case cases[] = {
        { "another assistant", CloudFault::overrideResult(api, Value::dict({ { "type", "Google" }, { "support", true } })), false },
        { "the type in other letters", CloudFault::overrideResult(api, Value::dict({ { "type", "alexa" }, { "support", true } })), false },
        { "no support given", CloudFault::overrideResult(api, Value::dict({ { "type", "Alexa" } })), false },
        { "support refused as a number", CloudFault::overrideResult(api, Value::dict({ { "type", "Alexa" }, { "support", 0 } })), false },
        { "no type given", CloudFault::overrideResult(api, Value::dict({ { "support", true } })), false },
        { "the request fails", CloudFault::serverError(api, "SYSTEM_ERROR"), false },
        { "support as a number", CloudFault::overrideResult(api, Value::dict({ { "type", "Alexa" }, { "support", 1 } })), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cloud->injectFault(c.answer);
        // The count is taken afresh for each row, so the check for one more request holds for this
        // row alone.
        std::size_t asked = cloud->receivedCount(api);
        std::optional<bool> shown;
        service->checkIfNeedShowAlexaGuide([&](bool s) { shown = s; });
        ASSERT_TRUE(arrived([&] { return shown.has_value(); }));
        EXPECT_EQ(cloud->receivedCount(api), asked + 1) << "every check asks until the tip has shown";
        EXPECT_EQ(*shown, c.due);
        EXPECT_EQ(service->hasShowAlexAlert(), c.due);
        settle();
        EXPECT_EQ(showsId("alexa_guidance"), c.due);
    }
    // The last row is the one that brings up the pop-up, so there is exactly one to close.
    ASSERT_TRUE(tapId("alexa_guidance_close"));
    settle();
}

TEST_F(Services, TwoChecksInFlightShowOneTip)
{
    CloudHome home;
    home.ownerUid = session.uid;
    home.name = "Twice home";
    auto homeId = cloud->store().createHome(home);
    ASSERT_TRUE(homeId);
    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(*homeId);
    auto service = std::dynamic_pointer_cast<JVValueAddedServiceProtocolImpl>(
        JVModule::serviceOfProtocol(JVValueAddedServiceProtocol::kProtocolName));
    ASSERT_TRUE(service);
    std::size_t asked = cloud->receivedCount("jarvo.m.app.skill.tip");
    std::vector<bool> shown;
    // Both checks start before an answer can arrive, so both find the flag unset and ask. Testing
    // the flag before the request is not enough: it has to be looked at again when the answer
    // comes, so that the second block gets false.
    service->checkIfNeedShowAlexaGuide([&](bool s) { shown.push_back(s); });
    service->checkIfNeedShowAlexaGuide([&](bool s) { shown.push_back(s); });
    ASSERT_TRUE(arrived([&] { return shown.size() == 2; }));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.app.skill.tip"), asked + 2) << "both asked before either answer came";
    // Which of the two wins is left open; what matters is that one block hears true and the other
    // false.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 1);
    settle();
    // A search for a single view would stop at the first pop-up and miss a second one lying over
    // it, so all views with the identifier are counted.
    auto popups = UITestDriver::findViewsMatching(
        [](const UIView& v) { return v.accessibilityIdentifier() == "alexa_guidance"; });
    EXPECT_EQ(popups.size(), 1u);
    ASSERT_TRUE(tapId("alexa_guidance_close"));
    EXPECT_FALSE(showsId("alexa_guidance"));
}

TEST_F(Services, TheGuidanceSetUpOpensTheLinkingScreenWithItsHelpPage)
{
    auto before = std::dynamic_pointer_cast<UIViewController>(JV_TopViewController());
    // This shows the pop-up directly, without asking the cloud or looking at the flag. The service
    // is a temporary, so the pop-up and its button have to work after it is gone.
    JVValueAddedServiceProtocolImpl().showAlexaBindingGuidance();
    settle();
    ASSERT_TRUE(showsId("alexa_guidance"));
    // Counted after the pop-up is up and before its button is tapped, so the request waited for is
    // the one that the new linking screen makes.
    std::size_t asked = cloud->receivedCount("jarvo.proxy.amazon.getAccountInfo");
    ASSERT_TRUE(tap(jv_localized("jv_geofence_privacy_set")));
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.proxy.amazon.getAccountInfo") > asked; }));
    ASSERT_TRUE(callsAnswered());
    settle();
    EXPECT_FALSE(showsId("alexa_guidance"));
    auto link = top<JVAlexaLinkViewController>();
    ASSERT_TRUE(link);
    // It must be another screen than the one below the pop-up, or the tap would have opened
    // nothing.
    EXPECT_NE(link, before);
    // The help page: the brand's app key and language, encoded, on the support host.
    EXPECT_EQ(JVAlexaGuidanceView::guidanceHelpURL(), "https://support.kalvor.com/triple/echo?clientId=demoappkey&lang=en");
    // Not linked yet: the start state.
    EXPECT_EQ(link->currentType(), 0);
    EXPECT_TRUE(showsId("alexa_login"));
}

TEST_F(Services, AnAccountLinkedToAlexaGetsNoTipAndIsAskedAgainLater)
{
    CloudHome home;
    home.ownerUid = session.uid;
    home.name = "Linked home";
    auto homeId = cloud->store().createHome(home);
    ASSERT_TRUE(homeId);
    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(*homeId);
    // Signing in gives a code the cloud has issued to this user. Committing it is what links the
    // account, and a linked account is not due for the tip.
    auto code = CloudVoiceLinkCalls::amazonSignIn(*cloud, session.uid);
    ASSERT_TRUE(code);
    JVAlexaLinkService link;
    std::optional<Value> linked;
    std::optional<NSError> failed;
    link.commitWithAmazonCode(*code, [&](const Value& v) { linked = v; }, [&](const NSError& e) { failed = e; });
    // Waiting for either block lets a refusal fail the test at the next line with its cause at
    // hand, instead of running into the time limit.
    ASSERT_TRUE(arrived([&] { return linked || failed; }));
    ASSERT_TRUE(linked);
    EXPECT_EQ((*linked)["skillName"], Value(CloudVoiceLinkCalls::kSkillName));
    // The same code twice, or none: refused.
    linked.reset();
    // Only linked was reset. The first commit succeeded, so failed is still unset, and the wait
    // can end through this second call alone.
    link.commitWithAmazonCode(*code, [&](const Value& v) { linked = v; }, [&](const NSError& e) { failed = e; });
    ASSERT_TRUE(arrived([&] { return linked || failed; }));
    EXPECT_FALSE(linked);

    auto service = std::dynamic_pointer_cast<JVValueAddedServiceProtocolImpl>(
        JVModule::serviceOfProtocol(JVValueAddedServiceProtocol::kProtocolName));
    ASSERT_TRUE(service);
    std::size_t asked = cloud->receivedCount("jarvo.m.app.skill.tip");
    // Being told that the tip is not due stores nothing. The second round must therefore ask
    // again, which brings the counter to two above its start.
    for (int round = 0; round < 2; ++round) {
        std::optional<bool> shown;
        service->checkIfNeedShowAlexaGuide([&](bool s) { shown = s; });
        ASSERT_TRUE(arrived([&] { return shown.has_value(); }));
        EXPECT_FALSE(*shown);
    }
    EXPECT_FALSE(service->hasShowAlexAlert());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.app.skill.tip"), asked + 2);
}

// A board entry becomes a board model; only the text "1" marks a service new.
TEST(MoreServiceCell, EntriesBecomeBoardModelsAndAnEmptyRowHidesItsBoard)
{
    auto entry = [](const char* name, Value showNew) {
        return Value::dict({ { "iconUrl", std::string("https://i.test/") + name }, { "url", std::string("https://s.test/") + name },
            { "name", name }, { "nameKey", std::string("key_") + name }, { "showNewIcon", showNew } });
    };
    // The four entries give the text "1", the text "0", the number 1 and no value. Only the first
    // is marked new; unlike the tip's support value, a number 1 does not count here.
    const std::vector<Value> entries { entry("a", "1"), entry("b", "0"), entry("c", 1), entry("d", Value()) };
    auto models = JVSettingMoreServiceCell::processOriginalDatas(entries);
    ASSERT_EQ(models.size(), 4u);
    EXPECT_EQ(models[0].url, "https://s.test/a");
    EXPECT_EQ(models[0].iconUrl, "https://i.test/a");
    EXPECT_EQ(models[0].name, "a");
    EXPECT_EQ(models[0].nameKey, "key_a");
    // Entries from the list bring an icon address and no icon name, so the name stays empty.
    EXPECT_EQ(models[0].iconName, "");
    std::vector<bool> fresh;
    for (const auto& m : models)
        fresh.push_back(m.showNewIcon);
    EXPECT_EQ(fresh, (std::vector<bool> { true, false, false, false }));

    auto cell = std::make_shared<JVSettingMoreServiceCell>();
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyle::None);
    cell->setTitle("Partners");
    cell->setDatas(entries);
    EXPECT_FALSE(cell->boardView()->isHidden());
    EXPECT_EQ(cell->boardView()->dataArray().size(), 4u);
    // Four services make two rows on the board, so the height is 22 + 2 * 113 = 248.
    EXPECT_EQ(cell->boardHeight(), JVCollectionBoardView::caculateHeightWithItemCount(4));
    cell->setFrame(CGRectMake(0, 0, 375, JVSettingMoreServiceCell::caculateHeightWithItemCount(4)));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel()->frame(), CGRectMake(16, 10, 250, 18));
    // The board starts at 40, below the title that ends at 10 + 18 = 28. With a margin of 16 on
    // both sides it is 375 - 32 = 343 wide, and it is 248 high.
    EXPECT_EQ(cell->boardView()->frame(), CGRectMake(16, 40, 375 - 32, JVCollectionBoardView::caculateHeightWithItemCount(4)));
    // An empty list hides the board and changes nothing else. The four entries stay, so whoever
    // reads dataArray has to look at isHidden first.
    cell->setDatas({});
    EXPECT_TRUE(cell->boardView()->isHidden()) << "no services: no board";
    EXPECT_EQ(cell->dataArray().size(), 4u) << "the rest is left as it was";
}

// The voice-call package's status comes from the local cloud, under a
// loading HUD that goes once the answer is in; a failure reaches the
// failure block and leaves the status as it was.
TEST_F(Services, TheCallCountReadsThePackageStatusUnderALoadingHud)
{
    // The last argument is the status that the screen has to read, 2 at first. The loop raises it
    // to 5 later, so that a fresh reading can be told from an old one.
    CloudSceneNotices::setQuota(cloud->store(), session.uid, CloudSceneNotices::kCall, 12, 0, 2);
    JVSLKVOperator::setArrayValue(Value::array({ Value::dict({ { "nameKey", "personal_speech_service_google" },
                                      { "url", "https://g.test/p" }, { "group", "1" }, { "remark", "Cached Google" } }) }),
        JVSettingMoreServiceViewController::kCacheKey);
    ASSERT_TRUE(open("settingMoreService"));
    auto screen = top<JVSettingMoreServiceViewController>();
    ASSERT_TRUE(screen);
    // Opening the screen does not fetch the package status. It stays at 0 until
    // requestCallCountSuccess has been answered.
    EXPECT_EQ(screen->packageStatus(), 0);

    struct Case {
        const char* what;
        bool fails;
        std::int64_t status;
    };
    // By the second round the cloud already holds 5, yet 2 is still expected: the failed call must
    // neither take the new value nor fall back to 0.
    for (const auto& c : { Case { "answered", false, 2 }, Case { "failed", true, 2 } }) {
        SCOPED_TRACE(c.what);
        if (c.fails)
            cloud->injectFault(CloudFault::serverError("jarvo.m.mobile.voice.times.count", "SYSTEM_ERROR", "Counter resting"));
        // The held call keeps the answer away long enough to look at the loading HUD. In the
        // failing round the hold is added to the error, so the error arrives only after the
        // release.
        cloud->injectFault(CloudFault::make("jarvo.m.mobile.voice.times.count", CloudFault::Kind::Hold));
        std::size_t before = cloud->receivedCount("jarvo.m.mobile.voice.times.count");
        int succeeded = 0;
        std::vector<std::string> failures;
        screen->requestCallCountSuccess([&] { ++succeeded; }, [&](const NSError& e) { failures.push_back(e.localizedDescription()); });
        // The HUD is looked for right after the call, without a wait, so it has to be up before
        // the method returns.
        auto hud = JVProgressHUD::HUDForView(screen->view());
        ASSERT_TRUE(hud) << "loading while the cloud is asked";
        // "Loading…" is the plain loading text: the HUD shows its spinner alone.
        EXPECT_EQ(hud->userMessage(), "");
        // The call must have reached the cloud and be held before it is let go; releasing earlier
        // would find nothing to release and leave it waiting.
        ASSERT_TRUE(arrived([&] { return cloud->heldCount() > 0; }));
        cloud->releaseHeld();
        // Either block ends the wait, and the checks below then tell which of them ran and that it
        // ran once.
        ASSERT_TRUE(until([&] { return succeeded + failures.size() > 0; }));
        EXPECT_EQ(cloud->receivedCount("jarvo.m.mobile.voice.times.count"), before + 1);
        settle();
        EXPECT_FALSE(JVProgressHUD::HUDForView(screen->view()));
        EXPECT_EQ(succeeded, c.fails ? 0 : 1);
        EXPECT_EQ(failures, c.fails ? std::vector<std::string> { "Counter resting" } : std::vector<std::string> {});
        EXPECT_EQ(screen->packageStatus(), c.status);
        // Faults are cleared before the next round, and after the last one, so the call without
        // blocks gets a plain answer.
        cloud->clearFaults();
        // Set at the end of both rounds: the first time as the value the failed call must not pick
        // up, the second time as the one the last call has to bring.
        CloudSceneNotices::setQuota(cloud->store(), session.uid, CloudSceneNotices::kCall, 12, 0, 5);
    }
    // Without blocks the call still goes out and ends quietly.
    std::size_t before = cloud->receivedCount("jarvo.m.mobile.voice.times.count");
    screen->requestCallCountSuccess(nullptr, nullptr);
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.mobile.voice.times.count") > before; }));
    // With no block to report back, the change from 2 to 5 is the proof that the answer was taken
    // in. The HUD has to go in this case as well.
    ASSERT_TRUE(until([&] { return screen->packageStatus() == 5; }));
    settle();
    EXPECT_FALSE(JVProgressHUD::HUDForView(screen->view()));
}

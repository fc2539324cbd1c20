// Signing in through a social platform: the login screen offers the
// platforms the share module has a service for, a tap runs that service's
// sign-in, and the credential it hands back signs in at the local cloud.
// The platform here is a test class registered under the name the share
// module looks up for Facebook.

#include "tests/features/account/login/LoginFlowFixture.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "features/account/login/JVAppleAuthorizationProvider.h"
#include "features/account/login/JVLoginViewController.h"
#include "features/account/login/JVGuideViewController.h"
#include "features/account/login/JVLoginNotifications.h"
#include "features/account/me/JVSocialModuleImpl.h"
#include "features/account/me/JVSocialShareService.h"
#include "features/diagnostics/netdiag/debug/JVDebugExecute.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "platform/uikit/app/UIApplication.h"
#include "uikit/core/alert/JVAlertView.h"

// Plays the Facebook app: hands back `token`, or fails as a cancelled
// sign-in when there is none; a second, late answer is sent too, which the
// share module must swallow.
class JVFacebookService : public NSObject, public JVSocialPlatformService {
    JV_CLASS(JVFacebookService, NSObject)
public:
    static inline std::optional<std::string> token;
    static inline int logins = 0;
    bool socialAvaliable() const override { return true; }
    void registerWithAppKey(const std::string&, const std::string&) override {}
    void shareModel(std::uint64_t, const std::shared_ptr<JVSocialShareModel>&, std::function<void()>,
        std::function<void(const NSError&)> failure) override
    {
        failure(NSError("FacebookTestDomain", 1, "no sharing here"));
    }
    void loginActionWithSuccess(std::function<void(const JXSocialLoginModel&)> success,
        std::function<void(const NSError&)> failure) override
    {
        ++logins;
        if (!token) {
            failure(NSError("FacebookTestDomain", 2, "The sign-in was cancelled"));
            failure(NSError("FacebookTestDomain", 3, "late"));
            return;
        }
        JXSocialLoginModel model;
        model.setAccessToken(*token);
        success(model);
        success(model);
    }
};
JV_REGISTER_CLASS(JVFacebookService);

namespace {

class LoginSocial : public LoginFlowFixture {
protected:
    void SetUp() override
    {
        LoginFlowFixture::SetUp();
        // The brand offers social sign-in.
        auto config = tmp / "Brand.app" / "custom.json";
        auto json = Value::fromJSON(testsupport::readFile(config));
        ASSERT_TRUE(json);
        json->set("use_third_login", true);
        std::filesystem::remove(config);
        testsupport::writeFile(config, json->toJSON());
        JVCustomConfig::resetSharedInstance();
        JVSocialRegisterService("JVFacebookService");
        auto social = JVModule::moduleImplOfClass("JVSocialModuleImpl");
        ASSERT_TRUE(social);
        JVModuleManager::sharedInstance()->registServiceForImpl(social);
        JVFacebookService::logins = 0;
        reloadRoot();
        settle();
    }
    void TearDown() override
    {
        JVSocialShareService::shared().removeService("JVFacebookService");
        JVFacebookService::token.reset();
        LoginFlowFixture::TearDown();
    }
};

// The developer switches of the social row, for one test, and the modes
// as they were afterwards.
struct SocialSwitches {
    explicit SocialSwitches(bool debugMode)
    {
        JVDebugUtil::sharedInstance().setModesForTesting(debugMode, false);
    }
    ~SocialSwitches()
    {
        JVDebugUtil::sharedInstance().setModesForTesting(false, false);
        for (const char* key : kKeys)
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(key);
    }
    static void turnOn(const char* key) { NSUserDefaults::standardUserDefaults()->setObject(Value(1), key); }
    static constexpr const char* kKeys[] = { "DEBUG_OPEN_SOCIAL_LOGIN", "DEBUG_OPEN_QQ_LOGIN", "DEBUG_OPEN_WX_LOGIN",
        "DEBUG_OPEN_FB_LOGIN", "DEBUG_OPEN_TW_LOGIN" };
};

std::vector<unsigned> typesOf(const std::vector<JVLoginViewController::SocialEntry>& entries)
{
    std::vector<unsigned> types;
    for (const auto& entry : entries)
        types.push_back(entry.type);
    return types;
}

TEST_F(LoginSocial, DeveloperSwitchesOfferMorePlatformsOnlyInDebugMode)
{
    // Facebook has a service; the others only a switch.
    struct Case {
        const char* what;
        bool debugMode;
        std::vector<const char*> on;
        std::vector<unsigned> types;
    } cases[] = {
        { "no switch", true, {}, { 5 } },
        { "QQ and Twitter", true, { "DEBUG_OPEN_SOCIAL_LOGIN", "DEBUG_OPEN_QQ_LOGIN", "DEBUG_OPEN_TW_LOGIN" }, { 2, 5, 6 } },
        { "WeChat", true, { "DEBUG_OPEN_SOCIAL_LOGIN", "DEBUG_OPEN_WX_LOGIN" }, { 0, 5 } },
        { "a platform's switch without the row's", true, { "DEBUG_OPEN_QQ_LOGIN", "DEBUG_OPEN_TW_LOGIN" }, { 5 } },
        { "a shipped app", false, { "DEBUG_OPEN_SOCIAL_LOGIN", "DEBUG_OPEN_QQ_LOGIN", "DEBUG_OPEN_TW_LOGIN" }, { 5 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SocialSwitches switches(c.debugMode);
        for (const char* key : c.on)
            SocialSwitches::turnOn(key);
        EXPECT_EQ(typesOf(JVLoginViewController::socialEntries()), c.types);
    }
    // The page the user opens shows the switched-on platform.
    SocialSwitches switches(true);
    SocialSwitches::turnOn("DEBUG_OPEN_SOCIAL_LOGIN");
    SocialSwitches::turnOn("DEBUG_OPEN_QQ_LOGIN");
    ASSERT_TRUE(tap("start_login"));
    ASSERT_TRUE(topAs<JVLoginViewController>());
    settle();
    EXPECT_TRUE(visible("login_QQ"));
    EXPECT_TRUE(visible("login_facebook"));
}

// A system that has Sign in with Apple; nothing here asks it to sign in.
class AvailableAppleProvider : public JVAppleAuthorizationProvider {
public:
    void requestAuthorization(std::function<void(const JVAppleIdCredential&)>, std::function<void(long)> failed) override
    {
        failed(kErrorCanceled);
    }
};

TEST_F(LoginSocial, TheAppleButtonNeedsTheAppsEntitlementToIt)
{
    JVAppleAuthorizationProvider::setCurrent(std::make_shared<AvailableAppleProvider>());
    struct Restore {
        ~Restore() { JVAppleAuthorizationProvider::setCurrent(nullptr); }
    } restore;
    auto file = tmp / "Brand.app" / "entitlements.plist";
    auto plist = [](const char* entries) {
        return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)") + entries + "</dict></plist>";
    };
    struct Case {
        const char* what;
        std::optional<std::string> entitlements;
        std::vector<unsigned> types;
    } cases[] = {
        { "no entitlements", std::nullopt, { 5 } },
        { "entitled by default", plist("<key>com.apple.developer.applesignin</key><array><string>Default</string></array>"), { 5, 9 } },
        { "an empty list", plist("<key>com.apple.developer.applesignin</key><array/>"), { 5 } },
        { "another kind only", plist("<key>com.apple.developer.applesignin</key><array><string>Other</string></array>"), { 5 } },
        { "other entitlements", plist("<key>aps-environment</key><string>production</string>"), { 5 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        if (c.entitlements)
            testsupport::writeFile(file, *c.entitlements);
        JVCustomConfig::resetSharedInstance();
        EXPECT_EQ(typesOf(JVLoginViewController::socialEntries()), c.types);
    }
}

TEST_F(LoginSocial, TheFormScrollsAndTheSocialRowHangsFromTheLinksOnAShortScreen)
{
    struct Case {
        CGSize screen;
        bool shortScreen;
    } cases[] = { { { 375, 812 }, false }, { { 320, 568 }, true } };
    struct ScreenBack {
        ~ScreenBack() { UIScreen::mainScreen()->reset(); }
    } screenBack;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.height);
        UIScreen::mainScreen()->setBounds({ 0, 0, c.screen.width, c.screen.height });
        window->setFrame({ 0, 0, c.screen.width, c.screen.height });
        reloadRoot();
        settle();
        ASSERT_TRUE(tap("start_login"));
        auto page = topAs<JVLoginViewController>();
        ASSERT_TRUE(page);
        settle();
        auto content = page->contentView();
        ASSERT_TRUE(page->scrollView() && content);
        EXPECT_TRUE(content->isDescendantOfView(page->scrollView().get()));
        EXPECT_TRUE(page->loginButton()->isDescendantOfView(content.get()));
        auto frameOf = [&](const std::shared_ptr<UIView>& v) { return v->convertRect_toView(v->bounds(), content.get()); };
        CGRect links = frameOf(page->forgetPasswordLink());
        CGRect row = frameOf(page->snsContentView());
        CGRect agreement = frameOf(page->apView());
        EXPECT_NEAR(row.maxY(), agreement.minY() - 10, 0.5) << "the row sits above the agreement";
        EXPECT_EQ(std::abs(row.minY() - (links.maxY() + 40)) < 0.5, c.shortScreen) << "hangs 40 under the links";
        double page_height = page->scrollView()->bounds().size.height;
        EXPECT_GE(page->scrollView()->contentSize().height, page_height);
        EXPECT_NEAR(page->scrollView()->contentSize().width, c.screen.width, 0.5);
        EXPECT_LE(agreement.maxY(), page->scrollView()->contentSize().height) << "the agreement is inside the form";
        EXPECT_GE(row.minY(), links.maxY()) << "nothing overlaps the links";
    }
}

TEST_F(LoginSocial, AFacebookSignInIsOfferedAndEndsOnceInTheHomeOrAnError)
{
    cloud->linkSocialIdentity("fb", "fb-token-ann", account.uid);
    ASSERT_TRUE(tap("start_login"));
    ASSERT_TRUE(topAs<JVLoginViewController>());
    ASSERT_TRUE(visible("login_facebook"));
    EXPECT_FALSE(visible("login_twitter")) << "no service signs in for Twitter";

    struct Case {
        const char* what;
        std::optional<std::string> token;
        bool signedIn;
    } cases[] = {
        { "the user cancels in the platform", std::nullopt, false },
        { "a credential the cloud does not know", std::string("fb-token-stranger"), false },
        { "the linked credential", std::string("fb-token-ann"), true },
    };
    int logins = 0;
    NotificationCount signedIn(JVUserDidLoginSuccessNotification);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JVFacebookService::token = c.token;
        ASSERT_TRUE(tap("login_facebook"));
        ASSERT_TRUE(waitFor([&] { return !coverShown(); }));
        settle();
        EXPECT_EQ(JVFacebookService::logins, ++logins) << "one platform sign-in per tap";
        EXPECT_EQ(user->isLogin(), c.signedIn);
        EXPECT_EQ(isHome(), c.signedIn);
        if (!c.signedIn) {
            EXPECT_TRUE(topAs<JVLoginViewController>());
            NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
            settle();
        }
    }
    EXPECT_EQ(user->uid(), account.uid);
    EXPECT_EQ(signedIn.count(), 1) << "the platform's second answer is not heard";
}

} // namespace

namespace {

// Counts the keys it is given, from whichever thread gives them.
class KeyCountingTwitter : public NSObject, public JVSocialPlatformService {
    JV_CLASS(KeyCountingTwitter, NSObject)
public:
    static inline std::atomic<int> keys { 0 };
    bool socialAvaliable() const override { return true; }
    void registerWithAppKey(const std::string&, const std::string&) override { ++keys; }
    void shareModel(std::uint64_t, const std::shared_ptr<JVSocialShareModel>&, std::function<void()>,
        std::function<void(const NSError&)> failure) override
    {
        failure(NSError("TwitterTestDomain", 1, "no sharing here"));
    }
};

} // namespace

// Launch hands the platforms their keys on a background queue while the
// main thread may load, replace and read the services: the table holds.
TEST(SocialServices, KeysGivenFromAnotherThreadMeetLoadsAndReadsOfTheTable)
{
    auto& services = JVSocialShareService::shared();
    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };
    std::thread launch([&] {
        while (!stop) {
            for (std::uint64_t type : { 0, 2, 4, 5, 6 })
                services.registerWithType(type, "key", "secret");
            ++rounds;
        }
    });
    for (int i = 0; i < 3000; ++i) {
        services.registerService("JVTwitterService", std::make_shared<KeyCountingTwitter>());
        services.registerService("JVWeiboService", std::make_shared<KeyCountingTwitter>());
        (void)services.shareTargets();
        services.removeService("JVWeiboService");
        services.removeService("JVTwitterService");
        (void)services.loadAllServices();
    }
    stop = true;
    launch.join();
    EXPECT_GT(rounds.load(), 0);

    KeyCountingTwitter::keys = 0;
    services.registerService("JVTwitterService", std::make_shared<KeyCountingTwitter>());
    services.registerWithType(6, "key", "secret");
    services.registerWithType(6, "", "secret");
    EXPECT_EQ(KeyCountingTwitter::keys.load(), 1) << "keys reach the platform's service, an empty one never";
    services.removeService("JVTwitterService");
}

namespace {

// Records the links handed to it.
class LinkRecordingTwitter : public NSObject, public JVSocialPlatformService {
    JV_CLASS(LinkRecordingTwitter, NSObject)
public:
    static inline std::vector<std::string> links;
    bool socialAvaliable() const override { return true; }
    void registerWithAppKey(const std::string&, const std::string&) override {}
    void shareModel(std::uint64_t, const std::shared_ptr<JVSocialShareModel>&, std::function<void()>,
        std::function<void(const NSError&)> failure) override
    {
        failure(NSError("TwitterTestDomain", 1, "no sharing here"));
    }
    bool application_openURL_options(const std::string& url, const Value&) override
    {
        links.push_back(url);
        return true;
    }
};

} // namespace

// The launch reaches the social service: a launch by a platform's link goes
// to the platform services as that link would; any launch is answered.
TEST(SocialServices, ALaunchByAPlatformsLinkReachesThePlatformServices)
{
    auto& services = JVSocialShareService::shared();
    services.registerService("JVTwitterService", std::make_shared<LinkRecordingTwitter>());
    LinkRecordingTwitter::links.clear();
    JVSocialModuleProtocolImpl social;
    struct Case {
        const char* name;
        Value options;
        std::vector<std::string> links;
    } cases[] = {
        { "opened by a link", Value::dict({ { UIApplicationLaunchOptionsURLKey, "twitterkit-abc://callback?token=1" } }),
            { "twitterkit-abc://callback?token=1" } },
        { "opened from the launcher", Value::dict(), {} },
        { "no options", Value(), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRecordingTwitter::links.clear();
        EXPECT_EQ(social.application_didFinishLaunchingWithOptions(nullptr, c.options), std::optional<bool>(true));
        EXPECT_EQ(LinkRecordingTwitter::links, c.links);
    }
    services.removeService("JVTwitterService");
}

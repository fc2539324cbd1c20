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

#include "features/account/login/JVLoginViewController.h"
#include "features/account/login/JVGuideViewController.h"
#include "features/account/login/JVLoginNotifications.h"
#include "features/account/me/JVSocialModuleImpl.h"
#include "features/account/me/JVSocialShareService.h"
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

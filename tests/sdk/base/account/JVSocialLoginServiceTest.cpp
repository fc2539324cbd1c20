#include "tests/sdk/base/account/AccountCloudFixture.h"

namespace {

class JVSocialLoginServiceTest : public AccountCloudFixture { };

TEST_F(JVSocialLoginServiceTest, ProvidersSignInUnderTheirSourceAndAnnounceIt)
{
    makeAccount();
    cloud->linkSocialIdentity("qq", "qq-token", "uid-ann");
    cloud->linkSocialIdentity("wx", "wx-code-1", "uid-ann");
    cloud->linkSocialIdentity("fb", "fb-token", "uid-ann");
    cloud->linkSocialIdentity("tw", "tw-token\ntw-secret", "uid-ann");
    cloud->linkSocialIdentity("wx", "wx-token", "uid-ann");
    cloud->linkSocialIdentity("tw", "tw-oauth", "uid-ann");
    cloud->linkSocialIdentity("ap", "apple-token", "uid-ann");
    cloud->linkSocialIdentity("line", "line-token", "uid-ann");
    struct Case {
        const char* what;
        std::function<void(Done, Failure)> road;
        std::uint64_t source;
    };
    const Case cases[] = {
        { "QQ", [&](Done d, Failure f) { user->loginByQQ("86", "qq-user-1", "qq-token", d, f); }, 1 },
        { "WeChat", [&](Done d, Failure f) { user->loginByWechat("86", "wx-code-1", d, f); }, 2 },
        { "Facebook", [&](Done d, Failure f) { user->loginByFacebook("1", "fb-token", d, f); }, 3 },
        { "Twitter", [&](Done d, Failure f) { user->loginByTwitter("1", "tw-token", "tw-secret", d, f); }, 4 },
        { "OAuth2 qq", [&](Done d, Failure f) { user->loginByAuth2WithType("qq", "86", "qq-token", Value(), d, f); }, 1 },
        { "OAuth2 wx", [&](Done d, Failure f) { user->loginByAuth2WithType("wx", "86", "wx-token", Value(), d, f); }, 2 },
        { "OAuth2 fb", [&](Done d, Failure f) { user->loginByAuth2WithType("fb", "1", "fb-token", Value(), d, f); }, 3 },
        { "OAuth2 tw", [&](Done d, Failure f) { user->loginByAuth2WithType("tw", "1", "tw-oauth", Value(), d, f); }, 4 },
        { "OAuth2 ap", [&](Done d, Failure f) { user->loginByAuth2WithType("ap", "49", "apple-token", Value(), d, f); }, 9 },
        { "OAuth2 other", [&](Done d, Failure f) {
             user->loginByAuth2WithType("line", "49", "line-token", Value::dict({ { "name", "Ann" } }), d, f); }, 8 },
    };
    for (const Case& c : cases) {
        JarvoUser::clearUserInfo();
        NSRunLoop::runUntilIdle();
        NotificationCount announced(kNotificationLoginSuccess);
        Road road = run(c.road);
        ASSERT_TRUE(road.succeeded) << c.what << (road.error ? road.error->description() : "");
        EXPECT_EQ(JarvoUser::sharedInstance()->source(), c.source) << c.what;
        EXPECT_EQ(announced.count(), 1) << c.what;
    }
    auto qq = cloud->receivedCalls("jarvo.m.user.qq.login");
    ASSERT_EQ(qq.size(), 1u);
    EXPECT_EQ(qq[0].params["userId"].stringValue(), "qq-user-1");
    EXPECT_EQ(qq[0].params["options"], Value::dict({ { "group", 1 } }));
    auto third = cloud->receivedCalls("jarvo.m.user.third.login");
    ASSERT_EQ(third.size(), 6u);
    EXPECT_FALSE(third[0].params.contains("extraInfo"));
    EXPECT_EQ(third[5].params["extraInfo"]["name"].stringValue(), "Ann");
    EXPECT_EQ(third[0].params["options"], Value::dict({ { "group", 1 } }));
}

TEST_F(JVSocialLoginServiceTest, AnUnknownCredentialStoresAndAnnouncesNothing)
{
    makeAccount();
    NotificationCount announced(kNotificationLoginSuccess);
    Road road = run([&](Done d, Failure f) { user->loginByFacebook("49", "forged", d, f); });
    ASSERT_TRUE(road.error);
    EXPECT_EQ(road.error->stringCode(), "USER_AUTH_FAILED");
    EXPECT_FALSE(JarvoUser::isLogin());
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(JVEnvConfig::sharedInstance()->countryCode(), "49");
}

} // namespace

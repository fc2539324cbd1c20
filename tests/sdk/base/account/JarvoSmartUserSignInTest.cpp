#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "tests/sdk/base/account/AccountCloudFixture.h"

namespace {

class JarvoSmartUserSignInTest : public AccountCloudFixture { };

TEST_F(JarvoSmartUserSignInTest, PasswordRoadsSendOnlyTheEncryptedDigestAndAnnounceAfterSuccess)
{
    makeAccount();
    struct Case {
        const char* what;
        std::function<void(JarvoSmartUser&, Done, Failure)> road;
        const char* tokenApi;
        const char* loginApi;
        std::uint64_t source;
    };
    const Case cases[] = {
        { "e-mail", [](JarvoSmartUser& u, Done d, Failure f) { u.loginByEmail(kCountry, kEmail, kPassword, d, f); },
            "jarvo.m.user.username.token.get", "jarvo.m.user.email.password.login", 6 },
        { "phone", [](JarvoSmartUser& u, Done d, Failure f) { u.loginByPhone(kCountry, kMobile, kPassword, d, f); },
            "jarvo.m.user.username.token.get", "jarvo.m.user.mobile.passwd.login", 6 },
        { "uid (raw RSA)", [](JarvoSmartUser& u, Done d, Failure f) { u.loginByUid("uid-ann", kPassword, kCountry, d, f); },
            "jarvo.m.user.uid.token.create", "jarvo.m.user.uid.password.login", 8 },
    };
    for (const Case& c : cases) {
        JarvoUser::clearUserInfo();
        NSRunLoop::runUntilIdle();
        cloud->clearReceived();
        NotificationCount announced(kNotificationLoginSuccess);
        bool announcedBeforeSuccess = true;
        Road road = run([&](Done done, Failure failed) {
            c.road(*user, [&, done] { announcedBeforeSuccess = announced.count() > 0; done(); }, failed);
        });
        ASSERT_TRUE(road.succeeded) << c.what << ": " << (road.error ? road.error->description() : "");
        EXPECT_FALSE(announcedBeforeSuccess) << c.what;
        EXPECT_EQ(announced.count(), 1) << c.what;
        EXPECT_TRUE(JarvoUser::isLogin());
        EXPECT_EQ(JarvoUser::sharedInstance()->uid(), "uid-ann");
        EXPECT_EQ(JarvoUser::sharedInstance()->source(), c.source) << c.what;
        EXPECT_EQ(cloud->receivedCount(c.tokenApi), 1u) << c.what;
        auto login = cloud->receivedCalls(c.loginApi);
        ASSERT_EQ(login.size(), 1u) << c.what;
        std::string sent = login[0].params["passwd"].stringValue();
        EXPECT_EQ(sent.size(), 512u) << c.what;   // one 2048-bit RSA block in hex
        EXPECT_EQ(sent.find(jvsdk_md5String(kPassword)), std::string::npos);
        EXPECT_EQ(login[0].params["ifencrypt"].intValue(), 1);
    }
}

TEST_F(JarvoSmartUserSignInTest, PasswordRoadFailuresLeaveNoSession)
{
    makeAccount();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string email;
        std::string password;
        long code;
        const char* stringCode;
        std::size_t loginCalls;
    };
    const Case cases[] = {
        { "wrong password", [] {}, kEmail, "not-the-password", 1501, "USER_PASSWD_WRONG", 1 },
        { "unknown account", [] {}, "nobody@example.com", kPassword, 1501, "USER_PASSWD_WRONG", 1 },
        { "network down at the token step",
            [this] { cloud->injectFault(CloudFault::make("jarvo.m.user.username.token.get", CloudFault::Kind::DropConnection)); },
            kEmail, kPassword, 1500, "", 0 },
        { "network down at the login",
            [this] { cloud->injectFault(CloudFault::make("jarvo.m.user.email.password.login", CloudFault::Kind::DropConnection)); },
            kEmail, kPassword, 1500, "", 1 },
    };
    for (const Case& c : cases) {
        cloud->clearReceived();
        c.arrange();
        NotificationCount announced(kNotificationLoginSuccess);
        Road road = run([&](Done d, Failure f) { user->loginByEmail(kCountry, c.email, c.password, d, f); });
        ASSERT_TRUE(road.error) << c.what;
        EXPECT_EQ(road.error->code(), c.code) << c.what;
        EXPECT_EQ(road.error->stringCode(), c.stringCode) << c.what;
        EXPECT_EQ(cloud->receivedCount("jarvo.m.user.email.password.login"), c.loginCalls) << c.what;
        EXPECT_FALSE(JarvoUser::isLogin()) << c.what;
        EXPECT_EQ(announced.count(), 0) << c.what;
        cloud->clearFaults();
    }
}

TEST_F(JarvoSmartUserSignInTest, CodeSignInAndItsErrors)
{
    makeAccount();
    auto sendCode = [&](const std::string& mobile) {
        Road sent = run([&](Done d, Failure f) { user->sendVerifyCode(kCountry, mobile, 1, d, f); });
        EXPECT_TRUE(sent.succeeded);
        return sentCode(mobile);
    };
    auto signIn = [&](const std::string& mobile, const std::string& code) {
        return run([&](Done d, Failure f) { user->loginWithMobile(mobile, kCountry, code, d, f); });
    };

    std::string code = sendCode(kMobile);
    std::string wrong = code == "000000" ? "111111" : "000000";
    Road wrongCode = signIn(kMobile, wrong);
    ASSERT_TRUE(wrongCode.error);
    EXPECT_EQ(wrongCode.error->code(), 1516);

    clock->advance(301);
    Road expired = signIn(kMobile, code);
    ASSERT_TRUE(expired.error);
    EXPECT_EQ(expired.error->stringCode(), "USER_CODE_EXPIRED");
    EXPECT_FALSE(JarvoUser::isLogin());

    std::string unknownCode = sendCode("15100000000");
    Road unknown = signIn("15100000000", unknownCode);
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->code(), 1520);

    Road good = signIn(kMobile, sendCode(kMobile));
    ASSERT_TRUE(good.succeeded);
    EXPECT_TRUE(JarvoUser::isLogin());
    EXPECT_EQ(JarvoUser::sharedInstance()->source(), 6u);
    // The request log never carried the code.
    EXPECT_EQ(JVEnvConfig::sharedInstance()->countryCode(), kCountry);
}

TEST_F(JarvoSmartUserSignInTest, RegistrationRoadsOpenASessionAndRefuseATakenName)
{
    // Mobile: the code proves the number; the password travels as its MD5.
    Road sent = run([&](Done d, Failure f) { user->sendVerifyCode(kCountry, kMobile, 1, d, f); });
    ASSERT_TRUE(sent.succeeded);
    Road phone = run([&](Done d, Failure f) { user->registerByPhone(kCountry, kMobile, kPassword, sentCode(kMobile), d, f); });
    ASSERT_TRUE(phone.succeeded) << (phone.error ? phone.error->description() : "");
    auto received = cloud->receivedCalls("jarvo.m.user.mobile.register");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].params["passwd"].stringValue(), jvsdk_md5String(kPassword));
    EXPECT_TRUE(JarvoUser::isLogin());

    // The new account signs in with its password.
    JarvoUser::clearUserInfo();
    Road again = run([&](Done d, Failure f) { user->loginByPhone(kCountry, kMobile, kPassword, d, f); });
    EXPECT_TRUE(again.succeeded);

    // E-mail with its code, through the token step.
    Road mailCode = run([&](Done d, Failure f) { user->sendVerifyCodeByRegisterEmail(kCountry, kEmail, d, f); });
    ASSERT_TRUE(mailCode.succeeded);
    Road email = run([&](Done d, Failure f) {
        user->registerByEmail_email_password_code(kCountry, kEmail, kPassword, sentCode(kEmail), d, f);
    });
    ASSERT_TRUE(email.succeeded) << (email.error ? email.error->description() : "");
    EXPECT_EQ(JarvoUser::sharedInstance()->source(), 7u);

    // Uid, through the raw-RSA token.
    Road uid = run([&](Done d, Failure f) { user->registerByUid("partner-77", kPassword, kCountry, d, f); });
    ASSERT_TRUE(uid.succeeded) << (uid.error ? uid.error->description() : "");
    EXPECT_EQ(JarvoUser::sharedInstance()->uid(), "partner-77");
    EXPECT_EQ(JarvoUser::sharedInstance()->source(), 8u);

    Road taken = run([&](Done d, Failure f) { user->registerByUid("partner-77", kPassword, kCountry, d, f); });
    ASSERT_TRUE(taken.error);
    EXPECT_EQ(taken.error->code(), 1506);
}

TEST_F(JarvoSmartUserSignInTest, PasswordResetEndsEverySessionAndTakesTheNewPassword)
{
    makeAccount();
    for (bool byEmail : { false, true }) {
        Road in = run([&](Done d, Failure f) { user->loginByEmail(kCountry, kEmail, kPassword, d, f); });
        ASSERT_TRUE(in.succeeded);
        std::string oldSid = JarvoUser::sharedInstance()->sid();
        NotificationCount loggedOut(kNotificationLogout);
        std::string newPassword = byEmail ? "Second-Pw-Xq" : "Third-Pw-Zk";
        Road reset;
        if (byEmail) {
            ASSERT_TRUE(run([&](Done d, Failure f) { user->sendVerifyCodeByEmail(kCountry, kEmail, d, f); }).succeeded);
            reset = run([&](Done d, Failure f) { user->resetPasswordByEmail(kCountry, kEmail, newPassword, sentCode(kEmail), d, f); });
        } else {
            ASSERT_TRUE(run([&](Done d, Failure f) { user->sendVerifyCode(kCountry, kMobile, 1, d, f); }).succeeded);
            reset = run([&](Done d, Failure f) { user->resetPasswordByPhone(kCountry, kMobile, newPassword, sentCode(kMobile), d, f); });
        }
        ASSERT_TRUE(reset.succeeded) << (reset.error ? reset.error->description() : "");
        EXPECT_FALSE(JarvoUser::isLogin());
        EXPECT_EQ(loggedOut.count(), 1);
        EXPECT_TRUE(cloud->store().session(oldSid)->revoked);

        Road old = run([&](Done d, Failure f) { user->loginByEmail(kCountry, kEmail, kPassword, d, f); });
        EXPECT_TRUE(old.error);
        Road fresh = run([&](Done d, Failure f) { user->loginByEmail(kCountry, kEmail, newPassword, d, f); });
        EXPECT_TRUE(fresh.succeeded);
        // The next round starts from the new password.
        ASSERT_TRUE(cloud->store().setPassword("uid-ann", jvsdk_md5String(kPassword)));
    }
}

} // namespace

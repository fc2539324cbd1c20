// The roads the login screens take less often: code sign-ins, the uid
// login-or-register, the user-name registration, the uid password reset and
// binding a mobile number, each against the local cloud.

#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "platform/foundation/NSBundle.h"
#include "tests/sdk/base/account/AccountCloudFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class JarvoSmartUserCodeRoadsTest : public AccountCloudFixture {
protected:
    // Runs a road that ends in a result.
    Road runWithResult(const std::function<void(JarvoSmartUser::Success, Failure)>& start)
    {
        Value result;
        Road road = run([&](Done done, Failure failed) {
            start([&result, done](const Value& value) { result = value; done(); }, failed);
        });
        road.result = result;
        return road;
    }
};

TEST_F(JarvoSmartUserCodeRoadsTest, CodeSignInsOpenASessionWithTheirSource)
{
    makeAccount();
    struct Case {
        const char* what;
        std::function<void(Done, Failure)> sendCode;
        std::string name;
        std::function<void(const std::string& code, Done, Failure)> signIn;
        const char* api;
        std::uint64_t source;
        const char* wrongCode;
    };
    const Case cases[] = {
        { "phone code", [&](Done d, Failure f) { user->sendVerifyCode(kCountry, kMobile, 2, d, f); }, kMobile,
            [&](const std::string& code, Done d, Failure f) { user->login(kCountry, kMobile, code, d, f); },
            "jarvo.m.user.code.login", 6, "USER_REG_PHONE_CODE_ERROR" },
        { "e-mail code", [&](Done d, Failure f) { user->sendVerifyCodeByEmail(kCountry, kEmail, d, f); }, kEmail,
            [&](const std::string& code, Done d, Failure f) { user->loginWithEmail(kEmail, kCountry, code, d, f); },
            "jarvo.m.user.email.code.login", 7, "EMAIL_CODE_WRONG" },
    };
    for (const Case& c : cases) {
        JarvoUser::clearUserInfo();
        NSRunLoop::runUntilIdle();
        cloud->clearReceived();
        ASSERT_TRUE(run(c.sendCode).succeeded) << c.what;
        std::string code = sentCode(c.name);

        std::string wrong = code == "000000" ? "111111" : "000000";
        Road refused = run([&](Done d, Failure f) { c.signIn(wrong, d, f); });
        ASSERT_TRUE(refused.error) << c.what;
        EXPECT_EQ(refused.error->stringCode(), c.wrongCode) << c.what;
        EXPECT_FALSE(JarvoUser::isLogin()) << c.what;

        NotificationCount announced(kNotificationLoginSuccess);
        bool signedInInsideSuccess = false;
        Road good = run([&](Done done, Failure f) {
            c.signIn(code, [&, done] { signedInInsideSuccess = JarvoUser::isLogin() && announced.count() == 0; done(); }, f);
        });
        ASSERT_TRUE(good.succeeded) << c.what << ": " << (good.error ? good.error->description() : "");
        EXPECT_TRUE(signedInInsideSuccess) << c.what;
        EXPECT_EQ(announced.count(), 1) << c.what;
        EXPECT_EQ(JarvoUser::sharedInstance()->uid(), "uid-ann") << c.what;
        EXPECT_EQ(JarvoUser::sharedInstance()->source(), c.source) << c.what;
        auto sent = cloud->receivedCalls(c.api);
        ASSERT_EQ(sent.size(), 2u) << c.what;
        EXPECT_EQ(sent[1].params["code"].stringValue(), code) << c.what;
        EXPECT_EQ(sent[1].params["countryCode"].stringValue(), kCountry) << c.what;
    }
}

TEST_F(JarvoSmartUserCodeRoadsTest, UidLoginOrRegisterCreatesAHomeOnlyWhenAsked)
{
    struct Case {
        const char* uid;
        std::optional<bool> createHome; // none: the road without the choice
        bool viaPhoneName;
        std::size_t homes;
    };
    const Case cases[] = {
        { "partner-a", std::nullopt, false, 0 },
        { "partner-b", true, false, 1 },
        { "partner-c", false, true, 0 },
        { "partner-d", true, true, 1 },
    };
    for (const Case& c : cases) {
        JarvoUser::clearUserInfo();
        NSRunLoop::runUntilIdle();
        cloud->clearReceived();
        NotificationCount announced(kNotificationLoginSuccess);
        Road road;
        if (!c.createHome) {
            road = run([&](Done d, Failure f) { user->loginOrRegisterWithCountryCode_uid_password(kCountry, c.uid, kPassword, d, f); });
        } else {
            road = runWithResult([&](JarvoSmartUser::Success s, Failure f) {
                if (c.viaPhoneName)
                    user->loginOrRegisterByPhone_uid_password_createHome(kCountry, c.uid, kPassword, *c.createHome, s, f);
                else
                    user->loginOrRegisterWithCountryCode_uid_password_createHome(kCountry, c.uid, kPassword, *c.createHome, s, f);
            });
            EXPECT_EQ(road.result["uid"].stringValue(), c.uid);
            EXPECT_FALSE(road.result["sid"].stringValue().empty()) << c.uid;
        }
        ASSERT_TRUE(road.succeeded) << c.uid << ": " << (road.error ? road.error->description() : "");
        EXPECT_EQ(announced.count(), 1) << c.uid;
        EXPECT_EQ(JarvoUser::sharedInstance()->uid(), c.uid);
        EXPECT_EQ(JarvoUser::sharedInstance()->source(), 6u) << c.uid;
        auto sent = cloud->receivedCalls("jarvo.m.user.uid.password.login.reg");
        ASSERT_EQ(sent.size(), 1u) << c.uid;
        EXPECT_EQ(sent[0].params["createGroup"], Value(c.createHome.value_or(false))) << c.uid;
        EXPECT_EQ(sent[0].params["ifencrypt"].intValue(), 1);
        EXPECT_EQ(sent[0].params["passwd"].stringValue().size(), 512u);
        EXPECT_EQ(cloud->receivedCount("jarvo.m.user.uid.token.create"), 1u) << c.uid;
        EXPECT_EQ(cloud->store().homes(c.uid).size(), c.homes) << c.uid;
    }

    // A second pass signs the existing account in and keeps its one home.
    JarvoUser::clearUserInfo();
    Road back = run([&](Done d, Failure f) { user->loginOrRegisterByPhone_uid_password(kCountry, "partner-b", kPassword, d, f); });
    ASSERT_TRUE(back.succeeded);
    EXPECT_EQ(cloud->store().homes("partner-b").size(), 1u);
    Road wrong = run([&](Done d, Failure f) { user->loginOrRegisterByPhone_uid_password(kCountry, "partner-b", "other-Pw", d, f); });
    ASSERT_TRUE(wrong.error);
    EXPECT_EQ(wrong.error->stringCode(), "USER_PASSWD_WRONG");
}

TEST_F(JarvoSmartUserCodeRoadsTest, UserNameRegistrationChecksTheCodeAndSendsTheRegion)
{
    const std::string name = "bo@example.com";
    cloud->clearReceived();
    Road sent = runWithResult([&](JarvoSmartUser::Success s, Failure f) {
        user->sendVerifyCodeWithUserName(name, std::string("EU"), kCountry, 1, s, f);
    });
    ASSERT_TRUE(sent.succeeded) << (sent.error ? sent.error->description() : "");
    std::string code = sentCode(name);

    std::optional<bool> checked;
    Road check = run([&](Done d, Failure f) {
        user->checkCodeWithUserName(name, std::string("EU"), kCountry, code, 1, [&, d](bool ok) { checked = ok; d(); }, f);
    });
    ASSERT_TRUE(check.succeeded);
    EXPECT_EQ(checked, true);

    std::string wrong = code == "000000" ? "111111" : "000000";
    Road refused = run([&](Done d, Failure f) { user->registerWithUserName(name, std::string("EU"), kCountry, wrong, kPassword, d, f); });
    ASSERT_TRUE(refused.error);
    EXPECT_FALSE(JarvoUser::isLogin());

    NotificationCount announced(kNotificationLoginSuccess);
    Road made = run([&](Done d, Failure f) { user->registerWithUserName(name, std::string("EU"), kCountry, code, kPassword, d, f); });
    ASSERT_TRUE(made.succeeded) << (made.error ? made.error->description() : "");
    EXPECT_EQ(announced.count(), 1);
    EXPECT_TRUE(JarvoUser::isLogin());
    EXPECT_EQ(JarvoUser::sharedInstance()->source(), 6u);
    auto account = cloud->store().accountByName(kCountry, name);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->username, name);

    auto calls = cloud->receivedCalls("jarvo.m.user.username.register");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].params["server"].stringValue(), "EU");
    EXPECT_EQ(calls[1].params["authCode"].stringValue(), code);
    EXPECT_EQ(calls[1].params["ifencrypt"].intValue(), 1);
    EXPECT_EQ(calls[1].params["passwd"].stringValue().find(jvsdk_md5String(kPassword)), std::string::npos);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.user.username.token.get"), 2u);

    // The same name cannot be registered twice; no region sends no "server".
    JarvoUser::clearUserInfo();
    Road twice = runWithResult([&](JarvoSmartUser::Success s, Failure f) {
        user->sendVerifyCodeWithUserName(name, std::nullopt, kCountry, 1, s, f);
    });
    ASSERT_TRUE(twice.error);
    EXPECT_EQ(twice.error->code(), 1506);
    EXPECT_FALSE(cloud->receivedCalls("jarvo.m.user.username.code.get").back().params.contains("server"));
}

TEST_F(JarvoSmartUserCodeRoadsTest, UserNameRoadsRunOnTheirOwnServiceAndOutliveACancel)
{
    makeAccount();
    struct Case {
        const char* what;
        const char* api;
        std::function<void(Done, Failure)> start;
        bool survivesCancel;
    };
    const Case cases[] = {
        { "user-name code", "jarvo.m.user.username.code.get",
            [&](Done d, Failure f) {
                user->sendVerifyCodeWithUserName(kMobile, std::nullopt, kCountry, 2, [d](const Value&) { d(); }, f);
            },
            true },
        { "mobile code", "jarvo.m.user.mobile.sendcode",
            [&](Done d, Failure f) { user->sendVerifyCode(kCountry, kMobile, 2, d, f); }, false },
    };
    for (const Case& c : cases) {
        cloud->clearFaults();
        cloud->injectFault(CloudFault::make(c.api, CloudFault::Kind::Hold));
        auto road = std::make_shared<Road>();
        c.start([road] { road->calls++; road->succeeded = true; },
            [road](const NSError& error) { road->calls++; road->error = error; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0)) << c.what;
        user->cancelRequest();
        cloud->releaseHeld();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return road->calls > 0; }, 20.0)) << c.what;
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(road->calls, 1) << c.what;
        EXPECT_EQ(road->succeeded, c.survivesCancel) << c.what;
    }
    cloud->clearFaults();
}

TEST_F(JarvoSmartUserCodeRoadsTest, UidPasswordResetTakesTheEncryptedNewPasswordAndEndsSessions)
{
    makeAccount();
    Road in = run([&](Done d, Failure f) { user->loginByUid("uid-ann", kPassword, kCountry, d, f); });
    ASSERT_TRUE(in.succeeded);
    std::string oldSid = JarvoUser::sharedInstance()->sid();

    auto service = std::make_shared<JVUserService>();
    const std::string newPassword = "Fourth-Pw-Rv";
    auto resetWith = [&](const std::string& uid) {
        return run([&](Done done, Failure failed) {
            service->getUidToken(kCountry, uid, newPassword,
                [=](const std::optional<std::string>& encrypted, const std::string&, const std::string& token) {
                    service->resetPasswordByUid(uid, encrypted.value_or(""), kCountry, token, done, failed);
                },
                failed);
        });
    };
    Road unknown = resetWith("uid-nobody");
    ASSERT_TRUE(unknown.error);

    Road reset = resetWith("uid-ann");
    ASSERT_TRUE(reset.succeeded) << (reset.error ? reset.error->description() : "");
    auto sent = cloud->receivedCalls("jarvo.m.user.uid.password.reset");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].params["newPasswd"].stringValue().size(), 512u);
    EXPECT_EQ(sent[1].params["ifencrypt"].intValue(), 1);
    EXPECT_TRUE(cloud->store().session(oldSid)->revoked);

    JarvoUser::clearUserInfo();
    EXPECT_TRUE(run([&](Done d, Failure f) { user->loginByUid("uid-ann", kPassword, kCountry, d, f); }).error);
    EXPECT_TRUE(run([&](Done d, Failure f) { user->loginByUid("uid-ann", newPassword, kCountry, d, f); }).succeeded);
}

TEST_F(JarvoSmartUserCodeRoadsTest, MobileBindingStoresTheNumberWithItsCountryAndTellsTheScreens)
{
    makeAccount("uid-other");
    CloudAccount account;
    account.uid = "uid-cy";
    account.countryCode = kCountry;
    account.email = "cy@example.com";
    ASSERT_TRUE(cloud->createAccount(account, kPassword));
    Road in = run([&](Done d, Failure f) { user->loginByEmail(kCountry, "cy@example.com", kPassword, d, f); });
    ASSERT_TRUE(in.succeeded);

    // A number that belongs to another account is refused before any code goes out.
    Road taken = run([&](Done d, Failure f) { user->sendBindVerifyCode(kCountry, kMobile, d, f); });
    ASSERT_TRUE(taken.error);
    EXPECT_EQ(taken.error->code(), 1506);

    const std::string number = "15199990000";
    ASSERT_TRUE(run([&](Done d, Failure f) { user->sendBindVerifyCode(kCountry, number, d, f); }).succeeded);
    std::string code = sentCode(number);
    std::string wrong = code == "000000" ? "111111" : "000000";
    Road refused = run([&](Done d, Failure f) { user->mobileBinding(kCountry, number, wrong, d, f); });
    ASSERT_TRUE(refused.error);
    EXPECT_TRUE(JarvoUser::sharedInstance()->mobile().empty());

    NotificationCount updated("JXNotificationUpdateUserInfo");
    Road bound = run([&](Done d, Failure f) { user->mobileBinding(kCountry, number, code, d, f); });
    ASSERT_TRUE(bound.succeeded) << (bound.error ? bound.error->description() : "");
    NSRunLoop::runUntil([&] { return updated.count() > 0; }, 5.0);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(JarvoUser::sharedInstance()->mobile(), std::string(kCountry) + "-" + number);
    EXPECT_EQ(JarvoUser::sharedInstance()->phoneCode(), kCountry);
    EXPECT_EQ(cloud->store().account("uid-cy")->mobile, number);
    auto codes = cloud->receivedCalls("jarvo.m.user.bind.mobile.sendcode");
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[1].version, "1.0");
    EXPECT_EQ(codes[1].params["mobile"].stringValue(), number);
    EXPECT_EQ(codes[1].params["countryCode"].stringValue(), kCountry);
    auto binds = cloud->receivedCalls("s.m.user.bind.mobile");
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[1].version, "1.0");
    EXPECT_EQ(binds[1].params["code"].stringValue(), code);

    // The stored session carries the number across a restart.
    JarvoUser::resetInstance();
    EXPECT_EQ(JarvoUser::sharedInstance()->mobile(), std::string(kCountry) + "-" + number);
}

TEST_F(JarvoSmartUserCodeRoadsTest, EMailRegistrationWithOrWithoutACodeOpensASession)
{
    // The app's own bundle: the code mail names the app.
    struct AppBundle {
        std::shared_ptr<NSBundle> saved = NSBundle::mainBundle();
        AppBundle() { NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string())); }
        ~AppBundle() { NSBundle::setMainBundle(saved); }
    } appBundle;
    struct Case {
        const char* what;
        std::string email;
        bool withCode;
        const char* version;
    };
    const Case cases[] = {
        { "with its code", "coded@example.com", true, "2.0" },
        { "without a code", "plain@example.com", false, "1.0" },
    };
    for (const Case& c : cases) {
        JarvoUser::clearUserInfo();
        NSRunLoop::runUntilIdle();
        Road road;
        if (c.withCode) {
            ASSERT_TRUE(run([&](Done d, Failure f) { user->sendVerifyCodeByRegisterEmail(kCountry, c.email, d, f); }).succeeded);
            road = run([&](Done d, Failure f) {
                user->registerByEmail_email_password_code(kCountry, c.email, kPassword, sentCode(c.email), d, f);
            });
        } else {
            road = run([&](Done d, Failure f) { user->registerByEmail_email_password(kCountry, c.email, kPassword, d, f); });
        }
        ASSERT_TRUE(road.succeeded) << c.what << (road.error ? road.error->description() : "");
        EXPECT_TRUE(JarvoUser::isLogin()) << c.what;
        EXPECT_EQ(JarvoUser::sharedInstance()->source(), 7u) << c.what;
        EXPECT_EQ(JarvoUser::sharedInstance()->email(), c.email) << c.what;
        auto calls = cloud->receivedCalls("jarvo.m.user.email.register");
        ASSERT_FALSE(calls.empty()) << c.what;
        EXPECT_EQ(calls.back().version, c.version) << c.what;
        EXPECT_EQ(calls.back().params.contains("authCode"), c.withCode) << c.what;
        EXPECT_EQ(calls.back().params["ifencrypt"], Value(1)) << c.what;
        EXPECT_NE(calls.back().params["passwd"].stringValue(), jvsdk_md5String(kPassword)) << "only the sealed password travels";
    }

    ASSERT_TRUE(run([&](Done d, Failure f) { user->sendVerifyCodeByEmail(kCountry, "plain@example.com", d, f); }).succeeded);
    auto mails = cloud->receivedCalls("jarvo.m.user.email.code.send");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].params["title"].stringValue(), "Kalvor Smart");
    EXPECT_EQ(mails[0].params["countryCode"].stringValue(), kCountry);
}

TEST_F(JarvoSmartUserCodeRoadsTest, AccountOriginMapsStoredNumbers)
{
    struct Case {
        std::int64_t stored;
        std::int64_t shown;
    };
    const Case cases[] = { { 0, 0 }, { 3, 3 }, { 5, 5 }, { 7, 7 }, { 8, 2 }, { 12, 2 }, { 33, 8 }, { 32, 2 }, { -1, 2 } };
    JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "sid-origin" }, { "uid", "uid-origin" } }), 6);
    for (const Case& c : cases) {
        JarvoUser::sharedInstance()->setRegFrom(c.stored);
        EXPECT_EQ(user->regFrom(), c.shown) << c.stored;
    }
    JarvoUser::clearUserInfo();
}

} // namespace

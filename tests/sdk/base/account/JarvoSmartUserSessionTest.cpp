#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/sdk/base/account/AccountCloudFixture.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ScopedLanguage.h"
#include "tests/support/TestSupport.h"

namespace {

class JarvoSmartUserSessionTest : public AccountCloudFixture {
protected:
    std::string signInWithPassword()
    {
        Road in = run([&](Done d, Failure f) { user->loginByEmail(kCountry, kEmail, kPassword, d, f); });
        EXPECT_TRUE(in.succeeded);
        return JarvoUser::sharedInstance()->sid();
    }
};

TEST_F(JarvoSmartUserSessionTest, LogoutEndsTheCloudSessionAndClearsEverythingStored)
{
    makeAccount();
    std::string sid = signInWithPassword();
    ASSERT_FALSE(NSUserDefaults::standardUserDefaults()->objectForKey(JarvoUser::kStoreKeyV4).isNil());
    NotificationCount loggedOut(kNotificationLogout);

    Road out = run([&](Done d, Failure f) { user->loginOut(d, f); });
    ASSERT_TRUE(out.succeeded);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.user.loginout"), 1u);
    EXPECT_TRUE(cloud->store().session(sid)->revoked);
    EXPECT_FALSE(JarvoUser::isLogin());
    EXPECT_EQ(user->sid(), "");
    EXPECT_EQ(user->ecode(), "");
    EXPECT_EQ(user->nickname(), "");
    EXPECT_FALSE(user->regionCode());
    EXPECT_EQ(JVEnvConfig::sharedInstance()->countryCode(), "");
    EXPECT_EQ(loggedOut.count(), 1);
    // What is stored holds no session any more (the reload announces the logout again).
    JarvoUser::resetInstance();
    EXPECT_FALSE(JarvoUser::isLogin());
    auto reloaded = JarvoUser::sharedInstance();
    EXPECT_TRUE(!reloaded || (reloaded->sid().empty() && reloaded->ecode().empty() && reloaded->uid().empty()));

    // Without a session: no request, still the one clearing path.
    cloud->clearReceived();
    Road again = run([&](Done d, Failure f) { user->loginOut(d, f); });
    EXPECT_TRUE(again.succeeded);
    EXPECT_EQ(cloud->received().size(), 0u);
    EXPECT_EQ(loggedOut.count(), 3);
}

TEST_F(JarvoSmartUserSessionTest, AFailedLogoutKeepsTheSessionAFailedCancellationDoesNot)
{
    makeAccount();
    signInWithPassword();
    cloud->injectFault(CloudFault::make("jarvo.m.user.loginout", CloudFault::Kind::DropConnection));
    Road out = run([&](Done d, Failure f) { user->loginOut(d, f); });
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->code(), 1500);
    EXPECT_TRUE(JarvoUser::isLogin());

    NotificationCount loggedOut(kNotificationLogout);
    cloud->injectFault(CloudFault::make("jarvo.m.user.apply.logout", CloudFault::Kind::DropConnection));
    Road cancel = run([&](Done d, Failure f) { user->cancelAccount(d, f); });
    ASSERT_TRUE(cancel.error);
    EXPECT_FALSE(JarvoUser::isLogin());
    EXPECT_EQ(loggedOut.count(), 1);
}

TEST_F(JarvoSmartUserSessionTest, CancellationRemovesTheAccount)
{
    makeAccount();
    signInWithPassword();
    Road cancel = run([&](Done d, Failure f) { user->cancelAccount(d, f); });
    ASSERT_TRUE(cancel.succeeded) << (cancel.error ? cancel.error->description() : "");
    EXPECT_FALSE(JarvoUser::isLogin());
    EXPECT_FALSE(cloud->store().accountByName(kCountry, kEmail));
    Road in = run([&](Done d, Failure f) { user->loginByUid("uid-ann", kPassword, kCountry, d, f); });
    EXPECT_TRUE(in.error);
}

TEST_F(JarvoSmartUserSessionTest, RegionSwitchReplacesTheSessionUnderTheSameSource)
{
    makeAccount();
    std::string oldSid = signInWithPassword();
    std::vector<JVRegionModel> regions;
    Road list = run([&](Done d, Failure f) {
        user->regionListWithCountryCode(kCountry, [&, d](const std::vector<JVRegionModel>& r) { regions = r; d(); }, f);
    });
    ASSERT_TRUE(list.succeeded);
    ASSERT_FALSE(regions.empty());
    EXPECT_EQ(regions.front().region, "EU");
    EXPECT_TRUE(regions.front().isDefault);

    NotificationCount announced(kNotificationLoginSuccess);
    Road change = run([&](Done d, Failure f) { user->switchUserRegion("AZ", d, f); });
    ASSERT_TRUE(change.succeeded) << (change.error ? change.error->description() : "");
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_TRUE(JarvoUser::isLogin());
    EXPECT_NE(JarvoUser::sharedInstance()->sid(), oldSid);
    EXPECT_EQ(user->regionCode().value_or(""), "AZ");
    EXPECT_EQ(JarvoUser::sharedInstance()->source(), 6u);
    EXPECT_EQ(JVEnvConfig::sharedInstance()->countryCode(), kCountry);
    EXPECT_TRUE(cloud->store().session(oldSid)->revoked);
}

TEST_F(JarvoSmartUserSessionTest, ProfileChangesReachTheCloudAndTheSession)
{
    makeAccount();
    signInWithPassword();
    ASSERT_TRUE(run([&](Done d, Failure f) { user->updateNickname("Annie", d, f); }).succeeded);
    ASSERT_TRUE(run([&](Done d, Failure f) { user->updateTimeZoneWithTimeZoneId("Europe/Berlin", d, f); }).succeeded);
    ASSERT_TRUE(run([&](Done d, Failure f) { user->updateTempUnitWithTempUnit(2, d, f); }).succeeded);
    EXPECT_EQ(user->nickname(), "Annie");
    EXPECT_EQ(user->timezoneId(), "Europe/Berlin");
    EXPECT_EQ(user->tempUnit(), 2);
    auto account = cloud->store().account("uid-ann");
    EXPECT_EQ(account->nickname, "Annie");
    EXPECT_EQ(account->timezoneId, "Europe/Berlin");
    EXPECT_EQ(account->tempUnit, 2);

    // A refused change leaves the session as it was.
    Road bad = run([&](Done d, Failure f) { user->updateTempUnitWithTempUnit(9, d, f); });
    EXPECT_TRUE(bad.error);
    EXPECT_EQ(user->tempUnit(), 2);

    // Fetching the profile back from the cloud.
    account->nickname = "Ann B.";
    ASSERT_TRUE(cloud->store().updateAccount(*account));
    ASSERT_TRUE(run([&](Done d, Failure f) { user->updateUserInfo(d, f); }).succeeded);
    EXPECT_EQ(user->nickname(), "Ann B.");
}

TEST_F(JarvoSmartUserSessionTest, HeadPictureUploadsThenUpdatesTheProfile)
{
    makeAccount();
    signInWithPassword();
    Bytes png = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3 };
    Road road = run([&](Done d, Failure f) { user->updateHeadIcon(png, d, f); });
    ASSERT_TRUE(road.succeeded) << (road.error ? road.error->description() : "");
    std::string url = user->headIconUrl();
    ASSERT_NE(url.find("/storage/avatar/"), std::string::npos) << url;
    std::string key = url.substr(url.find("/storage/") + 9);
    EXPECT_EQ(cloud->storedObject(key), png);
    auto update = cloud->receivedCalls("jarvo.m.user.update");
    ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ(update[0].params["nickname"].stringValue(), "Ann");
    EXPECT_TRUE(update[0].params["headImg"].stringValue().ends_with(".png"));
}

TEST_F(JarvoSmartUserSessionTest, AStorageErrorIsAFailureInTheUsersLanguageAndChangesNoProfile)
{
    makeAccount();
    signInWithPassword();
    // The screen shows the error's text: the SDK's own tables, in each language.
    const auto saved = NSBundle::mainBundle();
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    struct Case {
        const char* what;
        const char* language;
        CloudFault fault;
        std::string message;
        bool keepsTransportError;
    };
    const Case cases[] = {
        { "refused", "en-US", CloudFault::httpStatus("/storage/", 403, "denied"), "Server error (403). Try again later.", false },
        { "refused", "zh-Hans-CN", CloudFault::httpStatus("/storage/", 403, "denied"), "服务器错误（403），请稍后重试", false },
        { "dropped", "en-US", CloudFault::make("/storage/", CloudFault::Kind::DropConnection),
            "Network error. Please check your connection.", true },
        { "dropped", "zh-Hans-CN", CloudFault::make("/storage/", CloudFault::Kind::DropConnection), "网络错误，请检查网络连接",
            true },
    };
    for (const Case& c : cases) {
        testsupport::ScopedLanguage language(c.language);
        cloud->clearFaults();
        cloud->injectFault(c.fault);
        Road road = run([&](Done d, Failure f) { user->updateHeadIcon(Bytes { 1, 2, 3 }, d, f); });
        ASSERT_TRUE(road.error) << c.what;
        EXPECT_EQ(road.error->code(), 1500) << c.what;
        EXPECT_EQ(road.error->message(), c.message) << c.what << " in " << c.language;
        EXPECT_EQ(road.error->underlyingError() != nullptr, c.keepsTransportError) << c.what;
    }
    NSBundle::setMainBundle(saved);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.user.update"), 0u);
    EXPECT_EQ(user->headIconUrl(), "");

    // The upload service alone: the stored path has no host and no query.
    EXPECT_EQ(JVUploadService::storedPath("https://h:1/storage/a%20b/x.png?expires=1&signature=2"), "/storage/a b/x.png");
}

TEST_F(JarvoSmartUserSessionTest, DefaultDomainNamesTheEndpointsOfTheSession)
{
    EXPECT_EQ(user->getDefaultDomain()["mobileApiUrl"].stringValue(), cloud->apiUrl()) << "signed out: the base URL";
    const std::string api = "https://a1.example/api.json";
    struct Case {
        const char* what;
        Value domain;
        Value shown;
    };
    const Case cases[] = {
        { "both hosts", Value::dict({ { "mobileApiUrl", api }, { "mobileMqttsUrl", "m1.example" }, { "mobileMqttUrl", "m0.example" } }),
            Value::dict({ { "mobileApiUrl", api }, { "mobileMqttsUrl", "m1.example" } }) },
        { "plain broker only", Value::dict({ { "mobileApiUrl", api }, { "mobileMqttUrl", "m0.example" } }),
            Value::dict({ { "mobileApiUrl", api }, { "mobileMqttsUrl", "m0.example" } }) },
        { "no broker", Value::dict({ { "mobileApiUrl", api } }), Value::dict({ { "mobileApiUrl", api } }) },
        { "empty record", Value::dict(), Value::dict() },
    };
    for (const Case& c : cases) {
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" }, { "domain", c.domain } }), 6);
        EXPECT_EQ(user->getDefaultDomain(), c.shown) << c.what;
    }
    JarvoUser::clearUserInfo();
}

TEST_F(JarvoSmartUserSessionTest, AnUploadWhoseServiceIsGoneEndsSilently)
{
    makeAccount();
    signInWithPassword();
    cloud->injectFault(CloudFault::make("jarvo.m.storage.upload.sign", CloudFault::Kind::Hold));
    int answers = 0;
    auto uploads = std::make_shared<JVUploadService>();
    uploads->uploadToServe("gone.png", "avatar", "image", Bytes { 1, 2, 3 },
        [&](const std::string&) { ++answers; }, [&](const NSError&) { ++answers; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));
    uploads.reset();
    cloud->releaseHeld();
    ASSERT_TRUE(callsAnswered());
    // A PUT would be a load of its own: nothing is on its way once this holds.
    ASSERT_TRUE(testsupport::settleWork());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.storage.upload.sign"), 1u);
    EXPECT_EQ(cloud->receivedCount("/storage/"), 0u) << "no PUT for a service that is gone";
    EXPECT_EQ(answers, 0);
}

} // namespace

namespace {

class JarvoSmartUserCancelTest : public AccountCloudFixture { };

TEST_F(JarvoSmartUserCancelTest, CancellingWhileTheTokenStepWaitsEndsTheRoadOnce)
{
    makeAccount();
    auto before = user->userService();
    cloud->injectFault(CloudFault::make("jarvo.m.user.username.token.get", CloudFault::Kind::Hold));
    auto road = std::make_shared<Road>();
    user->loginByEmail(kCountry, kEmail, kPassword, [road] { road->calls++; road->succeeded = true; },
        [road](const NSError& error) { road->calls++; road->error = error; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));
    user->cancelRequest();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return road->calls > 0; }, 20.0));
    cloud->releaseHeld();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(road->calls, 1);
    ASSERT_TRUE(road->error);
    EXPECT_EQ(road->error->code(), 1500);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.user.email.password.login"), 0u);
    EXPECT_FALSE(JarvoUser::isLogin());
    EXPECT_NE(user->userService(), before);
}

} // namespace

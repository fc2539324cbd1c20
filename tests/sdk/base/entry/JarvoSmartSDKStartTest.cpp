#include <fstream>

#include "foundation/sdk/JVSDKUserDefault.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/core/JVCoreSecurityImage.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/base/entry/SdkTestState.h"
#include "tests/support/TestSupport.h"

namespace {

class JarvoSmartSDKStartTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        sdk = JarvoSmartSDK::sharedInstance();
        imagePath = (dir.path() / "t_s.bmp").string();
        write(imagePath, cloud->securityImage(kAppKey).value_or(Bytes {}));
        sdk->setConfigPath(imagePath);
        JVEnvConfig::sharedInstance()->setAppKey("");
        JVEnvConfig::sharedInstance()->setSecretKey("");
    }

    static void write(const std::string& path, const Bytes& bytes)
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    double storedOffset() { return JVSDKUserDefault::jvsdk_getUserDefault(JVTimeOffsetKey).doubleValue(); }

    testsupport::TempDir dir;
    std::string imagePath;
    std::shared_ptr<JarvoSmartSDK> sdk;
};

TEST_F(JarvoSmartSDKStartTest, StartWithoutASessionSetsTheCredentialsAndTheClockOffset)
{
    cloud->setClockSkew(120);
    Recorder announced(kNotificationLoginSuccess);
    auto started = sdk->startWithAppKey(kAppKey, kSecret);
    ASSERT_TRUE(started) << started.error().description();
    EXPECT_TRUE(announced.all().empty());
    EXPECT_EQ(sdk->appKey(), kAppKey);
    EXPECT_EQ(JVEnvConfig::sharedInstance()->appKey(), kAppKey);
    EXPECT_EQ(JVEnvConfig::sharedInstance()->secretKey(), kSecret);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("jarvo.p.time.get") == 1 && storedOffset() != 0; }, 20.0));
    EXPECT_NEAR(storedOffset(), 120, 1.5);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(announced.all().empty());
}

TEST_F(JarvoSmartSDKStartTest, StartWithAStoredSessionAnnouncesItBeforeReturning)
{
    signIn();
    Recorder announced(kNotificationLoginSuccess);
    ASSERT_TRUE(sdk->startWithAppKey(kAppKey, kSecret));
    EXPECT_EQ(announced.all().size(), 1u);   // synchronously, before the run loop turns
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("jarvo.p.time.get") == 1; }, 20.0));
}

TEST_F(JarvoSmartSDKStartTest, ABadSecurityImageEndsTheStartNamingTheFile)
{
    struct Case {
        const char* what;
        std::function<std::string()> arrange;
        const char* says;
    };
    const Case cases[] = {
        { "missing", [&] { return (dir.path() / "absent.bmp").string(); }, "not found" },
        { "not a bitmap", [&] { std::string p = (dir.path() / "junk.bmp").string(); write(p, Bytes(200, 7)); return p; },
            "holds no security record" },
        { "another app's image", [&] {
             std::string p = (dir.path() / "other.bmp").string();
             write(p, JVCoreSecurityImage::makeImage("otherappkey", Bytes(32, 1)));
             return p; }, "holds no security record" },
    };
    for (const Case& c : cases) {
        std::string path = c.arrange();
        sdk->setConfigPath(path);
        auto started = sdk->startWithAppKey(kAppKey, kSecret);
        ASSERT_FALSE(started) << c.what;
        EXPECT_EQ(started.error().domain(), JarvoSmartSDK::kStartErrorDomain);
        EXPECT_NE(started.error().message().find(path), std::string::npos) << started.error().message();
        EXPECT_NE(started.error().message().find(c.says), std::string::npos) << started.error().message();
        EXPECT_EQ(sdk->appKey(), "") << c.what;
        EXPECT_EQ(JVEnvConfig::sharedInstance()->appKey(), "") << c.what;
    }
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(cloud->receivedCount("jarvo.p.time.get"), 0u);
}

TEST_F(JarvoSmartSDKStartTest, BundleIdentifierForTheCore)
{
    // Tests run as the host app.
    EXPECT_EQ(JarvoSmartSDK::coreBundleIdentifier("com.kalvor.smart.Hoc"), "com.kalvor.smart");
    EXPECT_EQ(JarvoSmartSDK::coreBundleIdentifier("com.kalvor.smart"), "com.kalvor.smart");
}

TEST_F(JarvoSmartSDKStartTest, ThePushTokenIsRegisteredAgainAtEverySignInOnce)
{
    ASSERT_TRUE(sdk->startWithAppKey(kAppKey, kSecret));
    CloudAccount account;
    account.uid = "uid-push";
    account.countryCode = "49";
    account.email = "push@example.com";
    ASSERT_TRUE(cloud->createAccount(account, "Pw-push-Qz"));

    // Signed out: the token is kept, nothing is sent.
    sdk->setDeviceToken(Bytes { 0xAB, 0x01 });
    sdk->setPushToken("bytes 12");
    sdk->setDeviceToken(Bytes { 0xAB, 0x01 });
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(cloud->receivedCount("b.m.device.register"), 0u);

    auto user = JarvoSmartUser::sharedInstance();
    bool done = false;
    user->loginByEmail("49", "push@example.com", "Pw-push-Qz", [&] { done = true; }, [&](const NSError&) { done = true; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("b.m.device.register") > 0; }, 20.0));
    NSRunLoop::runUntilIdle();
    auto registered = cloud->receivedCalls("b.m.device.register");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].version, "5.0");
    EXPECT_EQ(registered[0].params["pushToken"].stringValue(), "ab01");
    EXPECT_EQ(registered[0].params["dmToken"].stringValue(), sdk->uuid().value_or("-"));
    EXPECT_EQ(registered[0].params["certEnv"].stringValue(), "PRODUCTION");
    EXPECT_EQ(registered[0].outcome, "success");

    // Signed in: a new token registers at once.
    sdk->setPushToken("CD02");
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("b.m.device.register") == 2; }, 20.0));
    EXPECT_EQ(cloud->receivedCalls("b.m.device.register")[1].params["pushToken"].stringValue(), "cd02");
}

TEST_F(JarvoSmartSDKStartTest, AFailedPushRegistrationReachesTheCloudAtTheNextSignIn)
{
    ASSERT_TRUE(sdk->startWithAppKey(kAppKey, kSecret));
    CloudAccount account;
    account.uid = "uid-push-error";
    account.countryCode = "49";
    account.email = "push-error@example.com";
    ASSERT_TRUE(cloud->createAccount(account, "Pw-push-Qz"));

    // Signed out, the system refuses the registration: nothing can be sent
    // yet, but the reason must not be lost.
    sdk->setDeviceToken_withError(Bytes {}, NSError("NSCocoaErrorDomain", 3010, "remote notifications are not supported"));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(cloud->receivedCount("b.m.device.register"), 0u);

    auto user = JarvoSmartUser::sharedInstance();
    user->loginByEmail("49", "push-error@example.com", "Pw-push-Qz", [] {}, [](const NSError& e) { ADD_FAILURE() << e.description(); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("b.m.device.register") > 0; }, 20.0));
    auto first = cloud->receivedCalls("b.m.device.register")[0].params;
    EXPECT_EQ(first["pushToken"].stringValue(), "");
    EXPECT_NE(first["error_info"].stringValue().find("remote notifications are not supported"), std::string::npos)
        << first["error_info"].stringValue();

    // A token that then arrives clears it.
    sdk->setDeviceToken(Bytes { 0xEF });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("b.m.device.register") == 2; }, 20.0));
    sdk->registDeviceTokenForLogin();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("b.m.device.register") == 3; }, 20.0));
    for (std::size_t i : { 1u, 2u }) {
        auto later = cloud->receivedCalls("b.m.device.register")[i].params;
        EXPECT_EQ(later["pushToken"].stringValue(), "ef") << i;
        EXPECT_EQ(later["error_info"].stringValue(), "") << i;
    }
}

TEST_F(JarvoSmartSDKStartTest, PushSwitchesRoundTrip)
{
    ASSERT_TRUE(sdk->startWithAppKey(kAppKey, kSecret));
    signIn();
    auto wait = [&](auto start) {
        bool finished = false;
        start([&] { finished = true; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return finished; }, 20.0));
    };
    std::optional<bool> master, device, marketing;
    auto failed = [](const NSError& e) { ADD_FAILURE() << e.description(); };
    wait([&](auto end) { sdk->getPushStatusWithSuccess([&, end](bool on) { master = on; end(); }, failed); });
    EXPECT_EQ(master, true);
    wait([&](auto end) { sdk->setDevicePushStatusWithStauts(false, end, failed); });
    wait([&](auto end) { sdk->getDevicePushStatusWithSuccess([&, end](bool on) { device = on; end(); }, failed); });
    EXPECT_EQ(device, false);
    wait([&](auto end) { sdk->getMarketingPushStatusWithSuccess([&, end](bool on) { marketing = on; end(); }, failed); });
    EXPECT_EQ(marketing, true);
    auto setting = cloud->receivedCalls("jarvo.m.msg.notice.switch.setting");
    ASSERT_EQ(setting.size(), 1u);
    EXPECT_EQ(setting[0].params["type"], Value(0));
    EXPECT_EQ(setting[0].params["close"], Value(true));
    wait([&](auto end) { sdk->setPushStatusWithStatus(false, end, failed); });
    wait([&](auto end) { sdk->getPushStatusWithSuccess([&, end](bool on) { master = on; end(); }, failed); });
    EXPECT_EQ(master, false);
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.device.push.status.switch")[0].params["status"], Value(0));
}

} // namespace

namespace {

TEST(JarvoSmartSDKBundleIdentifier, ExtensionsLoseTheirOwnComponents)
{
    SdkTestState state;
    struct Case {
        const char* extensionPoint;
        const char* identifier;
        const char* core;
    };
    for (const Case& c : { Case { "com.apple.usernotifications.service", "com.kalvor.smart.notify", "com.kalvor.smart" },
             Case { "com.apple.watchkit", "com.kalvor.smart.watchkitapp.extension", "com.kalvor.smart" } }) {
        state.useMainBundle(c.extensionPoint,
            std::string("<key>NSExtension</key><dict><key>NSExtensionPointIdentifier</key><string>") + c.extensionPoint
                + "</string></dict>");
        EXPECT_EQ(JarvoSmartSDK::coreBundleIdentifier(c.identifier), c.core) << c.extensionPoint;
    }
}

} // namespace

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/basic/JVSmartBasicModuleImpl.h"
#include "app/basic/JVSmartBasicTask.h"
#include "foundation/log/JVLogLibraryHost.h"
#include "foundation/log/JVLogSettings.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/modules/JVDomainQueryModuleImpl.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/app/UIApplication.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVLaunchTaskProtocol.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/TestSupport.h"

[[gnu::used]] static void linkBasicTaskModules()
{
    (void)std::make_shared<JVSmartBasicModuleImpl>();
    (void)std::make_shared<JVDomainQueryModuleImpl>();
}

namespace {

class JVSmartBasicTaskTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        m_previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        // Nothing of the fixture's own start remains: the task must do it.
        JarvoSmartCore::reset();
        auto env = JVEnvConfig::sharedInstance();
        env->setAppKey("");
        env->setSecretKey("");
        env->setBundleId("");
    }

    void TearDown() override
    {
        NSRunLoop::runUntilIdle();
        JVModuleManager::resetFramework();
        UIApplication::setSharedApplication(nullptr);
        JVLogLibraryHost::install(nullptr);
        JVLogSettings::setProvider(nullptr);
        NSBundle::setMainBundle(nullptr);
        JVCustomConfig::resetSharedInstance();
        ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
        ApiCloudFixture::TearDown();
    }

    // The brand's bundle: the cloud's security image for the app unless
    // `withImage` is false.
    void makeBrand(bool withImage, const char* modules = nullptr)
    {
        auto folder = m_dir / ("Brand" + std::to_string(++m_bundles) + ".app");
        if (modules)
            testsupport::writeFile(folder / "config_modules.json", modules);
        testsupport::writeFile(folder / "Info.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
            "<string>com.kalvor.smart.Hoc</string></dict></plist>");
        testsupport::writeFile(folder / "custom.json", std::string(R"({"appEncryptKeyProd": ")") + kAppKey
                + R"(", "appEncryptSecretProd": ")" + kSecret + R"(", "is_need_blemesh_support": true, "ssl_pinning": true})");
        if (withImage) {
            auto image = cloud->securityImage(kAppKey);
            ASSERT_TRUE(image);
            testsupport::writeFile(folder / "t_s.bmp", std::string(image->begin(), image->end()));
        }
        NSBundle::setMainBundle(NSBundle::bundleWithPath(folder.string()));
        JVCustomConfig::resetSharedInstance();
    }

    // One echo call; the cloud's record of it.
    CloudReceivedCall echo()
    {
        auto request = std::make_shared<JarvoSmartRequest>();
        bool done = false;
        request->requestWithApiName(kEcho, Value::dict({ { "ping", 1 } }), "1.0", [&](const Value&) { done = true; },
            [&](const NSError&) { done = true; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return done; }, 20.0));
        auto calls = cloud->receivedCalls(kEcho);
        EXPECT_FALSE(calls.empty());
        return calls.empty() ? CloudReceivedCall {} : calls.back();
    }

    std::string m_previousRoot;
    testsupport::TempDir m_dir;
    int m_bundles { 0 };
};

} // namespace

TEST_F(JVSmartBasicTaskTest, RunsInTheSerialGroupAtTheDefaultPriority)
{
    auto runMode = JVClassMethodTable::shared().invoke("JVSmartBasicTask", JVLaunchTaskProtocol::kRunModeSelector);
    ASSERT_TRUE(runMode);
    EXPECT_EQ(runMode->intValue(), 666);
    EXPECT_FALSE(JVClassMethodTable::shared().invoke("JVSmartBasicTask", JVLaunchTaskProtocol::kPrioritySelector));
}

TEST_F(JVSmartBasicTaskTest, StartedAppRequestsCarryTheKeyAndASignTheCloudAccepts)
{
    makeBrand(true);
    auto before = echo();
    EXPECT_FALSE(before.signatureValid);

    UIDevice::currentDevice()->reset();
    ASSERT_FALSE(UIDevice::currentDevice()->isBatteryMonitoringEnabled());
    JVSmartBasicTask().start();
    EXPECT_TRUE(UIDevice::currentDevice()->isBatteryMonitoringEnabled());
    UIDevice::currentDevice()->reset();
    auto sdk = JarvoSmartSDK::sharedInstance();
    EXPECT_EQ(sdk->appKey(), kAppKey);
    EXPECT_EQ(sdk->channel(), "oem");
    EXPECT_EQ(sdk->env(), JarvoSmartSDK::kEnvRelease);
    EXPECT_TRUE(sdk->useSSLPinning());
    EXPECT_TRUE(JVEnvConfig::sharedInstance()->supportBleMesh());
    // The enterprise build signs as the app the cloud knows.
    EXPECT_EQ(JarvoSmartCore::bundleId(), kBundleId);

    auto call = echo();
    EXPECT_EQ(call.common["clientId"].stringValue(), kAppKey);
    EXPECT_TRUE(call.signatureValid);
    EXPECT_EQ(call.outcome, "success");
}

TEST_F(JVSmartBasicTaskTest, MissingSecurityImageStartsNothing)
{
    makeBrand(false);
    auto started = JarvoSmartSDK::sharedInstance()->startWithAppKey(kAppKey, kSecret);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().domain(), "JarvoSmartSDKException");
    EXPECT_EQ(JarvoSmartSDK::sharedInstance()->appKey(), "");
    EXPECT_EQ(JVEnvConfig::sharedInstance()->appKey(), "");
    EXPECT_FALSE(JarvoSmartCore::hasImageSecret());
}

TEST_F(JVSmartBasicTaskTest, TheLaunchedAppsOwnRequestsPassTheCloudsSignCheck)
{
    makeBrand(true, R"({"modules": ["JVSmartBasicModuleImpl", "JVDomainQueryModuleImpl"]})");
    JVModuleManager::resetFramework();
    auto app = std::make_shared<UIApplication>();
    app->setDelegate(std::make_shared<AppDelegate>());
    UIApplication::setSharedApplication(app);
    ASSERT_TRUE(app->launch());
    // The domain module's launch task asks for the app's link list.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !cloud->receivedCalls("jarvo.m.app.build.common.get").empty(); }, 20.0));
    auto call = cloud->receivedCalls("jarvo.m.app.build.common.get").front();
    EXPECT_EQ(call.common["clientId"].stringValue(), kAppKey);
    EXPECT_EQ(call.common["channel"].stringValue(), "oem");
    EXPECT_TRUE(call.signatureValid);
}

#include <gtest/gtest.h>

#include "app/splash/JVSplashMediaCache.h"
#include "app/splash/JVSplashModuleImpl.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/SandboxPaths.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudSplashCalls.h"

namespace {

// The splash module against the local cloud: the list call, the media
// download over (simulated) Wi-Fi, and the marketing switch.
class JVSplashCloudTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        m_previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JVSLKVOperator::createKVInstance();
        JVSplashModuleImpl::resetHandled();
        reachability = std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi());
        Reachability::setSource(reachability);
    }
    void TearDown() override
    {
        Reachability::setSource(nullptr);
        ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
        ApiCloudFixture::TearDown();
    }

    std::string publishAd(const std::string& id, int contentType = 1)
    {
        auto uri = CloudSplashCalls::storeMedia(*cloud, id + ".png", CloudSplashCalls::demoImage(30, 48));
        EXPECT_TRUE(uri);
        auto nowMs = static_cast<std::int64_t>(Clock::current().wallNow() * 1000);
        CloudSplashCalls::publish(*cloud, Value::dict({ { "id", id }, { "uri", *uri }, { "duration", 3 },
            { "jumpLink", "" }, { "width", 30 }, { "height", 48 }, { "startTime", nowMs - 1000 },
            { "endTime", nowMs + 3'600'000 }, { "contentType", contentType } }));
        return *uri;
    }

    std::shared_ptr<ManualReachabilitySource> reachability;
    testsupport::TempDir m_dir;
    std::string m_previousRoot;
};

} // namespace

TEST_F(JVSplashCloudTest, AListFromTheCloudShowsAtTheNextLaunchOnceItsMediaIsCached)
{
    std::string uri = publishAd("ad-1");
    auto module = std::make_shared<JVSplashModuleImpl>();
    EXPECT_FALSE(module->enableSplash()) << "nothing cached at the first launch";
    auto cache = JVSplashMediaCache::shared();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cache->diskImageDataExistsWithKey(uri); }, 20.0));
    auto media = NSFileManager::defaultManager()->contentsAtPath(cache->cachePathForKey(uri));
    ASSERT_TRUE(media);
    EXPECT_EQ(*media, CloudSplashCalls::demoImage(30, 48));
    auto calls = cloud->receivedCalls(CloudSplashCalls::kListApi);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].signatureValid);
    EXPECT_GT(calls[0].params["inputJson"]["width"].doubleValue(), 0);

    // The next launch.
    JVSplashModuleImpl::resetHandled();
    auto next = std::make_shared<JVSplashModuleImpl>();
    EXPECT_TRUE(next->enableSplash());
    ASSERT_TRUE(next->splash());
    EXPECT_EQ(next->splash()->identifier, "ad-1");
    EXPECT_EQ(next->splash()->localUrl, cache->cachePathForKey(uri));
}

TEST_F(JVSplashCloudTest, MediaWaitsForWiFi)
{
    reachability->setState(NetworkState::viaWWAN());
    std::string uri = publishAd("ad-2");
    auto module = std::make_shared<JVSplashModuleImpl>();
    EXPECT_FALSE(module->enableSplash());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !cloud->receivedCalls(CloudSplashCalls::kListApi).empty(); }, 20.0));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(JVSplashMediaCache::shared()->diskImageDataExistsWithKey(uri));
    reachability->setState(NetworkState::viaWiFi());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return JVSplashMediaCache::shared()->diskImageDataExistsWithKey(uri); }, 20.0));
}

TEST_F(JVSplashCloudTest, TheMarketingSwitchFollowsTheCloud)
{
    auto session = signIn("uid-m");
    auto module = std::make_shared<JVSplashModuleImpl>();
    const std::string key = std::string(JVSplashModuleImpl::kMarketingKeyPrefix) + "uid-m";
    // The store outlives the test: a value an earlier run left is no answer.
    JVSLKVOperator::removeValueForKey(key);
    struct Forget {
        std::string key;
        ~Forget() { JVSLKVOperator::removeValueForKey(key); }
    } forget { key };
    module->refreshMarketingSplashSwitch();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !JVSLKVOperator::boolValueForKey_defaultValue(key, Value()).isNil(); }, 20.0));
    EXPECT_TRUE(JVSLKVOperator::boolValueForKey_defaultValue(key, Value(false)).boolValue());

    CloudSplashCalls::setMarketingMuted(*cloud, "uid-m", true);
    module->refreshMarketingSplashSwitch();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCalls(CloudSplashCalls::kMarketingApi).size() == 2; }, 20.0));
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        return !JVSLKVOperator::boolValueForKey_defaultValue(key, Value(true)).boolValue();
    }, 20.0));
}

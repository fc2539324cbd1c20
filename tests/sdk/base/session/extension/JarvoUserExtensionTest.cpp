// The session as an app extension sees it. A program of its own: the
// extension's cross-process observation lasts for the rest of the process.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/interprocess/JVDarwinNotificationCenter.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/base/settings/JVSDKStorageKeys.h"
#include "tests/sdk/base/entry/SdkTestState.h"

namespace {

constexpr const char* kAppGroup = "group.com.kalvor.shared";

std::size_t carrierFiles(const std::string& directory)
{
    std::error_code error;
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
        count += entry.path().extension() == ".note";
    return count;
}

TEST(JarvoUserExtensionTest, ReadsTheAppGroupWritesNothingAndFollowsTheHostApp)
{
    // One clock for the whole program: the observation's poll, made once
    // per process, runs on the clock it started under, and a test run again
    // (GTEST_REPEAT) must find it still ticking.
    static const auto& clock = *new std::shared_ptr<ManualClock>(ManualClock::install());
    SdkTestState state;
    JVEnvConfig::sharedInstance()->setAppGroupName(kAppGroup);
    auto group = NSUserDefaults::initWithSuiteName(kAppGroup);

    // The host app signs in.
    state.useMainBundle("host", "<key>CFBundleIdentifier</key><string>com.kalvor.test</string>");
    JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "host-sid-1" }, { "uid", "u1" } }), 6);

    // The extension starts and reads the app group's copy.
    state.useMainBundle("extension",
        "<key>CFBundleIdentifier</key><string>com.kalvor.test.alert</string>"
        "<key>NSExtension</key><dict><key>NSExtensionPointIdentifier</key>"
        "<string>com.apple.usernotifications.service</string></dict>");
    JarvoUser::resetInstance();
    ASSERT_TRUE(JarvoUser::isLogin());
    EXPECT_EQ(JarvoUser::sharedInstance()->sid(), "host-sid-1");

    // Its writes go nowhere.
    const std::string carrier = JVDarwinNotificationCenter::defaultCenter()->carrierDirectory();
    const auto storedBefore = group->dataForKey(JarvoUser::kStoreKeyV4);
    const std::size_t postedBefore = carrierFiles(carrier);
    JarvoUser::sharedInstance()->setNickname("changed in the extension");
    JarvoUser::synchronize();
    JarvoUser::clearUserInfo();
    EXPECT_EQ(group->dataForKey(JarvoUser::kStoreKeyV4), storedBefore);
    EXPECT_EQ(carrierFiles(carrier), postedBefore);
    NSRunLoop::runUntilIdle();

    // The host app stores another session and signals it from its process.
    std::atomic<int> loginSuccess { 0 };
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(
        owner, kNotificationLoginSuccess, [&](const NSNotification&) { ++loginSuccess; });
    auto sealed = jvsdk_aes256EncryptWithKeyData(bytesFromString(Value::dict({ { "sid", "host-sid-2" } }).toJSON()),
        bytesFromString(JVSDKStorageKeys::sessionStorageKey()));
    ASSERT_TRUE(sealed);
    group->setObject(Value(*sealed), JarvoUser::kStoreKeyV4);
    group->synchronize();
    JVDarwinNotificationCenter hostProcess(carrier);
    hostProcess.postNotificationName(kNotificationUserSynchronize);

    clock->advance(JVDarwinNotificationCenter::kPollInterval);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return loginSuccess.load() > 0; }));
    EXPECT_EQ(JarvoUser::sharedInstance()->sid(), "host-sid-2");
}

} // namespace

// The watch's side of the session hand-over. A program of its own: a
// process that is not the host app keeps watching the app group for the
// rest of its life.

#include <gtest/gtest.h>

#include <atomic>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/base/settings/JVSDKStorageKeys.h"
#include "tests/sdk/base/entry/SdkTestState.h"

namespace {

constexpr const char* kAppGroup = "group.com.kalvor.watch";

class Posts {
public:
    explicit Posts(const std::string& name)
    {
        NSNotificationCenter::defaultCenter().addObserver(m_owner, name, [this](const NSNotification&) { ++count; });
    }
    ~Posts() { NSNotificationCenter::defaultCenter().removeObserver(m_owner.get()); }
    std::atomic<int> count { 0 };

private:
    std::shared_ptr<int> m_owner { std::make_shared<int>(0) };
};

Value sealedSession(const std::string& sid)
{
    auto sealed = jvsdk_aes256EncryptWithKeyData(
        bytesFromString(Value::dict({ { "sid", sid }, { "uid", "uid-" + sid } }).toJSON()),
        bytesFromString(JVSDKStorageKeys::sessionStorageKey()));
    EXPECT_TRUE(sealed);
    return sealed ? Value(*sealed) : Value();
}

TEST(JarvoSmartUserWatchReceiveTest, TheWatchStoresOrDropsTheHandedSessionAndReloadsIt)
{
    auto clock = ManualClock::install();
    SdkTestState state;
    JVEnvConfig::sharedInstance()->setAppGroupName(kAppGroup);
    auto group = NSUserDefaults::initWithSuiteName(kAppGroup);
    auto user = JarvoSmartUser::sharedInstance();
    const std::string key = JarvoSmartUser::kWatchSessionKey;

    // The host app ignores a context: only a watch takes one over.
    state.useMainBundle("host", "<key>CFBundleIdentifier</key><string>com.kalvor.test</string>");
    user->didReceiveApplicationContext(Value::dict({ { key, sealedSession("from-phone-0") } }));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(group->objectForKey(JarvoUser::kStoreKeyV4).isNil());
    EXPECT_FALSE(JarvoUser::isLogin());

    state.useMainBundle("watch",
        "<key>CFBundleIdentifier</key><string>com.kalvor.test.watchkitextension</string>"
        "<key>NSExtension</key><dict><key>NSExtensionPointIdentifier</key>"
        "<string>com.apple.watchkit</string></dict>");
    JarvoUser::resetInstance();
    NSRunLoop::runUntilIdle();
    ASSERT_FALSE(JarvoUser::isLogin());

    {
        Posts loggedIn(kNotificationLoginSuccess);
        Value handed = sealedSession("from-phone-1");
        user->didReceiveApplicationContext(Value::dict({ { key, handed } }));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(group->objectForKey(JarvoUser::kStoreKeyV4), handed);
        ASSERT_TRUE(JarvoUser::isLogin());
        EXPECT_EQ(JarvoUser::sharedInstance()->sid(), "from-phone-1");
        EXPECT_EQ(loggedIn.count.load(), 1);
    }

    // A context about something else leaves the session alone.
    {
        Posts loggedIn(kNotificationLoginSuccess);
        Posts loggedOut(kNotificationLogout);
        user->didReceiveApplicationContext(Value::dict({ { "other", "value" } }));
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(JarvoUser::isLogin());
        EXPECT_EQ(loggedIn.count.load() + loggedOut.count.load(), 0);
    }

    // The phone signed out: its null signs the watch out.
    {
        Posts loggedOut(kNotificationLogout);
        user->didReceiveApplicationContext(Value::dict({ { key, Value::null() } }));
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(group->objectForKey(JarvoUser::kStoreKeyV4).isNil());
        EXPECT_FALSE(JarvoUser::isLogin());
        EXPECT_EQ(loggedOut.count.load(), 1);
    }
}

} // namespace

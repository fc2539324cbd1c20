#include "platform/foundation/NSUserDefaults.h"
#include "tests/sdk/base/account/AccountCloudFixture.h"

namespace {

class FakeWatchSession : public NSObject, public JVApplicationContextSession {
public:
    bool updateApplicationContext(const Value& context) override
    {
        contexts.push_back(context);
        return true;
    }
    std::vector<Value> contexts;
};

class JarvoSmartUserWatchTest : public AccountCloudFixture { };

TEST_F(JarvoSmartUserWatchTest, HandOverSendsTheStoredSessionButNeverLogsIt)
{
    makeAccount();
    Road in = run([&](Done d, Failure f) { user->loginByEmail(kCountry, kEmail, kPassword, d, f); });
    ASSERT_TRUE(in.succeeded);
    Value stored = NSUserDefaults::standardUserDefaults()->objectForKey(JarvoUser::kStoreKeyV4);
    ASSERT_FALSE(stored.isNil());

    EXPECT_FALSE(user->updateApplicationContext(std::make_shared<NSObject>()));

    LogCapture log;
    auto session = std::make_shared<FakeWatchSession>();
    EXPECT_TRUE(user->updateApplicationContext(session));
    ASSERT_EQ(session->contexts.size(), 1u);
    EXPECT_EQ(session->contexts[0][JarvoSmartUser::kWatchSessionKey], stored);

    // Any part of the stored form, whatever its text form in a line.
    std::string json = stored.toJSON();
    std::string chunk = json.substr(json.size() / 2, 16);
    auto lines = log.lines();
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(chunk), std::string::npos) << line;
        EXPECT_EQ(line.find(JarvoUser::sharedInstance()->sid()), std::string::npos) << line;
    }
}

} // namespace

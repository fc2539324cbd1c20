/*
 * Checks a session from sign-in to sign-out: a login reply becomes the user record, is sealed
 * under the session storage key into the app's standard preferences and the app group, and is read
 * back after a simulated restart. The tests change the session through JarvoUser's static calls,
 * then look at the held user, at the decrypted store or at the notifications. Dropping the held
 * user with resetInstance() forces a read from the store, so a test of persistence has to do that
 * first. Damaged stores, a changed key and secrets in the log are covered as well.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/base/settings/JVSDKStorageKeys.h"
#include "tests/sdk/base/entry/SdkTestState.h"
#include "tests/support/LogLinesCapture.h"

namespace {

constexpr const char* kGroup = "group.com.kalvor.test";

// Session fields, profile fields and the endpoint record come together, so a later update can show
// which of them it replaces. Tests search stored bytes and log lines for this sid and ecode, so
// the values have to stay distinctive.
Value loginReply()
{
    return Value::dict({ { "sid", "sid-7f3a" }, { "ecode", "ecode-91bc" }, { "uid", "ay1500000001" },
        { "nickname", "Ann" }, { "username", "ann@example.test" }, { "mobile", "13800000000" },
        { "partnerIdentity", "p100001" }, { "phoneCode", "86" }, { "email", "ann@example.test" },
        { "timezoneId", "Asia/Shanghai" }, { "tempUnit", 1 }, { "dataVersion", 1 }, { "regFrom", 3 },
        { "headPic", "https://img.test/a.png" }, { "snsNickname", "annie" },
        { "domain", Value::dict({ { "mobileApiUrl", "https://api.session.test" }, { "regionCode", "AY" } }) } });
}

// The stored record as the format says: AES-256-CBC of the JSON text.
Value storedRecord(const std::shared_ptr<NSUserDefaults>& defaults)
{
    // A missing value, a failed decryption and text that is not JSON all come back as nil. A
    // comparison with "{}" therefore also shows that a readable record was stored.
    auto data = defaults->dataForKey(JarvoUser::kStoreKeyV4);
    if (!data)
        return Value();
    auto plain = jvsdk_aes256DecryptWithKeyData(*data, bytesFromString(JVSDKStorageKeys::sessionStorageKey()));
    return plain ? Value::fromJSON(stringFromBytes(*plain)).value_or(Value()) : Value();
}

// Forgets the held record so the next call reads the store, as a new run does.
void nextRun()
{
    // resetInstance announces the state it finds, and work may still be queued from before;
    // running the loop here keeps both out of the steps that follow.
    JarvoUser::resetInstance();
    NSRunLoop::runUntilIdle();
}

class JarvoUserTest : public ::testing::Test {
protected:
    void SetUp() override { JVEnvConfig::sharedInstance()->setAppGroupName(kGroup); }

    std::shared_ptr<NSUserDefaults> group() const { return NSUserDefaults::initWithSuiteName(kGroup); }
    std::shared_ptr<NSUserDefaults> standard() const { return NSUserDefaults::standardUserDefaults(); }

    SdkTestState state;
};

TEST_F(JarvoUserTest, FirstStartStoresAnEncryptedEmptyRecord)
{
    // Both copies have to go, because a load that cannot use the standard one restores the session
    // from the group's.
    standard()->removeObjectForKey(JarvoUser::kStoreKeyV4);
    group()->removeObjectForKey(JarvoUser::kStoreKeyV4);
    JarvoUser::resetInstance();
    EXPECT_EQ(storedRecord(standard()).toJSON(), "{}");
    EXPECT_EQ(storedRecord(group()).toJSON(), "{}");
    // Every call repeats the load while none is held; the empty object
    // stored by the first one now reads as an empty record.
    auto user = JarvoUser::sharedInstance();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->sid(), "");
    EXPECT_FALSE(JarvoUser::isLogin());
}

TEST_F(JarvoUserTest, LoginReplyIsStoredEncryptedAndSurvivesARestart)
{
    // The environment and the source are not in the reply: the first is the one set here, the
    // second the argument 6. Both have to survive the restart along with the reply's fields.
    JVEnvConfig::setAppEnvConfig(JVEnvConfig::kAppEnvPrepare);
    JarvoUser::resetWithUserInfo(loginReply(), 6);
    ASSERT_TRUE(JarvoUser::isLogin());

    auto raw = standard()->dataForKey(JarvoUser::kStoreKeyV4);
    ASSERT_TRUE(raw);
    const std::string bytes = stringFromBytes(*raw);
    for (const char* secret : { "sid-7f3a", "ecode-91bc", "ay1500000001" })
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    // The two suites hold the same sealed bytes, so either can restore the session.
    EXPECT_EQ(group()->dataForKey(JarvoUser::kStoreKeyV4), raw);

    nextRun();
    auto user = JarvoUser::sharedInstance();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->sid(), "sid-7f3a");
    EXPECT_EQ(user->ecode(), "ecode-91bc");
    EXPECT_EQ(user->source(), 6u);
    EXPECT_EQ(user->env(), "APP_ENV_PREPARE");
    EXPECT_EQ(user->tempUnit(), 1);
    EXPECT_EQ(user->regFrom(), 3);
    EXPECT_EQ(user->dataVersion(), 1);
    ASSERT_TRUE(user->domain());
    EXPECT_EQ(user->domain()->regionCode, "AY");
    EXPECT_EQ(storedRecord(standard())["sid"], Value("sid-7f3a"));
}

TEST_F(JarvoUserTest, RepliesThatCannotMakeASession)
{
    // Being signed in hangs on the sid: without one the user is still held, with its uid, but
    // isLogin() is false.
    Value withoutSid = loginReply();
    withoutSid.remove("sid");
    JarvoUser::resetWithUserInfo(withoutSid, 6);
    ASSERT_TRUE(JarvoUser::sharedInstance());
    EXPECT_EQ(JarvoUser::sharedInstance()->uid(), "ay1500000001");
    EXPECT_FALSE(JarvoUser::isLogin());

    // A reply that is no dictionary also replaces what was stored: the record from the step above
    // becomes an empty one.
    JarvoUser::resetWithUserInfo(Value::array({ Value("sid") }), 6);
    EXPECT_EQ(storedRecord(standard()).toJSON(), "{}");
    EXPECT_FALSE(JarvoUser::isLogin());
}

TEST_F(JarvoUserTest, UserInfoReplacesTheProfileAndKeepsTheSession)
{
    JarvoUser::resetWithUserInfo(loginReply(), 7);
    JarvoUser::updateUserInfo(Value::dict({ { "nickname", "Bo" }, { "sid", "other" }, { "uid", "other" },
        { "tempUnit", 2 }, { "dataVersion", 9 } }));
    auto user = JarvoUser::sharedInstance();
    EXPECT_EQ(user->nickname(), "Bo");
    EXPECT_EQ(user->tempUnit(), 2);
    // Missing from the reply: emptied.
    EXPECT_EQ(user->mobile(), "");
    EXPECT_EQ(user->snsNickname(), "");
    EXPECT_EQ(user->regFrom(), 0);
    EXPECT_FALSE(user->domain());
    // Never taken from a user-info reply.
    EXPECT_EQ(user->sid(), "sid-7f3a");
    EXPECT_EQ(user->uid(), "ay1500000001");
    EXPECT_EQ(user->dataVersion(), 1);
    EXPECT_EQ(user->source(), 7u);
    EXPECT_EQ(storedRecord(standard())["nickname"], Value("Bo"));
    // Without the endpoint record the built-in table answers again.
    JVEnvConfig::sharedInstance()->setAreaCode("EU");
    EXPECT_EQ(JVEnvConfig::regionCode(), "EU");
}

// The stores, the held user and the country code are emptied inside the call, while the
// announcement waits for the run loop. So the logout count is 0 right after the clear and 1 once
// the loop has run.
TEST_F(JarvoUserTest, ClearEndsTheSessionAtOnceAndAnnouncesItLater)
{
    JarvoUser::resetWithUserInfo(loginReply(), 6);
    JVEnvConfig::sharedInstance()->setCountryCode("86");
    int logouts = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationLogout, [&](const NSNotification&) { ++logouts; });

    JarvoUser::clearUserInfo();
    EXPECT_EQ(storedRecord(standard()).toJSON(), "{}");
    EXPECT_EQ(storedRecord(group()).toJSON(), "{}");
    EXPECT_FALSE(JarvoUser::isLogin());
    EXPECT_EQ(logouts, 0);
    EXPECT_EQ(JVEnvConfig::sharedInstance()->countryCode(), "");
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(logouts, 1);
}

TEST_F(JarvoUserTest, ResetInstanceAnnouncesTheStateItFinds)
{
    std::vector<std::string> seen;
    auto owner = std::make_shared<int>(0);
    for (const char* name : { kNotificationLoginSuccess, kNotificationLogout })
        NSNotificationCenter::defaultCenter().addObserver(
            owner, name, [&](const NSNotification& note) { seen.push_back(note.name); });
    // Signing in posts neither notification by itself. The first entry comes from resetInstance
    // finding a session, the second from the clear, the third from resetInstance finding none. The
    // last one is checked without running the loop again, so resetInstance posts at once.
    JarvoUser::resetWithUserInfo(loginReply(), 6);
    JarvoUser::resetInstance();
    JarvoUser::clearUserInfo();
    NSRunLoop::runUntilIdle();
    JarvoUser::resetInstance();
    EXPECT_EQ(seen, (std::vector<std::string> { kNotificationLoginSuccess, kNotificationLogout, kNotificationLogout }));
}

TEST_F(JarvoUserTest, UnreadableStoreStartsSignedOutAndIsReplaced)
{
    // 48 bytes are three whole AES blocks, so the length alone does not give the value away as
    // unreadable.
    standard()->setObject(Value(Bytes(48, 0x5a)), JarvoUser::kStoreKeyV4);
    nextRun();
    EXPECT_FALSE(JarvoUser::isLogin());
    JarvoUser::resetWithUserInfo(loginReply(), 6);
    EXPECT_EQ(storedRecord(standard())["sid"], Value("sid-7f3a"));

    // A store written under another key reads as nothing.
    JVSDKStorageKeys::setSessionStorageKey("another-build-key");
    // The key change hits both copies, so the group's copy cannot restore the sign-in as it does
    // after a damaged settings file.
    nextRun();
    EXPECT_FALSE(JarvoUser::isLogin());
}

// The app's own settings file damaged under it keeps the sign-in: the app
// group holds the same sealed record. A session that ended stays ended.
TEST_F(JarvoUserTest, ADamagedSettingsFileKeepsTheSignInFromTheGroupsCopy)
{
    struct Case {
        const char* name;
        std::function<void()> damage;
        bool signedInBefore;
    };
    auto garbleFile = [this] {
        std::string path = standard()->filePath();
        // Inside a lambda a failed ASSERT_ leaves the lambda only; the case goes on with the
        // failure recorded.
        ASSERT_FALSE(path.empty());
        // The escape \x01 ends at the g, which is no hex digit; a letter from a to f in its place
        // would be read as part of it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "bplist00\x01garbled";
    };
    auto unreadableRecord = [this] { standard()->setObject(Value(Bytes(48, 0x5a)), JarvoUser::kStoreKeyV4); };
    const Case cases[] = {
        { "the file garbled on disk", garbleFile, true },
        { "the record unreadable", unreadableRecord, true },
        { "the file garbled after a sign-out", garbleFile, false },
    };
    for (const auto& c : cases) {
        JarvoUser::resetWithUserInfo(loginReply(), 6);
        if (!c.signedInBefore)
            JarvoUser::clearUserInfo();
        // Work still queued from the sign-in or sign-out runs before the damage, not after it.
        NSRunLoop::runUntilIdle();
        c.damage();
        nextRun();
        EXPECT_EQ(JarvoUser::isLogin(), c.signedInBefore) << c.name;
        if (c.signedInBefore) {
            EXPECT_EQ(JarvoUser::sharedInstance()->sid(), "sid-7f3a") << c.name;
            // Loading from the group's copy also repairs the standard store, so the next start no
            // longer depends on the group.
            EXPECT_EQ(storedRecord(standard())["sid"], Value("sid-7f3a")) << c.name << ": written back";
        }
    }
}

TEST_F(JarvoUserTest, LoadLogLineNeverCarriesTheSessionSecrets)
{
    JarvoUser::resetWithUserInfo(loginReply(), 6);
    // The capture starts after the sign-in, so the lines it holds belong to the reload.
    testsupport::LogLinesCapture capture;
    nextRun();
    ASSERT_TRUE(JarvoUser::isLogin());
    bool sawInit = false;
    for (const auto& line : capture.lines()) {
        // Without this flag an empty capture would pass: the load line has to have been written
        // for the missing secrets to mean something.
        sawInit |= line.starts_with("init --- ");
        EXPECT_EQ(line.find("sid-7f3a"), std::string::npos) << line;
        EXPECT_EQ(line.find("ecode-91bc"), std::string::npos) << line;
    }
    EXPECT_TRUE(sawInit);
}

} // namespace

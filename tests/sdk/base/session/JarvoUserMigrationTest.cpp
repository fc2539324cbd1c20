/*
 * Checks that a session left in an older storage form is taken over into the encrypted record on
 * the first load. Each parameter set plants plain values in up to three preference suites, then
 * the held user is dropped and the next access loads and migrates. Afterwards the sid has to
 * match, the old keys have to be gone from the three suites, and the standard and app-group suites
 * have to hold a sealed record with the same sid. A separate test runs the two upgrade steps on a
 * store that holds nothing.
 */
#include <gtest/gtest.h>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/base/settings/JVSDKStorageKeys.h"
#include "tests/sdk/base/entry/SdkTestState.h"

namespace {

constexpr const char* kBundleId = "com.kalvor.test";
// Older builds kept the session in "group." + the bundle identifier; the
// app group of this build is another suite.
constexpr const char* kLegacySuite = "group.com.kalvor.test";
constexpr const char* kAppGroup = "group.com.kalvor.shared";

// The sid is the one field that differs between records, so it tells which stored copy won.
std::string record(const char* sid)
{
    return Value::dict({ { "sid", sid }, { "ecode", "e" }, { "uid", "u1" }, { "source", 6 } }).toJSON();
}

enum class Suite { Standard, Legacy, AppGroup };

struct StoredValue {
    Suite suite;
    const char* key;
    Value value;
};

struct MigrationCase {
    const char* name;
    std::vector<StoredValue> before;
    const char* expectedSid;
};

class MigrationTest : public ::testing::TestWithParam<MigrationCase> {
protected:
    void SetUp() override
    {
        // kLegacySuite is "group." plus this identifier; with another main bundle the migration
        // would look in a suite the cases do not fill.
        state.useMainBundle("host", std::string("<key>CFBundleIdentifier</key><string>") + kBundleId + "</string>");
        JVEnvConfig::sharedInstance()->setAppGroupName(kAppGroup);
    }

    std::shared_ptr<NSUserDefaults> suite(Suite which) const
    {
        switch (which) {
        case Suite::Standard:
            return NSUserDefaults::standardUserDefaults();
        case Suite::Legacy:
            return NSUserDefaults::initWithSuiteName(kLegacySuite);
        case Suite::AppGroup:
            break;
        }
        return NSUserDefaults::initWithSuiteName(kAppGroup);
    }

    SdkTestState state;
};

TEST_P(MigrationTest, OlderFormsBecomeTheEncryptedRecordAndLeaveNoPlainCopy)
{
    // What an older build left behind, before this build's first load.
    JarvoUser::clearUserInfo();
    // The clear above stores an empty sealed record, so it is removed again: the load has to start
    // with nothing in the current format.
    for (Suite s : { Suite::Standard, Suite::Legacy, Suite::AppGroup })
        suite(s)->removeObjectForKey(JarvoUser::kStoreKeyV4);
    for (const auto& stored : GetParam().before)
        ASSERT_TRUE(suite(stored.suite)->setObject(stored.value, stored.key));

    JarvoUser::resetInstance();
    ASSERT_TRUE(JarvoUser::sharedInstance());
    EXPECT_EQ(JarvoUser::sharedInstance()->sid(), GetParam().expectedSid);
    EXPECT_TRUE(JarvoUser::isLogin());

    // Three suites and two old keys make six places to look, including those the case never
    // filled.
    for (Suite s : { Suite::Standard, Suite::Legacy, Suite::AppGroup })
        for (const char* key : { JarvoUser::kStoreKeyV2, JarvoUser::kStoreKeyV3 })
            EXPECT_TRUE(suite(s)->objectForKey(key).isNil()) << key << " left in suite " << int(s);
    for (Suite s : { Suite::Standard, Suite::AppGroup }) {
        auto sealed = suite(s)->dataForKey(JarvoUser::kStoreKeyV4);
        ASSERT_TRUE(sealed);
        auto plain = jvsdk_aes256DecryptWithKeyData(*sealed, bytesFromString(JVSDKStorageKeys::sessionStorageKey()));
        ASSERT_TRUE(plain);
        // Text that is not JSON becomes nil here and fails the comparison instead of the access.
        EXPECT_EQ(Value::fromJSON(stringFromBytes(*plain)).value_or(Value())["sid"], Value(GetParam().expectedSid));
    }
}

// The case name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Forms, MigrationTest,
    ::testing::Values(
        MigrationCase { "V2TextInLegacySuite", { { Suite::Legacy, JarvoUser::kStoreKeyV2, Value(record("v2-suite")) } },
            "v2-suite" },
        MigrationCase { "V2BytesInStandard",
            { { Suite::Standard, JarvoUser::kStoreKeyV2, Value(bytesFromString(record("v2-std"))) } }, "v2-std" },
        MigrationCase { "V2LegacySuiteWinsOverStandard",
            { { Suite::Legacy, JarvoUser::kStoreKeyV2, Value(record("v2-suite")) },
                { Suite::Standard, JarvoUser::kStoreKeyV2, Value(record("v2-std")) } },
            "v2-suite" },
        MigrationCase { "V3BytesWithStrayCopies",
            { { Suite::Standard, JarvoUser::kStoreKeyV3, Value(bytesFromString(record("v3"))) },
                { Suite::Legacy, JarvoUser::kStoreKeyV3, Value(bytesFromString(record("v3"))) },
                { Suite::AppGroup, JarvoUser::kStoreKeyV3, Value(bytesFromString(record("v3"))) } },
            "v3" },
        MigrationCase { "V3Text", { { Suite::Standard, JarvoUser::kStoreKeyV3, Value(record("v3-text")) } }, "v3-text" }),
    [](const auto& info) { return std::string(info.param.name); });

// The upgrades are called directly, as no load is wanted first. With no V2 value the first step
// must not create a V3 value, and the load that follows finds nobody signed in.
TEST(MigrationEmptyTest, NothingStoredMigratesNothing)
{
    SdkTestState state;
    JarvoUser::upgradeV2ToV3();
    JarvoUser::upgradeV3ToV4();
    auto standard = NSUserDefaults::standardUserDefaults();
    EXPECT_TRUE(standard->objectForKey(JarvoUser::kStoreKeyV3).isNil());
    JarvoUser::resetInstance();
    EXPECT_FALSE(JarvoUser::isLogin());
}

} // namespace

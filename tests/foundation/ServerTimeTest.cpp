/*
 * Checks server time, time zone text and localized SDK strings against process-wide state that
 * each test sets up and tears down. Server time is the device clock plus an offset read from the
 * user defaults. Strings are looked up in the main bundle first, then in an SDK bundle nested
 * inside it, and at last come back as the key. The second fixture builds on the first, so string
 * tests get the same sandbox and cleanup.
 */
#include <gtest/gtest.h>

#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// Each test gets its own sandbox, so the standard defaults start empty.
class ServerTimeTest : public testing::Test {
protected:
    // The data root is set before the defaults are reset, so the instance opened next belongs to
    // this test's directory and not to an earlier one.
    void SetUp() override
    {
        ProcessInfo::processInfo()->setDataRoot(m_root.path().string());
        NSUserDefaults::resetStandardUserDefaults();
    }
    // These settings are shared by the whole process. Left in place, a time zone, language or
    // bundle would change the result of whichever test runs next.
    void TearDown() override
    {
        NSUserDefaults::resetStandardUserDefaults();
        ProcessInfo::processInfo()->setDataRoot("");
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        NSLocale::setPreferredLanguages(std::nullopt);
        NSBundle::setMainBundle(nullptr);
    }

    // As a member it outlives TearDown, so the data root is cleared while the directory object
    // still exists.
    TempDir m_root;
};

TEST_F(ServerTimeTest, DeviceTimePlusTheStoredOffset)
{
    auto clock = ManualClock::install(1'600'000'000.0);
    auto defaults = NSUserDefaults::standardUserDefaults();

    // With no stored offset, the server time is simply the device time.
    EXPECT_DOUBLE_EQ(jvsdk_serverTimeIntervalSince1970(), 1'600'000'000.0);

    defaults->setDouble(30.5, JVTimeOffsetKey);
    EXPECT_DOUBLE_EQ(jvsdk_serverTimeIntervalSince1970(), 1'600'000'030.5);

    // Read afresh: the clock moves and the offset changes under it.
    clock->advance(10);
    EXPECT_DOUBLE_EQ(jvsdk_serverTimeIntervalSince1970(), 1'600'000'040.5);
    defaults->setDouble(-100.25, JVTimeOffsetKey);
    // The clock now stands at 1,600,000,010; taking away 100.25 gives 1,599,999,909.75.
    EXPECT_DOUBLE_EQ(jvsdk_serverTimeIntervalSince1970(), 1'599'999'909.75);

    // A user who sets the phone's clock back is still on the server's time.
    clock->setWallTime(1'500'000'000.0);
    defaults->setDouble(100'000'000.0, JVTimeOffsetKey);
    EXPECT_DOUBLE_EQ(jvsdk_serverTimeIntervalSince1970(), 1'600'000'000.0);

    defaults->removeObjectForKey(JVTimeOffsetKey);
    // With the offset gone the result falls back to the clock that was set back, so nothing of the
    // earlier sum is cached.
    EXPECT_DOUBLE_EQ(jvsdk_serverTimeIntervalSince1970(), 1'500'000'000.0);
}

TEST_F(ServerTimeTest, OffsetOfAnotherKindReadsLeniently)
{
    auto clock = ManualClock::install(1'600'000'000.0);
    auto defaults = NSUserDefaults::standardUserDefaults();
    // Text that holds a number is read as that number. An array cannot be one and counts as 0, so
    // the time stays usable.
    defaults->setObject(Value("12.5"), JVTimeOffsetKey);
    EXPECT_DOUBLE_EQ(jvsdk_serverTimeIntervalSince1970(), 1'600'000'012.5);
    defaults->setObject(Value::array({ 1 }), JVTimeOffsetKey);
    EXPECT_DOUBLE_EQ(jvsdk_serverTimeIntervalSince1970(), 1'600'000'000.0);
}

TEST_F(ServerTimeTest, TimeZoneText)
{
    auto clock = ManualClock::install(1'719'792'000.0); // 2024-07-01, summer in the north
    // The sign applies to hours and minutes together: St. John's is 150 minutes behind, written
    // -02:30, and a floor on the hours would give -03 instead.
    const std::pair<const char*, const char*> cases[] = {
        { "UTC", "+00:00" },
        { "Asia/Kolkata", "+05:30" },
        { "Asia/Shanghai", "+08:00" },
        { "Europe/Berlin", "+02:00" },
        { "America/New_York", "-04:00" },
        { "America/St_Johns", "-02:30" },
        { "Asia/Kathmandu", "+05:45" },
    };
    for (const auto& [name, text] : cases) {
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(name));
        EXPECT_EQ(jvsdk_timeZone(), text) << name;
    }
    clock->setWallTime(1'704'067'200.0); // 2024-01-01
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Europe/Berlin"));
    // The same zone gives +02:00 above. The text follows the current clock, so it must not be
    // stored across a change to or from summer time.
    EXPECT_EQ(jvsdk_timeZone(), "+01:00");
}

// A main bundle with its own strings and an SDK bundle inside it.
class SdkStringsTest : public ServerTimeTest {
protected:
    // The base SetUp runs first for the sandbox. The language is fixed to match the en.lproj
    // folders written below, whatever the machine prefers.
    void SetUp() override
    {
        ServerTimeTest::SetUp();
        NSLocale::setPreferredLanguages(std::vector<std::string> { "en-US" });
    }

    // Writes the files before opening the bundle and installs it as the main one, so it must be
    // called before any lookup. Leaving out the SDK bundle gives the case of an app that does not
    // ship it.
    void makeBundle(bool withSDKBundle)
    {
        writeFile(m_app / "en.lproj/Localizable.strings",
            "\"system_error\" = \"App: something failed\";\n\"same_as_key\" = \"same_as_key\";\n");
        if (withSDKBundle) {
            writeFile(m_app / "JarvoSmartUtil.bundle/en.lproj/Localizable.strings",
                "\"system_error\" = \"SDK: system error\";\n\"network_error\" = \"SDK: network error\";\n"
                "\"same_as_key\" = \"SDK: same\";\n");
        }
        NSBundle::setMainBundle(NSBundle::bundleWithPath(m_app.path().string()));
    }

    TempDir m_app;
};

TEST_F(SdkStringsTest, AppStringsWinThenSDKStringsThenTheKey)
{
    makeBundle(true);
    ASSERT_TRUE(jvsdk_bundle());
    EXPECT_EQ(jvsdk_bundle()->bundlePath(), (m_app / "JarvoSmartUtil.bundle").string());

    // "system_error" is in both bundles and the app wins; "network_error" is found in the SDK
    // bundle alone; "dp_data_illegal" is in neither and comes back as its own key.
    const std::pair<const char*, const char*> cases[] = {
        { "system_error", "App: something failed" },
        { "network_error", "SDK: network error" },
        { "same_as_key", "SDK: same" },   // an app text equal to its key counts as missing
        { "dp_data_illegal", "dp_data_illegal" },
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(jvsdk_localizedStringForKey(key), text) << key;

    // A default value that the app gives back wins over the SDK bundle.
    EXPECT_EQ(jvsdk_localizedStringForKey("network_error", "fallback"), "fallback");
    // Another table: neither has it.
    EXPECT_EQ(jvsdk_localizedStringForKey("system_error", "", "Other"), "system_error");
}

TEST_F(SdkStringsTest, WithoutSDKBundleTheKeyComesBack)
{
    makeBundle(false);
    // A missing SDK bundle is a null pointer, and the string lookup copes with it.
    EXPECT_EQ(jvsdk_bundle(), nullptr);
    EXPECT_EQ(jvsdk_localizedStringForKey("system_error"), "App: something failed");
    EXPECT_EQ(jvsdk_localizedStringForKey("network_error"), "network_error");
}

TEST_F(SdkStringsTest, ShippedSDKStringsInEveryLanguage)
{
    // Uses the bundle from the source tree, so this fails when a shipped language lacks one of
    // these keys.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    ASSERT_TRUE(jvsdk_bundle());
    for (const char* language : { "en-US", "zh-Hans-CN" }) {
        SCOPED_TRACE(language);
        NSLocale::setPreferredLanguages(std::vector<std::string> { language });
        for (const char* key : { "system_error", "network_error", "dp_data_illegal", "group_no_device" }) {
            const std::string text = jvsdk_localizedStringForKey(key);
            // A missing entry would come back as the key, so a different text shows that a
            // translation was found.
            EXPECT_NE(text, key);
            EXPECT_FALSE(text.empty());
        }
    }
    NSLocale::setPreferredLanguages(std::vector<std::string> { "zh-Hans-CN" });
    // The region is dropped but the script stays: "zh-Hans-CN" gives "zh-Hans" and "en-GB" gives
    // "en".
    EXPECT_EQ(jvsdk_getAppleLanguages(), "zh-Hans");
    NSLocale::setPreferredLanguages(std::vector<std::string> { "en-GB" });
    EXPECT_EQ(jvsdk_getAppleLanguages(), "en");
}

} // namespace

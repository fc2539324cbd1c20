// The debug information helper: its rules as tables, the facts read from a
// bundle of the test's own (information, configuration, provisioning
// profile), the battery without a gauge, and the listed facts with every
// credential masked.
#include <gtest/gtest.h>

#include "features/diagnostics/netdiag/debug/JVDebugAppInfoHelper.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/BatteryGauge.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/ProcessInfo.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Read both as bare text wrapped in other bytes and as a file in the bundle. The values are picked
// to tell rules apart: TeamIdentifier holds two entries, so a reader that joins them or takes the
// last one shows up.
const std::string kHelperProfilePlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>AppIDName</key><string>Kalvor Smart</string>
  <key>TeamName</key><string>Kalvor Labs</string>
  <key>TeamIdentifier</key><array><string>KLV123TEAM</string><string>OTHER</string></array>
  <key>Name</key><string>Kalvor Dev Profile</string>
  <key>UUID</key><string>0F0E0D0C-1111-2222-3333-444455556666</string>
  <key>ProvisionedDevices</key><array><string>00008030-AAAA</string><string>00008030-BBBB</string></array>
  <key>Entitlements</key><dict><key>aps-environment</key><string>development</string></dict>
  <key>CreationDate</key><date>2026-01-02T03:04:05Z</date>
  <key>ExpirationDate</key><date>2027-01-02T03:04:05Z</date>
</dict>
</plist>)";

// Points the process-wide objects the helper reads from (main bundle, custom configuration, data
// root, battery gauge) at a temporary directory for one test. They outlive the fixture, so
// whatever SetUp changes TearDown has to undo.
class DebugAppInfoHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old root is saved before it is replaced; TearDown has no other way to find it.
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir.path() / "root").string());
        const fs::path source = testsupport::sourceDir() / "app" / "bundle";
        fs::create_directories(bundlePath);
        // No provisioning profile is among the copied files, so each test starts without one.
        // copy_file throws when a source is absent, which fails the test here instead of at some
        // later empty value.
        for (const char* file : { "Info.plist", "custom.json", "config_modules.json", "config_tab_style.json" })
            fs::copy_file(source / file, bundlePath / file);
        NSBundle::setMainBundle(NSBundle::bundleWithPath(bundlePath.string()));
        // Follows the bundle switch, so that a configuration object made earlier for another
        // bundle is not used for this one.
        JVCustomConfig::resetSharedInstance();
        // The helper is shared and keeps a profile once it has read one. Without this the profile
        // of one test would answer in the next, whose bundle has none.
        helper().forgetProvisionForTesting();
        // Nothing creates this directory, so the battery of the machine running the tests cannot
        // reach the results.
        BatteryGauge::setRoot(dir.path() / "no-power-supply");
    }
    void TearDown() override
    {
        // The user is cleared while the data root still points into the temporary directory; the
        // previous root comes back last.
        JarvoUser::clearUserInfo();
        BatteryGauge::setRoot({});
        helper().forgetProvisionForTesting();
        NSBundle::setMainBundle(nullptr);
        JVCustomConfig::resetSharedInstance();
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
    }
    static JVDebugAppInfoHelper& helper() { return JVDebugAppInfoHelper::sharedInstance(); }

    // Must stay above bundlePath: members are initialised in the order they are declared, and
    // bundlePath's initialiser calls dir.path().
    testsupport::TempDir dir;
    fs::path bundlePath { dir.path() / "Test.app" };
    std::string previousRoot;
};

} // namespace

// Calls static functions only, so it needs neither the fixture nor a bundle.
TEST(DebugAppInfoRules, NetworkEnvironmentBatteryHashAndTransportTables)
{
    // Status 5 lies next to the mobile range 2 to 4 and is no known status; it reads as
    // unconnected instead of giving no name.
    const std::vector<std::pair<unsigned long, std::string>> networks {
        { 0, "Unconnected" }, { 1, "Unconnected" }, { 2, "2/3/4G" }, { 3, "2/3/4G" }, { 4, "2/3/4G" },
        { 100, "WIFI" }, { 5, "Unconnected" },
    };
    for (const auto& [status, name] : networks)
        EXPECT_EQ(JVDebugAppInfoHelper::networkTypeName(status), name) << status;

    EXPECT_EQ(JVDebugAppInfoHelper::environmentName(0), "Daily Environment");
    EXPECT_EQ(JVDebugAppInfoHelper::environmentName(1), "Prepare Environment");
    EXPECT_EQ(JVDebugAppInfoHelper::environmentName(2), "Release Environment");
    EXPECT_EQ(JVDebugAppInfoHelper::environmentName(3), std::nullopt);
    EXPECT_EQ(JVDebugAppInfoHelper::environmentName(-1), std::nullopt);

    // Unlike the network names, a state outside 0 to 3 has no name at all, and the values just
    // past both ends check that.
    const std::vector<std::pair<int, std::optional<std::string>>> states {
        { 0, "Unkonw" }, { 1, "Unplugged" }, { 2, "Changing" }, { 3, "Full" }, { 4, std::nullopt }, { -1, std::nullopt },
    };
    for (const auto& [state, name] : states)
        EXPECT_EQ(JVDebugAppInfoHelper::batteryStateName(state), name) << state;

    // Forty characters, of which the first ten are kept. A hash of eight or of exactly ten comes
    // back whole, so the cut must allow for text shorter than its limit.
    const std::string full = "0123456789abcdef0123456789abcdef01234567";
    EXPECT_EQ(JVDebugAppInfoHelper::gitShortHashOf(full), "0123456789");
    EXPECT_EQ(JVDebugAppInfoHelper::gitShortHashOf("01234567"), "01234567");
    EXPECT_EQ(JVDebugAppInfoHelper::gitShortHashOf("0123456789"), "0123456789");
    EXPECT_EQ(JVDebugAppInfoHelper::gitShortHashOf(""), "");

    Value::Dictionary allows { { "NSAllowsArbitraryLoads", Value(true) } };
    Value::Dictionary refuses { { "NSAllowsArbitraryLoads", Value(false) } };
    // An application that says nothing about transport security counts as forcing HTTPS; it takes
    // an explicit true for arbitrary loads to turn the answer to false.
    EXPECT_TRUE(JVDebugAppInfoHelper::isForceHTTPSFor(Value(Value::Dictionary {})));
    EXPECT_FALSE(JVDebugAppInfoHelper::isForceHTTPSFor(Value(Value::Dictionary { { "NSAppTransportSecurity", Value(allows) } })));
    EXPECT_TRUE(JVDebugAppInfoHelper::isForceHTTPSFor(Value(Value::Dictionary { { "NSAppTransportSecurity", Value(refuses) } })));

    EXPECT_EQ(JVDebugAppInfoHelper::gigabytes(0), "0.00 GB");
    // The unit is 1024 cubed: 1.5 times that is 1,610,612,736 bytes and prints as 1.50, where a
    // decimal gigabyte would give 1.61.
    EXPECT_EQ(JVDebugAppInfoHelper::gigabytes(1.5 * 1024 * 1024 * 1024), "1.50 GB");

    using Names = std::vector<std::string>;
    // One tunnel name among ordinary ones is enough. The names carry different numbers (tun0,
    // ipsec1, tap3), so the number must not matter.
    EXPECT_TRUE(JVDebugAppInfoHelper::isVPNInterfaceList(Names { "lo", "wlan0", "tun0" }));
    EXPECT_TRUE(JVDebugAppInfoHelper::isVPNInterfaceList(Names { "ppp0" }));
    EXPECT_TRUE(JVDebugAppInfoHelper::isVPNInterfaceList(Names { "ipsec1" }));
    EXPECT_TRUE(JVDebugAppInfoHelper::isVPNInterfaceList(Names { "tap3" }));
    EXPECT_FALSE(JVDebugAppInfoHelper::isVPNInterfaceList(Names { "lo", "eth0", "wlan0", "en0" }));
    EXPECT_FALSE(JVDebugAppInfoHelper::isVPNInterfaceList(Names {}));
}

TEST(DebugAppInfoRules, ProfileTextAndRemainingDays)
{
    // A profile file is a signed container with the property list as plain text inside. The bytes
    // around it are not valid text, and the tail holds a second closing tag, which must not spoil
    // the reading.
    auto profile = JVDebugAppInfoHelper::provisionFromText("\x30\x82\x0b signed header " + kHelperProfilePlist
        + "\xA0\x82 signature </plist> again");
    ASSERT_TRUE(profile);
    EXPECT_EQ((*profile)["TeamName"].stringValue(), "Kalvor Labs");
    EXPECT_FALSE(JVDebugAppInfoHelper::provisionFromText("no markers at all"));
    // An opening tag with no end, then both tags in the wrong order: finding each marker is not
    // enough, the end has to come after the start.
    EXPECT_FALSE(JVDebugAppInfoHelper::provisionFromText("<plist version=\"1.0\"><dict>"));
    EXPECT_FALSE(JVDebugAppInfoHelper::provisionFromText("</plist> <plist version=\"1.0\">"));

    const NSDate now = NSDate::dateWithTimeIntervalSince1970(1'800'000'000);
    // Ten days and one hour on, so the count has to drop the part of a day.
    const NSDate tenDaysOn = NSDate::dateWithTimeIntervalSince1970(1'800'000'000 + 10 * 86400 + 3600);
    // Thirteen characters reach just to the first digit of the year, which leaves the rest of the
    // date, and with it the time zone, out of the comparison.
    EXPECT_EQ(JVDebugAppInfoHelper::remainingDaysText(now, tenDaysOn).substr(0, 13), "10 days, at 2");
    // Exactly one day in the past: -86400 / 86400 gives -1, so an expired profile shows a negative
    // count and not zero.
    const std::string expired = JVDebugAppInfoHelper::remainingDaysText(now, NSDate::dateWithTimeIntervalSince1970(1'800'000'000 - 86400));
    EXPECT_EQ(expired.substr(0, 2), "-1") << expired;
}

TEST_F(DebugAppInfoHelperTest, BundleConfigurationAndProfileFacts)
{
    EXPECT_EQ(helper().appBundleId(), "com.kalvor.smart");
    EXPECT_FALSE(helper().appVersion().empty());
    EXPECT_EQ(helper().bundlePath(), bundlePath.string());
    EXPECT_EQ(helper().appKey(), "kalvordemoapp2026k01");
    EXPECT_EQ(helper().appSecret(), "kalvor-demo-app-secret");
    EXPECT_EQ(helper().gitHash(), "") << "the brand's archive configuration is empty";
    EXPECT_EQ(helper().gitBranch(), "");
    EXPECT_EQ(helper().buildEnv(), "Release package");
    EXPECT_FALSE(helper().debugMode());
    EXPECT_TRUE(helper().config_modules_json().isDictionary() || helper().config_modules_json().isArray());
    EXPECT_TRUE(helper().custom_json().isDictionary());

    // No profile: a store build. Every profile value is absent, and a
    // profile that appears later is read then.
    EXPECT_FALSE(helper().provisionContent());
    EXPECT_FALSE(helper().teamName());
    EXPECT_FALSE(helper().remainingDays());
    // The calls above found no profile, and this same helper must now find one without being
    // reset: an absent profile is looked for again, a found one is not.
    testsupport::writeFile(bundlePath / "embedded.mobileprovision", "\x30\x80 header " + kHelperProfilePlist + " tail");
    EXPECT_EQ(helper().teamName(), "Kalvor Labs");
    // The profile lists two identifiers and the first is the answer.
    EXPECT_EQ(helper().teamIdentifier(), "KLV123TEAM");
    EXPECT_EQ(helper().appIDName(), "Kalvor Smart");
    EXPECT_EQ(helper().uuid(), "0F0E0D0C-1111-2222-3333-444455556666");
    EXPECT_EQ(helper().provisionedDevices(), (std::vector<std::string> { "00008030-AAAA", "00008030-BBBB" }));
    ASSERT_TRUE(helper().entitlements());
    EXPECT_EQ((*helper().entitlements())["aps-environment"].stringValue(), "development");
    ASSERT_TRUE(helper().expirationDate());
    // 2027-01-02T03:04:05Z in seconds: midnight of that day is 1,798,848,000, and 3 hours, 4
    // minutes and 5 seconds add 11,045.
    EXPECT_DOUBLE_EQ(helper().expirationDate()->timeIntervalSince1970(), 1798859045);
    ASSERT_TRUE(helper().remainingDays());
    // The number of days depends on when the test runs, so only the date is compared. The last
    // digit of the day stays open because zones well west of UTC are still on the 1st at that
    // moment.
    EXPECT_NE(helper().remainingDays()->find(" days, at 2027/01/0"), std::string::npos) << *helper().remainingDays();

    // Kept once read: the file going away changes nothing.
    fs::remove(bundlePath / "embedded.mobileprovision");
    // The name was not asked for before the file went away, so it is the whole profile that is
    // kept and not just the values already read.
    EXPECT_EQ(helper().name(), "Kalvor Dev Profile");
}

TEST_F(DebugAppInfoHelperTest, NoBatteryGaugeNoUserAndMaskedCredentials)
{
    // Lies outside 0 to 100, so no reading cannot be taken for an empty battery.
    EXPECT_EQ(helper().batteryPrecent(), -100);
    EXPECT_EQ(helper().batteryState(), "Unkonw");
    EXPECT_FALSE(helper().user());
    EXPECT_FALSE(helper().sid());
    EXPECT_FALSE(helper().userAccount());

    const std::string sid = "sid-3f9c2a7e5b1d4c80";
    // The helper was already asked for these values and had none. It has to see the ones set now
    // without a reset, so it may not keep user facts as it keeps the profile.
    auto user = JarvoUser::sharedInstance();
    user->setSid(sid);
    user->setUid("uid-42");
    user->setUsername("demo@kalvor.test");
    EXPECT_EQ(helper().sid(), sid);
    EXPECT_EQ(helper().uid(), "uid-42");
    EXPECT_EQ(helper().userAccount(), "demo@kalvor.test");

    auto rows = helper().listedFacts();
    // Serves lookups by name only. A map holds one value for each name, so the search for secrets
    // below goes through the rows themselves.
    std::map<std::string, std::string> byName(rows.begin(), rows.end());
    EXPECT_EQ(byName["appSecret"], JVDebugAppInfoHelper::kMasked);
    EXPECT_EQ(byName["sid"], JVDebugAppInfoHelper::kMasked);
    EXPECT_EQ(byName["customConfigString"], JVDebugAppInfoHelper::kMasked);
    EXPECT_EQ(byName["custom_json"], JVDebugAppInfoHelper::kMasked);
    // The application key and the user id are listed in the open; masking them as well would fail
    // here.
    EXPECT_EQ(byName["appKey"], "kalvordemoapp2026k01");
    EXPECT_EQ(byName["uid"], "uid-42");
    // No part of a secret anywhere, not even inside another value.
    for (const auto& [name, value] : rows) {
        // Besides the whole secrets this looks for pieces: sid.substr(4, 8) is "3f9c2a7e", and
        // "kalvor-demo-app" is the front of the application secret. The application key is spelled
        // without hyphens, so it does not match that piece.
        for (const std::string& secret : { helper().appSecret(), sid, sid.substr(4, 8), std::string("kalvor-demo-app") })
            EXPECT_EQ(value.find(secret), std::string::npos) << name << " shows part of a secret";
    }
}

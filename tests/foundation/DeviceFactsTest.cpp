#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "foundation/sdk/JVSDKDevice.h"
#include "foundation/sdk/JVSDKUtil.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/Reachability.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;
using testsupport::writeFile;

constexpr const char* kGroup = "group.com.kalvor.smart.test";

// A sandbox of its own and the brand bundle of the repository; bundleWith()
// swaps in a bundle with the given Info dictionary.
class DeviceFactsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ProcessInfo::processInfo()->setDataRoot(m_root.path().string());
        NSUserDefaults::resetStandardUserDefaults();
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    }
    void TearDown() override
    {
        JVSDKDevice::setAppGroupNameProvider(nullptr);
        NSUserDefaults::resetStandardUserDefaults();
        ProcessInfo::processInfo()->setDataRoot("");
        NSBundle::setMainBundle(nullptr);
        Reachability::setSource(nullptr);
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
    }

    // A new folder each time: a bundle reads its Info.plist once.
    const TempDir& useBundleWithInfo(const Value& info)
    {
        const auto& dir = *m_bundles.emplace_back(std::make_unique<TempDir>());
        const auto plist = info.toPlist(Value::PlistFormat::XML);
        EXPECT_TRUE(plist);
        writeFile(dir / "Info.plist", plist ? stringFromBytes(*plist) : std::string());
        NSBundle::setMainBundle(NSBundle::bundleWithPath(dir.path().string()));
        NSUserDefaults::resetStandardUserDefaults();
        return dir;
    }

    void useExtension(const char* extensionPoint)
    {
        useBundleWithInfo(Value::dict({ { "CFBundleIdentifier", "com.kalvor.smart.ext" },
            { "NSExtension", Value::dict({ { "NSExtensionPointIdentifier", extensionPoint } }) } }));
    }

    static bool isUpperCaseUUID(const std::string& text)
    {
        return text.size() == 36 && NSUUID::isValidUUIDString(text)
            && std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::islower(c); });
    }

    TempDir m_root;
    std::vector<std::unique_ptr<TempDir>> m_bundles;
};

TEST_F(DeviceFactsTest, IdentityTexts)
{
    const std::string a = JVSDKDevice::jvsdk_generateUUID();
    const std::string b = JVSDKDevice::jvsdk_generateUUID();
    EXPECT_TRUE(isUpperCaseUUID(a)) << a;
    EXPECT_NE(a, b);

    EXPECT_EQ(JVSDKDevice::jvsdk_systemName(), "IOS");
    EXPECT_EQ(JVSDKDevice::jvsdk_systemVersion(), ProcessInfo::operatingSystemVersionString());
    EXPECT_FALSE(JVSDKDevice::jvsdk_model().empty());
}

TEST_F(DeviceFactsTest, ModelNamesFromTheResourceFile)
{
    const std::pair<const char*, const char*> cases[] = {
        { "iPhone12,1", "iPhone 11" },
        { "iPad13,2", "iPad Air (4th generation)" },
        { "x86_64", "PC (x86-64)" },
        { "aarch64", "ARM64 device" },
        { "iPhone99,9", "iPhone99,9" },   // unknown machines keep their identifier
        { "", "" },
    };
    for (const auto& [machine, name] : cases)
        EXPECT_EQ(JVSDKDevice::deviceNameForMachine(machine), name) << machine;
    EXPECT_EQ(JVSDKDevice::jvsdk_deviceNameString(), JVSDKDevice::deviceNameForMachine(ProcessInfo::machine()));

    // Without the SDK bundle, or with a broken map, the identifier stands.
    const auto& bare = useBundleWithInfo(Value::dict({ { "CFBundleIdentifier", "com.kalvor.bare" } }));
    EXPECT_EQ(JVSDKDevice::deviceNameForMachine("iPhone12,1"), "iPhone12,1");
    writeFile(bare / "JarvoSmartUtil.bundle/deviceNameMap.json", "{\"iPhone12,1\": ");
    EXPECT_EQ(JVSDKDevice::deviceNameForMachine("iPhone12,1"), "iPhone12,1");
    writeFile(bare / "JarvoSmartUtil.bundle/deviceNameMap.json", "[\"iPhone12,1\"]");
    EXPECT_EQ(JVSDKDevice::deviceNameForMachine("iPhone12,1"), "iPhone12,1");
}

TEST_F(DeviceFactsTest, HostAppMakesTheDeviceIdOnceAndMirrorsIt)
{
    ASSERT_TRUE(JVSDKUtil::jvsdk_isHostApp());
    const auto id = JVSDKDevice::jvsdk_UUID();
    ASSERT_TRUE(id);
    EXPECT_TRUE(isUpperCaseUUID(*id)) << *id;
    EXPECT_EQ(JVSDKDevice::jvsdk_UUID(), id);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey(JVUniqueIdentifierKey), id);

    // Written out at once: a second reader of the file sees it.
    const auto onDisk = NSUserDefaults::withFile(NSUserDefaults::standardUserDefaults()->filePath());
    EXPECT_EQ(onDisk->stringForKey(JVUniqueIdentifierKey), id);

    // Once there is an app group, the id is mirrored there, and a hand-edited
    // mirror is put right.
    JVSDKDevice::setAppGroupNameProvider([] { return std::string(kGroup); });
    EXPECT_EQ(JVSDKDevice::jvsdk_UUID(), id);
    auto suite = NSUserDefaults::initWithSuiteName(kGroup);
    ASSERT_TRUE(suite);
    EXPECT_EQ(suite->stringForKey(JVUniqueIdentifierKey), id);
    suite->setObject(Value("tampered"), JVUniqueIdentifierKey);
    EXPECT_EQ(JVSDKDevice::jvsdk_UUID(), id);
    EXPECT_EQ(suite->stringForKey(JVUniqueIdentifierKey), id);
}

TEST_F(DeviceFactsTest, ExtensionOnlyReadsTheAppGroup)
{
    useExtension("com.apple.usernotifications.service");
    JVSDKDevice::setAppGroupNameProvider([] { return std::string(kGroup); });
    EXPECT_EQ(JVSDKDevice::jvsdk_UUID(), std::nullopt);
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey(JVUniqueIdentifierKey).isNil());

    NSUserDefaults::initWithSuiteName(kGroup)->setObject(Value("0B5C6E8E-6F3A-4B8C-9E2D-1A2B3C4D5E6F"),
        JVUniqueIdentifierKey);
    EXPECT_EQ(JVSDKDevice::jvsdk_UUID(), "0B5C6E8E-6F3A-4B8C-9E2D-1A2B3C4D5E6F");
}

TEST_F(DeviceFactsTest, ProgramKind)
{
    struct Case {
        const char* extensionPoint;  // nullptr: no NSExtension at all
        bool host, watch, extension;
    };
    const Case cases[] = {
        { nullptr, true, false, false },
        { "com.apple.usernotifications.service", false, false, true },
        { "com.apple.watchkit", false, true, false },
        { "", true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extensionPoint ? c.extensionPoint : "app");
        if (c.extensionPoint)
            useExtension(c.extensionPoint);
        else
            useBundleWithInfo(Value::dict({ { "CFBundleIdentifier", "com.kalvor.smart" } }));
        EXPECT_EQ(JVSDKUtil::jvsdk_currentExtensionString(), c.extensionPoint ? c.extensionPoint : "");
        EXPECT_EQ(JVSDKUtil::jvsdk_isHostApp(), c.host);
        EXPECT_EQ(JVSDKUtil::jvsdk_isWatchKitExtension(), c.watch);
        EXPECT_EQ(JVSDKUtil::jvsdk_isAppExtension(), c.extension);
    }
    // An NSExtension of the wrong kind reads as the app.
    useBundleWithInfo(Value::dict({ { "NSExtension", "com.apple.watchkit" } }));
    EXPECT_TRUE(JVSDKUtil::jvsdk_isHostApp());
}

TEST_F(DeviceFactsTest, WifiThroughTheReachabilitySource)
{
    auto net = std::make_shared<ManualReachabilitySource>(
        NetworkState::viaWiFi(WifiNetwork { "Home 5G", "aa:bb:cc:dd:ee:ff" }));
    Reachability::setSource(net);
    EXPECT_EQ(JVSDKUtil::jvsdk_currentWifiSSID(), "Home 5G");
    EXPECT_EQ(JVSDKUtil::jvsdk_currentWifiBSSID(), "aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(JVSDKUtil::fetchSSIDInfo()["SSID"].stringValue(), "Home 5G");

    // Not associated: the name is not to be trusted.
    net->setState(NetworkState::viaWiFi(WifiNetwork { "Home 5G", "00:00:00:00:00:00" }));
    EXPECT_EQ(JVSDKUtil::jvsdk_currentWifiSSID(), std::nullopt);
    EXPECT_EQ(JVSDKUtil::jvsdk_currentWifiBSSID(), "00:00:00:00:00:00");

    net->setState(NetworkState::viaWWAN(kRadioAccessTechnologyLTE));
    EXPECT_TRUE(JVSDKUtil::fetchSSIDInfo().isNilOrNull() || JVSDKUtil::fetchSSIDInfo().isEmpty());
    EXPECT_EQ(JVSDKUtil::jvsdk_currentWifiSSID(), std::nullopt);
    EXPECT_EQ(JVSDKUtil::jvsdk_currentWifiBSSID(), std::nullopt);
}

TEST_F(DeviceFactsTest, CountryCodeFromCarrierThenLocale)
{
    struct Case {
        const char* carrier;
        const char* locale;
        std::optional<std::string> code;
    };
    const Case cases[] = {
        { "cn", "de_DE", "CN" },
        { "", "de_DE", "DE" },
        { "", "zh_Hans_CN", "CN" },
        { "", "en", std::nullopt },
    };
    auto net = std::make_shared<ManualReachabilitySource>();
    Reachability::setSource(net);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carrier << " / " << c.locale);
        NetworkState state = NetworkState::viaWWAN();
        state.carrierISOCountryCode = c.carrier;
        net->setState(state);
        NSLocale::setCurrentLocaleIdentifier(std::string(c.locale));
        EXPECT_EQ(JVSDKUtil::jvsdk_getISOcountryCode(), c.code);
    }
}

} // namespace

#include <gtest/gtest.h>

#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "tests/support/TestSupport.h"

namespace {

class JVCustomConfigTest : public ::testing::Test {
protected:
    void SetUp() override { JVCustomConfig::resetSharedInstance(); }
    void TearDown() override
    {
        NSBundle::setMainBundle(nullptr);
        JVCustomConfig::resetSharedInstance();
    }

    // A new main bundle holding `custom` as custom.json (none when nullptr).
    void makeBundle(const char* custom)
    {
        auto folder = m_dir / ("Brand" + std::to_string(++m_count) + ".app");
        testsupport::writeFile(folder / "Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>CFBundleIdentifier</key><string>com.kalvor.brand</string></dict></plist>\n");
        if (custom)
            testsupport::writeFile(folder / "custom.json", custom);
        NSBundle::setMainBundle(NSBundle::bundleWithPath(folder.string()));
    }

    testsupport::TempDir m_dir;
    int m_count { 0 };
};

} // namespace

TEST_F(JVCustomConfigTest, ReadsTheConfigurationObject)
{
    struct Case {
        const char* name;
        const char* json;
        std::int64_t appId;
        std::optional<std::string> appKey;
        std::string commit;
    };
    const Case cases[] = {
        { "top level", R"({"appId": 20260, "appEncryptKeyProd": "kalvordemoapp2026k01"})", 20260,
            "kalvordemoapp2026k01", "" },
        { "under config", R"({"config": {"appId": 7, "_archive_config": {"git_hash": "abc1234def"}}, "appId": 9})", 7,
            std::nullopt, "abc1234def" },
        { "empty archive", R"({"appId": -3, "_archive_config": {}})", -3, std::nullopt, "" },
        { "archive without hash", R"({"_archive_config": {"branch": "main"}})", 0, std::nullopt, "" },
        { "number as text", R"({"appId": "815", "appEncryptKeyProd": ""})", 815, "", "" },
        { "wrong types", R"({"appId": [1], "appEncryptKeyProd": 5, "_archive_config": {"git_hash": 1}})", 0,
            std::nullopt, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = JVCustomConfig::configWithJSONData(bytesFromString(c.json));
        ASSERT_TRUE(config);
        EXPECT_EQ(config->appId(), c.appId);
        EXPECT_EQ(config->jvAppKey(), c.appKey);
        EXPECT_EQ(config->gitCommitHash(), c.commit);
        EXPECT_TRUE(config->rawConfig().isDictionary());
    }
}

TEST_F(JVCustomConfigTest, ContentThatIsNoObjectGivesNoConfiguration)
{
    for (const char* json : { "", "{\"appId\": ", "[1, 2]", "\"text\"", R"({"config": [1]})", R"({"config": null})" }) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(JVCustomConfig::configWithJSONData(bytesFromString(json)));
    }
}

TEST_F(JVCustomConfigTest, SettingsAreTextMembersOnly)
{
    auto config = JVCustomConfig::configWithJSONData(bytesFromString(
        R"({"logEncryptionKey": "0123456789abcdef", "configEncryptionSalt": 64, "nested": {"logEncryptionKey": "x"}})"));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->stringSetting("logEncryptionKey"), "0123456789abcdef");
    EXPECT_EQ(config->stringSetting("configEncryptionSalt"), std::nullopt);
    EXPECT_EQ(config->stringSetting("missing"), std::nullopt);
}

TEST_F(JVCustomConfigTest, SharedInstanceIsMadeOnceAndRetriedUntilMade)
{
    makeBundle(nullptr);
    EXPECT_FALSE(JVCustomConfig::sharedInstance());
    makeBundle("not json");
    EXPECT_FALSE(JVCustomConfig::sharedInstance());

    makeBundle(R"({"appId": 11})");
    auto first = JVCustomConfig::sharedInstance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->appId(), 11);

    // Kept for the process, whatever the bundle holds later.
    makeBundle(R"({"appId": 12})");
    EXPECT_EQ(JVCustomConfig::sharedInstance(), first);
}

TEST_F(JVCustomConfigTest, DefaultBrandBundleCarriesTheDemoAppAndValidSecrets)
{
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    auto config = JVCustomConfig::sharedInstance();
    ASSERT_TRUE(config);
    EXPECT_GT(config->appId(), 0);
    EXPECT_EQ(config->jvAppKey(), "kalvordemoapp2026k01");
    EXPECT_EQ(config->stringSetting("logEncryptionKey").value_or("").size(), 16u);
    EXPECT_EQ(config->stringSetting("configEncryptionSalt").value_or("").size(), 64u);
}

namespace {

// A bundle folder with the given files (name -> content) and an
// environment that runs it in `language`.
JVCustomConfig::Environment environmentWith(const std::filesystem::path& folder,
    const std::vector<std::pair<std::string, std::string>>& files, std::string language)
{
    testsupport::writeFile(folder / "Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>CFBundleIdentifier</key><string>com.kalvor.brand.Hoc</string>"
        "<key>CFBundleShortVersionString</key><string>3.4.5</string></dict></plist>\n");
    for (const auto& [name, content] : files)
        testsupport::writeFile(folder / name, content);
    JVCustomConfig::Environment e;
    e.bundle = NSBundle::bundleWithPath(folder.string());
    e.runningBundlePath = folder.string();
    e.runningBundleIdentifier = e.bundle->bundleIdentifier();
    e.language = std::move(language);
    return e;
}

} // namespace

TEST_F(JVCustomConfigTest, DerivedPropertiesFollowTheFileTheBundleAndTheLanguage)
{
    using Strings = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* json;
        std::vector<std::pair<std::string, std::string>> files;
        std::string language;
        Strings prefixes;
        Strings countryCodes;
        std::optional<std::string> factory; // "@name": that bundle file
        std::optional<std::string> company;
        std::optional<std::string> rightUrl;
        std::optional<std::string> sourceVersion;
    };
    const Case cases[] = {
        { "defaults", "{}", {}, "en", { "Nuvalo" }, {}, std::nullopt, std::nullopt, std::nullopt, "3.4.5" },
        { "two prefixes, two codes", R"({"ap_mode_ssid": "Kalvor|Nuvalo", "is_mobile_register_support": "86,1"})", {},
            "en", { "Kalvor", "Nuvalo" }, { "86", "1" }, std::nullopt, std::nullopt, std::nullopt, "3.4.5" },
        { "empty prefix and codes", R"({"ap_mode_ssid": "", "is_mobile_register_support": ""})", {}, "en", { "" }, {},
            std::nullopt, std::nullopt, std::nullopt, "3.4.5" },
        { "chinese link chosen in zh-Hant",
            R"({"custom_manufactory_intro_link": "https://cn", "custom_manufactory_intro_link_en": "https://en",
                "company_name_cn": "CN Co", "company_name_en": "EN Co", "source_version": "9"})",
            {}, "zh-Hant", { "Nuvalo" }, {}, "https://cn", "CN Co", std::nullopt, "9" },
        { "english device, empty english link",
            R"({"custom_manufactory_intro_link": "https://cn", "custom_manufactory_intro_link_en": "",
                "company_name_cn": "CN Co", "company_name_en": "EN Co"})",
            { { "factory_info_en.html", "<p>en</p>" } }, "en", { "Nuvalo" }, {}, "", "EN Co", std::nullopt, "3.4.5" },
        { "factory page from the bundle", R"({"is_about_menu_private_need": true})",
            { { "factory_info_en.html", "<p>en</p>" }, { "copyRight.html", "<p>c</p>" } }, "en", { "Nuvalo" }, {},
            "@factory_info_en.html", std::nullopt, "@copyRight.html", "3.4.5" },
        { "a mapped page stays without a bundle page", R"({"factoryInfoUrl": "https://mapped", "rightUrl": "https://r"})",
            {}, "en", { "Nuvalo" }, {}, "https://mapped", std::nullopt, "https://r", "3.4.5" },
        { "empty factory page is no page", R"({"is_about_menu_private_need": false})",
            { { "factory_info_cn.html", "" }, { "copyRight.html", "<p>c</p>" } }, "zh-Hans", { "Nuvalo" }, {},
            std::nullopt, std::nullopt, std::nullopt, "3.4.5" },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = m_dir / ("Derive" + std::to_string(++n) + ".app");
        auto env = environmentWith(folder, c.files, c.language);
        auto config = JVCustomConfig::configWithJSONData(bytesFromString(c.json), env);
        ASSERT_TRUE(config);
        auto resolve = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
            if (v && v->starts_with("@"))
                return (folder / v->substr(1)).string();
            return v;
        };
        EXPECT_EQ(config->apSsidPrefixs(), c.prefixes);
        EXPECT_EQ(config->supportMobileRegisterCountryCodes(), c.countryCodes);
        EXPECT_EQ(config->factoryInfoUrl(), resolve(c.factory));
        EXPECT_EQ(config->companyName(), c.company);
        EXPECT_EQ(config->rightUrl(), resolve(c.rightUrl));
        EXPECT_EQ(config->sourceVersion(), c.sourceVersion);
    }
}

TEST_F(JVCustomConfigTest, AppGroupOnlyWithPlugInsAndEnterpriseFromTheRunningBundle)
{
    const char* json = R"({"packageName": "com.kalvor.brand", "appGroupName": "group.mapped"})";
    auto plain = environmentWith(m_dir / "Plain.app", {}, "en");
    auto config = JVCustomConfig::configWithJSONData(bytesFromString(json), plain);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->appGroupName(), "group.mapped");
    EXPECT_TRUE(config->isEnterpriseApp());

    auto withPlugIn = environmentWith(m_dir / "Host.app", { { "PlugIns/alertext.appex/Info.plist", "x" } }, "en");
    EXPECT_EQ(JVCustomConfig::configWithJSONData(bytesFromString(json), withPlugIn)->appGroupName(),
        "group.com.kalvor.brand");
    // The extension finds the app's plug-ins from its own path.
    auto extension = withPlugIn;
    extension.runningBundlePath = (m_dir / "Host.app/PlugIns/alertext.appex").string();
    extension.runningBundleIdentifier = "com.kalvor.brand.alertext";
    auto inExtension = JVCustomConfig::configWithJSONData(bytesFromString(json), extension);
    EXPECT_EQ(inExtension->appGroupName(), "group.com.kalvor.brand");
    EXPECT_FALSE(inExtension->isEnterpriseApp());
}

TEST_F(JVCustomConfigTest, FeatureSwitchesAndKeysReadTheirKeys)
{
    auto config = JVCustomConfig::configWithJSONData(bytesFromString(R"({
        "is_scan_support": true, "is_gesture_support": 1, "is_scene_support": "true", "is_mall_support_self": false,
        "is_need_blemesh_support": true, "ssl_pinning": true, "is_dashboard_enable": 0,
        "appEncryptSecretProd": "s3cret", "wxAppKey": "wx1", "twAppSecret": "tw2", "apple_review_template": 120,
        "sppech_ifly_app_id_ios": "ifly", "google_flip_client_id": "flip"})"));
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->needQRCode());
    EXPECT_TRUE(config->needGesturePassword());
    EXPECT_TRUE(config->needScene());
    EXPECT_FALSE(config->needMall());
    EXPECT_TRUE(config->needBleMesh());
    EXPECT_TRUE(config->sslPinning());
    EXPECT_FALSE(config->isDashboardEnable());
    EXPECT_FALSE(config->needThirdLogin());
    EXPECT_EQ(config->jvAppSecret(), "s3cret");
    EXPECT_EQ(config->wxAppKey(), "wx1");
    EXPECT_EQ(config->twAppSecret(), "tw2");
    EXPECT_EQ(config->reviewTemplate(), "120");
    EXPECT_EQ(config->iflyAppKey(), "ifly");
    EXPECT_EQ(config->ggClinetId(), "flip");
    EXPECT_FALSE(config->isJarvoApp());
    EXPECT_TRUE(JVCustomConfig::configWithJSONData(bytesFromString(R"({"appEncryptKeyProd": "10"})"))->isJarvoApp());
}

TEST_F(JVCustomConfigTest, ReviewModeLastsUntilTheEndOfItsDayInShanghai)
{
    // 2026-03-10T00:00:00+08:00 is 2026-03-09T16:00:00Z.
    const double shanghaiMidnight = 1773072000;
    struct Case {
        const char* name;
        const char* date;
        double now;
        bool review;
    };
    const Case cases[] = {
        { "that day's first second", "20260310", shanghaiMidnight, true },
        { "that day, still the 9th in UTC", "20260310", shanghaiMidnight + 3600, true },
        { "that day's last second", "20260310", shanghaiMidnight + 86399, true },
        { "the next day", "20260310", shanghaiMidnight + 86400, false },
        { "the day before the date", "20260311", shanghaiMidnight + 100, true },
        { "empty", "", shanghaiMidnight, false },
        { "unparsable", "2026-03-10", shanghaiMidnight, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = ManualClock::install(c.now);
        auto config = JVCustomConfig::configWithJSONData(
            bytesFromString(std::string(R"({"apple_review_end_date": ")") + c.date + "\"}"));
        ASSERT_TRUE(config);
        EXPECT_EQ(config->inAppleReviewMode(), c.review);
    }
}

TEST_F(JVCustomConfigTest, DefaultBrandPinsItsCertificatesAndHasItsPages)
{
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    auto config = JVCustomConfig::sharedInstance();
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->sslPinning());
    EXPECT_EQ(config->appScheme(), "kalvorsmart");
    ASSERT_TRUE(config->rightUrl());
    EXPECT_TRUE(std::filesystem::exists(*config->rightUrl()));
    EXPECT_FALSE(config->inAppleReviewMode());
}

TEST_F(JVCustomConfigTest, EntitlementsAreTheBundlesPlistDictionary)
{
    const std::string dict = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>aps-environment</key>"
                             "<string>production</string></dict></plist>";
    const std::string array = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        bool dictionary;
    };
    const Case cases[] = {
        { "a dictionary", { { "entitlements.plist", dict } }, true },
        { "no file", {}, false },
        { "not a dictionary", { { "entitlements.plist", array } }, false },
        { "not a plist", { { "entitlements.plist", "aps-environment=production" } }, false },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto env = environmentWith(m_dir / ("Entitled" + std::to_string(++n) + ".app"), c.files, "en");
        auto config = JVCustomConfig::configWithJSONData(bytesFromString("{}"), env);
        ASSERT_TRUE(config);
        Value entitlements = config->getAppEntitlements();
        EXPECT_EQ(entitlements.isDictionary(), c.dictionary);
        if (c.dictionary)
            EXPECT_EQ(entitlements["aps-environment"].stringValue(), "production");
        else
            EXPECT_TRUE(entitlements.isNilOrNull());
    }
}

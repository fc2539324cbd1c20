#include <gtest/gtest.h>

#include "modulekit/JVCustomConfig.h"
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

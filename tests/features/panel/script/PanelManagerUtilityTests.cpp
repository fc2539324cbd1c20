#include "tests/features/panel/script/PanelModuleFixture.h"

#include <filesystem>

#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/helpers/JVFileUtils.h"

namespace {

class PanelManagerUtilityTest : public PanelModuleFixture {};

TEST_F(PanelManagerUtilityTest, TextEncryptedWithTheDeviceKeyComesBack)
{
    kit->devices["lamp1"]->setLocalKey("a1b2c3d4e5f6a7b8");
    kit->devices["sub1"]->setLocalKey("ffffffffffffffff");
    for (const char* panel : { "lamp1", "sub1" }) {
        SCOPED_TRACE(panel);
        open(panel);
        run("M.aes128EncryptedStringWithPassword('hello lamp', function (hex) {"
            "  log.push(['hex', hex]);"
            "  M.aes128DecryptedStringWithPassword(hex, rec('plain'));"
            "})");
        EXPECT_EQ(probe("log[1]"), *Value::fromJSON(R"(["plain", "hello lamp"])"));
        // A sub-device speaks with its gateway's key.
        EXPECT_EQ(probe("log[0][1]"), Value(*jv_AES128EncryptWithKey("hello lamp", "a1b2c3d4e5f6a7b8")));
        TearDown();
        SetUp();
        kit->devices["lamp1"]->setLocalKey("a1b2c3d4e5f6a7b8");
        kit->devices["sub1"]->setLocalKey("ffffffffffffffff");
    }
}

TEST_F(PanelManagerUtilityTest, GarbledCipherTextAnswersNull)
{
    open("lamp1");
    run("M.aes128DecryptedStringWithPassword('not hex at all', rec('plain'))");
    EXPECT_EQ(probe("log"), *Value::fromJSON(R"([["plain", null]])"));
}

TEST_F(PanelManagerUtilityTest, PanelInfoCarriesTheProductsLanguagePack)
{
    auto lamp = kit->devices["lamp1"];
    Value origin = lamp->originJson();
    origin.set("i18nTime", 1234);
    lamp->setOriginJson(origin);
    std::filesystem::create_directories(JV_DocDirectory() + "/panel");
    std::ofstream(JV_DocDirectory() + "/panel/p-lamp1_1234.json") << R"({"en": {"power": "Power"}})";
    open("lamp1");
    run("M.getPanelInfo(rec('info'))");
    EXPECT_EQ(probe("log[0][2].lang"), *Value::fromJSON(R"({"en": {"power": "Power"}})"));
    std::filesystem::remove(JV_DocDirectory() + "/panel/p-lamp1_1234.json");
}

TEST_F(PanelManagerUtilityTest, WhiteModeColourFollowsBrightnessAndTemperature)
{
    open("lamp1");
    run("M.calculateWhiteModeColor({brightness: 255, temperature: 255}, rec('cold'));"
        "M.calculateWhiteModeColor({brightness: 0, temperature: 0}, rec('dark'))");
    Value cold = probe("log[0][1]");
    EXPECT_EQ(cold["b"], Value(255.0));
    EXPECT_EQ(cold["w"], Value(255));
    EXPECT_EQ(probe("log[1][1]"), *Value::fromJSON(R"({"r": 0, "g": 0, "b": 0, "w": 0})"));
}

} // namespace

/*
 * Covers the panel's helper methods: text encryption with the device key, the language pack, white
 * light colour, Bluetooth state and place lookup. A test changes the kit's records or switches,
 * opens a panel, runs script, and reads the log back through probe. Log entries have the form
 * [tag, arguments...], so log[0][1] is the first argument of the first answer, and the expected
 * positions depend on the order of the calls in the script.
 */
#include "tests/features/panel/script/PanelModuleFixture.h"

#include <filesystem>

#include "foundation/crypto/NSDataJVCrypto.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "platform/foundation/Hex.h"
#include "foundation/helpers/JVFileUtils.h"

namespace {

class PanelManagerUtilityTest : public PanelModuleFixture {};

TEST_F(PanelManagerUtilityTest, TextEncryptedWithTheDeviceKeyComesBack)
{
    kit->devices["lamp1"]->setLocalKey("a1b2c3d4e5f6a7b8");
    kit->devices["sub1"]->setLocalKey("ffffffffffffffff");
    // lamp1 and its sub-device have different keys, so using the sub-device's own key would give
    // another cipher text and fail.
    for (const char* panel : { "lamp1", "sub1" }) {
        SCOPED_TRACE(panel);
        open(panel);
        // The decryption runs inside the encryption's callback because the hex text exists only
        // there. That also fixes the log order: the cipher text first, the plain text second.
        run("M.aes128EncryptedStringWithPassword('hello lamp', function (hex) {"
            "  log.push(['hex', hex]);"
            "  M.aes128DecryptedStringWithPassword(hex, rec('plain'));"
            "})");
        EXPECT_EQ(probe("log[1]"), *Value::fromJSON(R"(["plain", "hello lamp"])"));
        // A sub-device speaks with its gateway's key.
        EXPECT_EQ(probe("log[0][1]"), Value(*jv_AES128EncryptWithKey("hello lamp", "a1b2c3d4e5f6a7b8")));
        TearDown();
        SetUp();
        // The new set-up brings new device records, so the keys must be set again before the next
        // panel opens.
        kit->devices["lamp1"]->setLocalKey("a1b2c3d4e5f6a7b8");
        kit->devices["sub1"]->setLocalKey("ffffffffffffffff");
    }
}

// Input that cannot be decrypted still gets an answer. The callback receives null, so a panel
// waiting on it is not left hanging.
TEST_F(PanelManagerUtilityTest, GarbledCipherTextAnswersNull)
{
    open("lamp1");
    run("M.aes128DecryptedStringWithPassword('not hex at all', rec('plain'))");
    EXPECT_EQ(probe("log"), *Value::fromJSON(R"([["plain", null]])"));
}

// The argument is pasted into the script as it stands, so text must bring its own quotes, while
// 1234 or {a: 1} arrives as a number or an object.
struct CipherLimitCase {
    const char* name;
    std::string argument; // a script expression
    bool encrypt;
    bool answersText; // else null
};

// The helpers take and give back short printable text only, so a panel
// cannot make them seal or open the random bytes of the LAN key exchange,
// which uses the same key and cipher.
TEST_F(PanelManagerUtilityTest, TheLocalKeyHelpersTakeAndGiveOnlyShortPrintableText)
{
    const std::string key = "a1b2c3d4e5f6a7b8";
    // The byte overload returns raw bytes that need hex encoding; the text overload below already
    // returns hex.
    auto sealedHex = [&](const Bytes& plain) { return "'" + hexEncode(*jv_AES128EncryptWithKey(plain, key)) + "'"; };
    auto sealedText = [&](const std::string& text) { return "'" + *jv_AES128EncryptWithKey(text, key) + "'"; };
    Bytes random16 = { 0x8f, 0x01, 0xd3, 0x77, 0x00, 0xe1, 0x5a, 0x9c, 0x31, 0xfe, 0x02, 0x6b, 0xc4, 0x10, 0x88, 0x4d };
    // The limit is 256 characters and holds in both directions: 257 are refused when encrypting,
    // and also when they come out of a decryption.
    const std::string longest(256, 'x');
    // A doubled backslash leaves the escape for the script engine to read, whereas a single one is
    // resolved by the compiler. The refused control characters rely on the first form.
    const CipherLimitCase cases[] = {
        { "a lock code", "'1234'", true, true },
        { "text with tabs and line breaks", "'a\\tb\\r\\nc'", true, true },
        { "non-Latin text", "'\u6e29\u5ea6 \u00e9t\u00e9'", true, true },
        { "the longest text", "'" + longest + "'", true, true },
        { "one byte past the longest", "'" + longest + "y'", true, false },
        { "a control character", "'ab\\u0001'", true, false },
        { "a second-block control character", "'ab\\u0085'", true, false },
        { "a number, not text", "1234", true, false },
        { "an object, not text", "{a: 1}", true, false },
        { "sealed text", sealedText("open sesame"), false, true },
        { "sealed longest text", sealedText(longest), false, true },
        { "sealed random bytes, as the key exchange sends", sealedHex(random16), false, false },
        { "sealed text with a control character", sealedText("ab\x02"), false, false },
        { "sealed text past the longest", sealedText(longest + "y"), false, false },
    };
    kit->devices["lamp1"]->setLocalKey(key);
    open("lamp1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One panel serves all cases, so the log is emptied first and entry 0 belongs to the
        // current case.
        run("log = []; M." + std::string(c.encrypt ? "aes128EncryptedStringWithPassword" : "aes128DecryptedStringWithPassword")
            + "(" + c.argument + ", rec('out'))");
        Value log = probe("log");
        ASSERT_EQ(log.count(), 1u) << log.toJSON();
        EXPECT_EQ(log[0][1].isString(), c.answersText) << log.toJSON();
    }
    EXPECT_TRUE(fatals.empty());
}

TEST_F(PanelManagerUtilityTest, PanelInfoCarriesTheProductsLanguagePack)
{
    auto lamp = kit->devices["lamp1"];
    Value origin = lamp->originJson();
    // The record is copied, extended and stored back, which keeps its other fields. This number
    // and the product id make up the pack's file name, p-lamp1_1234.json.
    origin.set("i18nTime", 1234);
    lamp->setOriginJson(origin);
    std::filesystem::create_directories(JV_DocDirectory() + "/panel");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the panel looks for it.
    std::ofstream(JV_DocDirectory() + "/panel/p-lamp1_1234.json") << R"({"en": {"power": "Power"}})";
    open("lamp1");
    run("M.getPanelInfo(rec('info'))");
    EXPECT_EQ(probe("log[0][2].lang"), *Value::fromJSON(R"({"en": {"power": "Power"}})"));
    // The file lies on disk and not in the fixture's objects, so the test removes it itself.
    std::filesystem::remove(JV_DocDirectory() + "/panel/p-lamp1_1234.json");
}

TEST_F(PanelManagerUtilityTest, WhiteModeColourFollowsBrightnessAndTemperature)
{
    open("lamp1");
    // Tries both ends of the range: full brightness and temperature give full blue and white, and
    // zero for both gives black.
    run("M.calculateWhiteModeColor({brightness: 255, temperature: 255}, rec('cold'));"
        "M.calculateWhiteModeColor({brightness: 0, temperature: 0}, rec('dark'))");
    Value cold = probe("log[0][1]");
    EXPECT_EQ(cold["b"], Value(255.0));
    EXPECT_EQ(cold["w"], Value(255));
    EXPECT_EQ(probe("log[1][1]"), *Value::fromJSON(R"({"r": 0, "g": 0, "b": 0, "w": 0})"));
}

TEST_F(PanelManagerUtilityTest, TheBluetoothStateIsTheRadiosPower)
{
    for (bool on : { false, true }) {
        SCOPED_TRACE(on);
        kit->poweredOn = on;
        open("lamp1");
        // The second call passes no callback. It must neither fail nor add to the log, so the log
        // holds exactly one entry.
        run("M.getBleManagerState(rec('state')); M.getBleManagerState();");
        EXPECT_EQ(probe("log"), Value::array({ Value::array({ "state", Value::dict({ { "state", on } }) }) }))
            << "one answer, none for a call without a callback";
        TearDown();
        SetUp();
    }
}

// The cloud's answer becomes the panel's place: GCJ-02 inside mainland
// China, the name and address as lines, the street as the sub-address.
TEST_F(PanelManagerUtilityTest, APlaceTheCloudNamesBecomesThePanelsPlace)
{
    // The kit gives this same answer to both lookups. The second place still has to come out at
    // 52.52, so coordinates are taken from the point asked about and not from the answer.
    kit->requestResult = Value::dict({ { "name", "The Bund" }, { "address", "Zhongshan East 1st Road, Shanghai, China" },
        { "locality", "Shanghai" }, { "lat", 31.24 }, { "lon", 121.49 } });
    open("lamp1");
    run("M.evilTransform([{latitude: 31.24, longitude: 121.49}, {latitude: 52.52, longitude: 13.41}], rec('places'))");
    Value places = probe("log[0][1]");
    ASSERT_EQ(places.arrayValue().size(), 2u) << places.toJSON();
    const Value& bund = places.arrayValue()[0];
    EXPECT_EQ(bund["address"], *Value::fromJSON(R"(["The Bund", "Zhongshan East 1st Road, Shanghai, China"])"));
    // The sub-address is the part of the address before the first comma.
    EXPECT_EQ(bund["subAddress"], Value("Zhongshan East 1st Road"));
    EXPECT_NE(bund["latitude"].doubleValue(), 31.24) << "inside China the place carries the map's offset";
    EXPECT_NEAR(bund["latitude"].doubleValue(), 31.24, 0.01);
    const Value& berlin = places.arrayValue()[1];
    EXPECT_EQ(berlin["latitude"], Value(52.52)) << "outside China unchanged";
    EXPECT_EQ(berlin["longitude"], Value(13.41));

    // One request per point, in the order given. The first carries the unshifted 31.24, so the
    // offset is applied only to what the panel receives.
    auto asked = kit->callsOf("request");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0]["api"], Value("jarvo.m.place.reverse"));
    EXPECT_EQ(asked[0]["postData"], *Value::fromJSON(R"({"lat": 31.24, "lon": 121.49})")) << "the cloud is asked in WGS-84";
    EXPECT_EQ(asked[1]["postData"]["lat"], Value(52.52));
}

} // namespace

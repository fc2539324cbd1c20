// The test vectors printed at the end of docs/protocols.md. A second
// implementation of the formats checks itself against the same numbers;
// JVCoreHttpsSignTest recomputes the derivations independently.
#include <gtest/gtest.h>

#include "platform/foundation/Hex.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/core/JVCoreHttpsSign.h"
#include "sdk/base/core/JVCoreLanModel.h"
#include "sdk/base/core/JVCoreSecurityImage.h"
#include "sdk/base/core/JarvoSmartCore.h"

namespace {

// All the derived vectors depend on the bundle id, app key, app secret and image secret set here.
// Changing one of them changes the numbers below, which are also printed in the document.
class CoreVectors : public ::testing::Test {
protected:
    void SetUp() override
    {
        JarvoSmartCore::reset();
        JarvoSmartCore::setBundleId("com.kalvor.smart");
        JarvoSmartCore::setAppKey_imageData("demoappkey", "demosecret",
            JVCoreSecurityImage::makeImage("demoappkey",
                hexDecode("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f").value()));
    }
    void TearDown() override { JarvoSmartCore::reset(); }

    // The time is text here and not a number. It signs the same either way, since a whole number
    // is turned into its plain digits.
    Value common = Value::dict({ { "a", "jarvo.p.time.get" }, { "v", "1.0" }, { "et", "0.0.2" }, { "time", "1700000000" },
        { "requestId", "REQ-1" }, { "clientId", "demoappkey" } });
};

TEST_F(CoreVectors, AppMaterialSignAndDataKey)
{
    // Stands first because the signing, data and MQTT keys are derived from it. If this one fails,
    // the others will fail with it and say nothing new.
    EXPECT_EQ(hexEncode(JarvoSmartCore::appKeyMaterial()), "99c3a10ac4f76d503bab58465dce52c4b66a95583ddc223c001039721a057698");
    EXPECT_EQ(JVCoreHttpsSign::sign("demoappkey", "demosecret", "ecode-1", common, Value("cGF5bG9hZA==")),
        "856ef8b9b7c1c4f7db8162c637a6b3b5251b57d133173ec0d562f903a2db23dc");
    // An empty ecode and a nil payload are valid input, as before a login, and have vectors of
    // their own.
    EXPECT_EQ(JVCoreHttpsSign::sign("demoappkey", "demosecret", "", common, Value()),
        "bbde61a81da8fce2c9df19e567b76677c8e77f6c0589845115ec50ddce12410a");
    EXPECT_EQ(JVCoreHttpsSign::dataKey("ecode-1", "REQ-1"), "2DQBvdbvv6wn8YUs");
    EXPECT_EQ(JVCoreHttpsSign::dataKey("", "REQ-1"), "7X5YNWPhpETI1TR8");
}

TEST_F(CoreVectors, MqttCredentials)
{
    EXPECT_EQ(JarvoSmartCore::mqttUserName("demoappkey", "demosecret", "ecode-1", "smart", "sid-1"),
        "jv1_demoappkey_500350f230ef17d0de44182d1a0889f5");
    EXPECT_EQ(JarvoSmartCore::mqttPassword("demoappkey", "demosecret", "ecode-1", "smart", "sid-1"),
        "8f1ae8edcf7fbf5b8f28cbab35ba1f83549ce78333b56f749cb6c420eb9a5be1");
}

TEST_F(CoreVectors, SealWithAFixedIVAndAPlainFrame)
{
    // The last argument fixes the IV, which makes the output repeatable. It also forms the first
    // 16 of the 64 bytes, the run of a5 at the front.
    EXPECT_EQ(hexEncode(JVCoreCrypto::seal(bytesFromString("localkey"), bytesFromString("jv/mq/v1"), "jv/mq/env/v1",
                  bytesFromString("aad"), bytesFromString("{\"a\":1}"), Bytes(16, 0xA5))),
        "a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a59bc09acdc474f2f4d7f21a590d8615eba4f36054ce01707ea1ad7ca3619001afb024ef57963255c351feae25b5e38dc1");
    // Reads as marker, index 1, type 9, four zero bytes, version 21 hex for 33, flags and padding,
    // length 7, the JSON text, checksum and tail.
    EXPECT_EQ(hexEncode(JVCoreLanModel::buildFrame("gw1", 9, 1, Value::dict({ { "t", 1 } }), "", "3.3", false)),
        "000055aa00000001000000090000000021000000000000077b2274223a317d6e8994fa0000aa55");
}

// Firmware below 3.4 ignores a frame without payload, so an empty body
// travels as "{}" there; from 3.4 on it travels as no payload at all.
TEST_F(CoreVectors, EmptyBodiesByVersion)
{
    EXPECT_EQ(hexEncode(JVCoreLanModel::buildFrame("gw1", 9, 1, Value::dict(), "", "3.3", false)),
        "000055aa00000001000000090000000021000000000000027b7d1ad2e8fe0000aa55");
    // A nil body is the empty object too.
    Bytes older = JVCoreLanModel::buildFrame("gw1", 9, 1, Value(), "", "3.1", false);
    // Ten bytes from offset 16: 1f is 31 for "3.1", then flags and padding, the length 2 and the
    // two characters "{}".
    EXPECT_EQ(hexEncode(Bytes(older.begin() + 16, older.begin() + 26)), "1f000000000000027b7d");
    // This overload takes ready payload bytes and a frame key. The header shows 22 hex for version
    // 34, flag 2 and a length of 0.
    Bytes keyed = JVCoreLanModel::buildFrame(9, 1, Bytes {}, bytesFromString("0123456789abcdef"));
    EXPECT_EQ(hexEncode(Bytes(keyed.begin(), keyed.begin() + 24)), "000055aa0000000100000009000000002202000000000000");
    // 32 bytes follow the header even with no payload, where a legacy frame has its 4-byte
    // checksum. The length field does not count them.
    EXPECT_EQ(keyed.size(), 24u + 32u + 4u);
}

} // namespace

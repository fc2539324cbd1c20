/*
 * Seals MQTT messages as a device or the app would and checks which of them decode, with no broker
 * involved. A message is tied to a channel, a key, a direction and a kind, and decode takes the
 * channel from the last part of the topic. An empty key stands for the app's own key material,
 * which comes from the settings the fixture installs in JarvoSmartCore and clears again after each
 * test. Refusal shows as an empty result throughout.
 */
#include <gtest/gtest.h>

#include "sdk/base/core/JVCoreMQModel.h"
#include "sdk/base/core/JVCoreSecurityImage.h"
#include "sdk/base/core/JarvoSmartCore.h"

namespace {

class MQModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        JarvoSmartCore::reset();
        JarvoSmartCore::setAppKey_imageData("demoappkey", "demosecret",
            JVCoreSecurityImage::makeImage("demoappkey", Bytes(32, 7)));
    }
    void TearDown() override { JarvoSmartCore::reset(); }

    // What a device sends on its report topic.
    static Bytes report(const std::string& devId, const Value& body, const std::string& key, Value meta = Value())
    {
        // Filled in by hand and sealed directly, because encode produces messages in the other
        // direction, from app to device.
        JVCoreMQModel::Envelope e;
        e.direction = JVCoreMQModel::Direction::ToApp;
        e.meta = meta.isNil() ? Value::dict({ { "devId", devId }, { "protocol", 4 }, { "pv", "2.2" }, { "t", 1700000000 },
                                              { "s", 12 }, { "r", 3456 }, { "type", "update" } })
                              : meta;
        e.body = body;
        // devId doubles as the channel the message is sealed for. It opens only under a topic that
        // ends in the same id.
        return JVCoreMQModel::seal(e, devId, key).value();
    }
};

TEST_F(MQModelTest, DeviceReportDecodesWithItsKey)
{
    Value dps = Value::dict({ { "dps", Value::dict({ { "1", true } }) } });
    // "smart/mb/in/dev1" ends in dev1, which matches the channel used for sealing. The protocol,
    // s, r and type checked below come from the meta dictionary and not from the body.
    auto message = JVCoreMQModel::decode(report("dev1", dps, "localkey16bytes!"), "smart/mb/in/dev1", "localkey16bytes!", 2.2);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->gwId, "dev1");
    EXPECT_EQ(message->data, dps);
    EXPECT_EQ(message->protocol, 4);
    EXPECT_EQ(message->s, 12);
    EXPECT_EQ(message->r, 3456);
    EXPECT_EQ(message->type, "update");
}

TEST_F(MQModelTest, WhatTheAppPublishesTheDeviceOpens)
{
    Value body = Value::dict({ { "devId", "dev1" }, { "dps", Value::dict({ { "2", 30 } }) } });
    // The time is cut and not rounded: 1700000123.9 is sent as 1700000123. The version 2.2 travels
    // as the text "2.2".
    auto bytes = JVCoreMQModel::encode("dev1", body, "lk", 5, 8, 99, 2.2, 1700000123.9);
    ASSERT_TRUE(bytes);
    auto opened = JVCoreMQModel::open(*bytes, "dev1", "lk");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->direction, JVCoreMQModel::Direction::ToDevice);
    EXPECT_EQ(opened->body, body);
    EXPECT_EQ(opened->meta, Value::dict({ { "devId", "dev1" }, { "protocol", 5 }, { "pv", "2.2" }, { "t", 1700000123 },
                                { "s", 8 }, { "r", 99 } }));
    // The app's own command echoed back on a report topic is not a report.
    EXPECT_FALSE(JVCoreMQModel::decode(*bytes, "smart/mb/in/dev1", "lk", 2.2));
}

TEST_F(MQModelTest, EncoderNeedsAKeyAndADictionary)
{
    // An empty key is an error here, although seal itself takes one and then uses the app key
    // material. A device command must not end up under that material just because the local key is
    // missing.
    EXPECT_FALSE(JVCoreMQModel::encode("dev1", Value::dict({ { "a", 1 } }), "", 5, 0, 0, 2.0, 0));
    EXPECT_FALSE(JVCoreMQModel::encode("dev1", Value::array({ 1 }), "lk", 5, 0, 0, 2.0, 0));
    EXPECT_FALSE(JVCoreMQModel::encode("dev1", Value(), "lk", 5, 0, 0, 2.0, 0));
}

TEST_F(MQModelTest, DecodeRefusesWhatDoesNotBelong)
{
    Value body = Value::dict({ { "online", true } });
    Bytes good = report("dev1", body, "lk");
    struct Case {
        const char* what;
        Bytes payload;
        const char* topic;
        const char* key;
    };
    Bytes damaged = good;
    damaged[damaged.size() / 2] ^= 1;
    Bytes badMagic = good;
    badMagic[0] = 'X';
    // All rows start from the same good message. The empty-key row uses a topic that still ends in
    // dev1, so the key is the only thing wrong there. The truncated row keeps 20 bytes and the
    // last row none, and both must be refused without reading past the end.
    std::vector<Case> cases = {
        { "another device's topic", good, "smart/mb/in/dev2", "lk" },
        { "wrong key", good, "smart/mb/in/dev1", "other" },
        { "empty key for a keyed message", good, "m/ug/dev1", "" },
        { "damaged", damaged, "smart/mb/in/dev1", "lk" },
        { "bad magic", badMagic, "smart/mb/in/dev1", "lk" },
        { "truncated", Bytes(good.begin(), good.begin() + 20), "smart/mb/in/dev1", "lk" },
        { "empty", Bytes {}, "smart/mb/in/dev1", "lk" },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(JVCoreMQModel::decode(c.payload, c.topic, c.key, 2.2)) << c.what;
    // A message without devId or protocol is refused too.
    Bytes noProtocol = report("dev1", body, "lk", Value::dict({ { "devId", "dev1" } }));
    // Sealing, key and topic are all in order here. The refusal comes from the meta alone, which
    // has a devId but no protocol.
    EXPECT_FALSE(JVCoreMQModel::decode(noProtocol, "smart/mb/in/dev1", "lk", 2.2));
}

TEST_F(MQModelTest, HomeAndUserTopicsUseTheAppKeyMaterial)
{
    Value body = Value::dict({ { "id", 42 }, { "name", "Home" } });
    // Sealed with an empty key, so the app key material is used, and the home id 42 serves as the
    // channel.
    Bytes home = report("42", body, "", Value::dict({ { "devId", "42" }, { "protocol", 40 }, { "type", "update" } }));
    auto message = JVCoreMQModel::decode(home, "m/ug/42", "", 0);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->protocol, 40);
    // Neither counter was in the meta. A missing s reads as -1 but a missing r as 0, so the two
    // defaults must not be mixed up.
    EXPECT_EQ(message->s, -1);
    EXPECT_EQ(message->r, 0);
    EXPECT_EQ(message->data, body);
    // Another app's material does not open it.
    JarvoSmartCore::setAppKey_imageData("demoappkey", "othersecret", JVCoreSecurityImage::makeImage("demoappkey", Bytes(32, 7)));
    // Only the app secret differs; the image secret, topic and message are the same as before. The
    // material is worked out from the current settings, so the old message no longer opens.
    EXPECT_FALSE(JVCoreMQModel::decode(home, "m/ug/42", "", 0));
}

TEST_F(MQModelTest, DataChannelCarriesRawBytesAndIsItsOwnKind)
{
    JVCoreMQModel::Envelope e;
    e.kind = JVCoreMQModel::Kind::DataChannel;
    e.direction = JVCoreMQModel::Direction::ToApp;
    e.meta = Value::dict({ { "devId", "dev9" }, { "protocol", 300 } });
    // Raw bytes instead of a dictionary, with 0 and 250 among them so that any detour through text
    // would show.
    e.body = Value(Bytes { 0, 1, 2, 250 });
    Bytes payload = JVCoreMQModel::seal(e, "dev9", "lk").value();
    auto message = JVCoreMQModel::decodeDataChannel(payload, "m/m/i/dev9", "lk");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->data, Value(Bytes { 0, 1, 2, 250 }));
    // The kinds do not stand in for each other in either direction, even when key, channel and
    // direction all fit.
    EXPECT_FALSE(JVCoreMQModel::decode(payload, "m/m/i/dev9", "lk", 2.2));
    EXPECT_FALSE(JVCoreMQModel::decodeDataChannel(report("dev9", Value::dict({}), "lk"), "m/m/i/dev9", "lk"));
}

TEST_F(MQModelTest, ChannelIsTheTopicsLastPart)
{
    // Only what follows the last slash counts. A topic without a slash is its own channel, and one
    // that ends in a slash has an empty channel.
    EXPECT_EQ(JVCoreMQModel::channelOfTopic("smart/mb/in/abc"), "abc");
    EXPECT_EQ(JVCoreMQModel::channelOfTopic("smart/mb/uid7"), "uid7");
    EXPECT_EQ(JVCoreMQModel::channelOfTopic("plain"), "plain");
    EXPECT_EQ(JVCoreMQModel::channelOfTopic("ends/"), "");
}

} // namespace

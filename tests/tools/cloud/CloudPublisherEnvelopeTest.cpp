// The cloud's envelope codec against the app's (docs/protocols.md, 8): the
// app opens what the cloud seals for it, the cloud opens what the app and
// devices seal, and a message for another channel, key or key mode opens
// for no one.

#include <gtest/gtest.h>

#include "sdk/base/core/JVCoreMQModel.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudPublisherEnvelope.h"

namespace {

// Checks the cloud's envelope codec and the app's against each other by sealing with one and
// opening with the other, so a mistake made alike in one codec's seal and open cannot hide. The
// fixture loads the app's core with the key, secret and image the cloud holds for the app, and
// derives the cloud's key material from the same values. Messages to and from devices use a local
// key that is handed to both sides explicitly.
constexpr const char* kEnvelopeLocalKey = "0123456789abcdef";

class CloudPublisherEnvelopeTest : public CloudTestFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first: the app and the cloud read in the next lines are its
        // members.
        CloudTestFixture::SetUp();
        JarvoSmartCore::setBundleId(app.bundleId);
        JarvoSmartCore::setAppKey_imageData(app.appKey, app.appSecret, *cloud.securityImage(app.appKey));
        // Derived from the same secret, key and bundle id that the core was just given. If one of
        // them differed, the app could not open what is sealed with kApp.
        kApp = CloudCrypto::appKeyMaterial(app.appSecret, app.imageSecret, app.appKey, app.bundleId);
    }

    // The core is set through static calls, so its state would otherwise carry over into the next
    // test of the process.
    void TearDown() override { JarvoSmartCore::reset(); }

    static CloudPublisherEnvelope::Message homeRename()
    {
        CloudPublisherEnvelope::Message message;
        message.meta = Value::dict({ { "devId", "" }, { "protocol", 40 }, { "pv", "2.2" }, { "t", 1700000000 },
            { "type", "update" } });
        message.body = Value::dict({ { "id", 42 }, { "name", "Flat" } });
        return message;
    }

    Bytes kApp;
};

} // namespace

TEST_F(CloudPublisherEnvelopeTest, TheAppOpensWhatTheCloudSealsForIt)
{
    auto forApps = CloudPublisherEnvelope::seal(homeRename(), "42", CloudPublisherEnvelope::Key::appMaterial(kApp));
    ASSERT_TRUE(forApps);
    EXPECT_EQ((*forApps)[4], 0) << "key mode 0";
    EXPECT_EQ((*forApps)[5], 2) << "to the app";
    // The channel a message is sealed for is the last part of its topic: sealed for "42", it opens
    // on "m/ug/42".
    auto home = JVCoreMQModel::decode(*forApps, "m/ug/42", "", 2.2);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->protocol, 40);
    EXPECT_EQ(home->type, "update");
    EXPECT_EQ(home->data, Value::dict({ { "id", 42 }, { "name", "Flat" } }));

    CloudPublisherEnvelope::Message command;
    // Set explicitly, as homeRename() leaves the direction at its default, which byte 5 above
    // shows to be the one towards the app.
    command.direction = CloudPublisherEnvelope::Direction::ToDevice;
    command.meta = Value::dict({ { "devId", "lamp-1" }, { "protocol", 5 }, { "pv", "2.2" }, { "t", 1 }, { "s", 1 }, { "r", 4711 } });
    command.body = Value::dict({ { "dps", Value::dict({ { "1", false } }) } });
    auto toDevice = CloudPublisherEnvelope::seal(command, "lamp-1", CloudPublisherEnvelope::Key::localKey(kEnvelopeLocalKey));
    ASSERT_TRUE(toDevice);
    auto opened = JVCoreMQModel::open(*toDevice, "lamp-1", kEnvelopeLocalKey);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->direction, JVCoreMQModel::Direction::ToDevice);
    EXPECT_EQ(opened->meta, command.meta);
    EXPECT_EQ(opened->body, command.body);
}

TEST_F(CloudPublisherEnvelopeTest, TheCloudOpensOnlyWhatWasSealedForThatChannelAndKey)
{
    JVCoreMQModel::Envelope report;
    report.direction = JVCoreMQModel::Direction::ToApp;
    report.meta = Value::dict({ { "devId", "lamp-1" }, { "protocol", 4 }, { "pv", "2.2" }, { "t", 1 }, { "s", 3 } });
    report.body = Value::dict({ { "devId", "lamp-1" }, { "dps", Value::dict({ { "1", true } }) } });
    Bytes sealed = *JVCoreMQModel::seal(report, "lamp-1", kEnvelopeLocalKey);
    Bytes tampered = sealed;
    // Exclusive or with 1 flips the lowest bit whatever the byte holds, so this copy is sure to
    // differ from the original in that one bit.
    tampered[tampered.size() / 2] ^= 1;
    Bytes rawContent = sealed;
    rawContent[6] = 1;
    const auto local = CloudPublisherEnvelope::Key::localKey(kEnvelopeLocalKey);

    struct Case {
        const char* name;
        Bytes payload;
        std::string channel;
        CloudPublisherEnvelope::Key key;
        bool opens;
    };
    // Apart from the first, each case changes a single thing: channel, key, key mode or payload.
    // The shortened one takes 40 bytes, so the sealed report must be at least that long.
    const Case cases[] = {
        { "the device's own report", sealed, "lamp-1", local, true },
        { "heard on another device's topic", sealed, "lamp-2", local, false },
        { "under another key", sealed, "lamp-1", CloudPublisherEnvelope::Key::localKey("fedcba9876543210"), false },
        { "read as key mode 0", sealed, "lamp-1", CloudPublisherEnvelope::Key::appMaterial(kApp), false },
        { "one bit changed", tampered, "lamp-1", local, false },
        { "content byte changed", rawContent, "lamp-1", local, false },
        { "cut short", Bytes(sealed.begin(), sealed.begin() + 40), "lamp-1", local, false },
        { "empty", Bytes(), "lamp-1", local, false },
    };
    for (const auto& c : cases) {
        auto opened = CloudPublisherEnvelope::open(c.payload, c.channel, c.key);
        EXPECT_EQ(opened.has_value(), c.opens) << c.name;
        // The contents are compared when the envelope did open and was meant to. An unexpected
        // opening is already reported by the line above.
        if (opened && c.opens) {
            EXPECT_EQ(opened->direction, CloudPublisherEnvelope::Direction::ToApp);
            EXPECT_EQ(opened->meta, report.meta);
            EXPECT_EQ(opened->body, report.body);
        }
    }
}

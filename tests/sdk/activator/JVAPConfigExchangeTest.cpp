// The app's half of the AP exchange against the simulated device's half,
// which was written from the protocol notes alone.

#include <gtest/gtest.h>

#include "sdk/activator/JVAPConfigExchange.h"
#include "tools/devicesim/DeviceSimAPSession.h"

namespace {

// Feeds the whole stream to a fresh reader and takes frames until it has no more. Bytes that do
// not make up a whole frame add nothing to the list, so the number of frames shows whether an
// answer was complete.
std::vector<JVAPFrame> apFramesOf(const Bytes& stream)
{
    JVAPFrameReader reader;
    reader.append(stream);
    std::vector<JVAPFrame> frames;
    while (auto frame = reader.next())
        frames.push_back(*frame);
    return frames;
}

} // namespace

TEST(JVAPConfigExchange, TheDeviceOpensWhatTheAppSealedAndAnswersBack)
{
    // Each round uses a new pair and goes through the full order: hello, device key, sealed
    // configuration, result. The second round has the device report a failure.
    for (bool ok : { true, false }) {
        JVAPConfigExchange app;
        DeviceSimAPSession device;
        auto keyFrames = apFramesOf(device.receive(app.hello()));
        ASSERT_EQ(keyFrames.size(), 1u);
        auto config = app.configFrame(keyFrames[0], "Home", "pa55word", "AYabcd1234wxyz");
        ASSERT_TRUE(config);
        // Nothing of the secrets shows on the open hotspot.
        std::string wire(config->begin(), config->end());
        EXPECT_EQ(wire.find("pa55word"), std::string::npos);
        // Looking for the inner part of the register string also catches one sent without its
        // first or last letters.
        EXPECT_EQ(wire.find("abcd1234"), std::string::npos);
        // The device takes the configuration without a reply; its result comes only from answer()
        // below.
        EXPECT_TRUE(device.receive(*config).empty());
        ASSERT_TRUE(device.config());
        EXPECT_EQ(device.config()->ssid, "Home");
        EXPECT_EQ(device.config()->password, "pa55word");
        EXPECT_EQ(device.config()->registerString, "AYabcd1234wxyz");
        auto resultFrames = apFramesOf(device.answer(ok, ok ? "" : "wrong password"));
        ASSERT_EQ(resultFrames.size(), 1u);
        auto result = app.readResult(resultFrames[0]);
        ASSERT_TRUE(result);
        EXPECT_EQ((*result)["ok"].boolValue(), ok);
        if (!ok) {
            EXPECT_EQ((*result)["reason"].stringValue(), "wrong password");
        }
    }
}

TEST(JVAPConfigExchange, TamperedOrForeignFramesAreRefused)
{
    struct Case {
        const char* name;
        // Changes the encoded frame in place, after the app has sealed it, as if the bytes had
        // been altered on the way.
        std::function<void(Bytes&)> tamperConfig;
    } cases[] = {
        { "a flipped cipher byte", [](Bytes& b) { b[8] ^= 1; } },
        { "a flipped tag byte", [](Bytes& b) { b.back() ^= 0x80; } },
        { "another frame type in the header", [](Bytes& b) { b[2] = 4; } },
    };
    // Byte 2 is the frame type and byte 8 lies past the five-byte header, inside the payload. The
    // type case leaves the payload untouched, yet the device must still fail. Every case gets a
    // new pair, so no failure carries over to the next.
    for (const auto& c : cases) {
        JVAPConfigExchange app;
        DeviceSimAPSession device;
        auto keyFrames = apFramesOf(device.receive(app.hello()));
        ASSERT_EQ(keyFrames.size(), 1u);
        auto config = app.configFrame(keyFrames[0], "Home", "pw", "AYabcd1234wxyz");
        ASSERT_TRUE(config);
        c.tamperConfig(*config);
        device.receive(*config);
        EXPECT_FALSE(device.config()) << c.name;
        EXPECT_TRUE(device.failed()) << c.name;
    }

    // A result sealed for another exchange does not open.
    JVAPConfigExchange app;
    DeviceSimAPSession device;
    auto keyFrames = apFramesOf(device.receive(app.hello()));
    // The app finishes its own configuration step first, so that the refusal at the end is due to
    // the foreign result and not to an exchange left halfway.
    ASSERT_TRUE(app.configFrame(keyFrames[0], "Home", "pw", "AYabcd1234wxyz"));
    // The second pair gets the same network, password and register string; only the exchange
    // differs.
    JVAPConfigExchange other;
    DeviceSimAPSession otherDevice;
    auto otherKey = apFramesOf(otherDevice.receive(other.hello()));
    auto otherConfig = other.configFrame(otherKey[0], "Home", "pw", "AYabcd1234wxyz");
    otherDevice.receive(*otherConfig);
    auto foreign = apFramesOf(otherDevice.answer(true, ""));
    ASSERT_EQ(foreign.size(), 1u);
    EXPECT_FALSE(app.readResult(foreign[0]));
}

TEST(JVAPConfigExchange, UnusableDeviceKeysEndTheExchange)
{
    struct Case {
        const char* name;
        JVAPFrame frame;
    } cases[] = {
        { "all zeros (low order)", { JVAPFrame::DeviceKey, Bytes(32, 0) } },
        { "too short", { JVAPFrame::DeviceKey, Bytes(31, 9) } },
        { "wrong type", { JVAPFrame::Result, Bytes(32, 9) } },
    };
    // A low-order key would give a shared secret that does not depend on the app's private key.
    // The second key is one byte short of 32, and the third has the right length but the wrong
    // frame type, so length and type are both checked.
    for (const auto& c : cases) {
        JVAPConfigExchange app;
        auto config = app.configFrame(c.frame, "Home", "pw", "AYabcd1234wxyz");
        ASSERT_FALSE(config) << c.name;
        // All three cases end with the same error code, whatever made the key unusable.
        EXPECT_EQ(config.error().code(), 1532) << c.name;
    }
    // The device side refuses an all-zero app key too.
    DeviceSimAPSession device;
    device.receive(JVAPFrame { JVAPFrame::Hello, Bytes(32, 0) }.encode());
    EXPECT_TRUE(device.failed());
}

TEST(JVAPFrameReader, CutsFramesOutOfAnyStreamAndStopsAtGarbage)
{
    // The payloads differ in length, 32 and 3 bytes, so the reader must use each frame's own
    // length to find where the next one starts.
    Bytes a = JVAPFrame { 2, Bytes(32, 7) }.encode();
    Bytes b = JVAPFrame { 4, Bytes(3, 1) }.encode();
    Bytes stream = a;
    stream.insert(stream.end(), b.begin(), b.end());
    // Byte by byte, as TCP may hand it over.
    JVAPFrameReader reader;
    std::vector<JVAPFrame> frames;
    for (auto byte : stream) {
        reader.append(Bytes { byte });
        // Most bytes complete nothing and next() returns no frame; the first one comes out only
        // with its last payload byte.
        while (auto frame = reader.next())
            frames.push_back(*frame);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].payload, Bytes(32, 7));
    EXPECT_EQ(frames[1].type, 4);

    // Both inputs are a bare five-byte header, so the reader must refuse them on the header alone
    // and not wait for a payload.
    struct Case {
        const char* name;
        Bytes bytes;
    } bad[] = {
        { "bad magic", Bytes { 'K', 'X', 1, 0, 0 } },
        { "payload past the limit", Bytes { 'K', 'V', 3, 0x04, 0x01 } },
    };
    for (const auto& c : bad) {
        JVAPFrameReader broken;
        broken.append(c.bytes);
        EXPECT_FALSE(broken.next()) << c.name;
        EXPECT_TRUE(broken.broken()) << c.name;
        // A broken reader stays broken: even a whole, valid frame appended afterwards yields
        // nothing, since the place where frames start is no longer known.
        broken.append(a);
        EXPECT_FALSE(broken.next()) << c.name;
    }
}

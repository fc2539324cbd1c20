// The local cloud's voice assistant: what a sentence asks for, speech made
// by espeak-ng heard against the home's names, and commands carried out on
// simulated devices behind a real broker.

#include <gtest/gtest.h>

#include "platform/audio/JVWavFile.h"
#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"
#include "tests/support/SpokenAudio.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/tools/cloud/CloudSceneTestSupport.h"
#include "tools/cloud/CloudSpeechCalls.h"
#include "tools/cloud/CloudSpeechRecognizer.h"

namespace st = scenetest;

namespace {

// Gives empty bytes when espeak-ng is not installed, when it makes no file or when the file cannot
// be read, so callers must check for empty before they use the result. Every call writes the same
// said.wav in dir; the bytes are read back before returning, so a later sentence may overwrite the
// file.
Bytes spoken(const testsupport::TempDir& dir, const std::string& text)
{
    if (!spoken_audio::installed())
        return {};
    auto file = spoken_audio::say(dir / "said.wav", text);
    if (!file)
        return {};
    return NSFileManager::defaultManager()->contentsAtPath(file->string()).value_or(Bytes {});
}

} // namespace

TEST(CloudSpeechParse, SentencesTable)
{
    // The fields on, all and target count only in rows marked understood; in the other rows they
    // are fillers. A target is expected in lower case without its article or full stop: "Turn on
    // the Kitchen plug." gives "kitchen plug". A sentence for all lights leaves the target empty.
    struct Case {
        const char* text;
        bool understood, on, all;
        const char* target;
    } cases[] = {
        { "turn off the living room lamp", true, false, false, "living room lamp" },
        { "Turn on the Kitchen plug.", true, true, false, "kitchen plug" },
        { "turn on kitchen plug", true, true, false, "kitchen plug" },
        { "turn on all the lights", true, true, true, "" },
        { "turn off all lights", true, false, true, "" },
        // "all" only means every light when the sentence says lights.
        { "turn off all plugs", true, false, false, "all plugs" },
        { "turn the lamp", false, false, false, "" },
        { "switch off the lamp", false, false, false, "" },
        { "turn off", false, false, false, "" },
        { "turn off the", false, false, false, "" },
        { "", false, false, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto command = CloudSpeechCalls::parse(c.text);
        EXPECT_EQ(command.understood, c.understood);
        if (!c.understood)
            continue;
        EXPECT_EQ(command.on, c.on);
        EXPECT_EQ(command.allLights, c.all);
        EXPECT_EQ(command.target, c.target);
    }
}

TEST(CloudSpeechRecognizerTest, SpokenFormsAndGrammar)
{
    EXPECT_EQ(CloudSpeechRecognizer::spokenForm("Living room lamp"), "living room lamp");
    // Runs of spaces collapse, the apostrophe stays inside its word and "#2" goes entirely, digit
    // included. A name with no letters, like the next one, therefore has no spoken form at all.
    EXPECT_EQ(CloudSpeechRecognizer::spokenForm("  Kid's   lamp #2 "), "kid's lamp");
    EXPECT_EQ(CloudSpeechRecognizer::spokenForm("42 & 7"), "");
    CloudSpeechRecognizer recognizer;
    // One usable name, one with an unknown word and one empty: the last two must not spoil the
    // grammar for the first. The checks below search the text literally, so the spaces inside the
    // brackets count.
    std::string grammar = recognizer.grammarFor({ "Living room lamp", "Zxqvbnm plug", "" });
    EXPECT_NE(grammar.find("[ the ] living room lamp"), std::string::npos) << grammar;
    // A word the dictionary lacks would make the grammar unusable.
    EXPECT_EQ(grammar.find("zxqvbnm"), std::string::npos) << grammar;
    EXPECT_NE(grammar.find("all [ the ] lights"), std::string::npos);
}

TEST(CloudSpeechRecognizerTest, HearsSpokenCommandsOverTheHomesNames)
{
    testsupport::TempDir dir;
    // One recogniser hears every sentence of this test, so nothing of one sentence or its names
    // may carry over into the next.
    CloudSpeechRecognizer recognizer;
    std::vector<std::string> names { "Living room lamp", "Kitchen plug", "Bedroom switch" };
    struct Case {
        const char* said;
        const char* heard;
    } cases[] = {
        { "turn off the living room lamp", "turn off the living room lamp" },
        { "turn on the kitchen plug", "turn on the kitchen plug" },
        { "turn on all the lights", "turn on all the lights" },
        // What no command of the home says is not forced into one.
        { "what is the weather today", "" },
        { "play some music please", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        Bytes wav = spoken(dir, c.said);
        ASSERT_FALSE(wav.empty()) << "espeak-ng must be installed (scripts/packages.txt)";
        auto heard = recognizer.recognise(wav, names);
        // Speech that fits no command is still a success, with an empty string; an error is kept
        // for audio that cannot be used.
        ASSERT_TRUE(heard) << heard.error();
        EXPECT_EQ(*heard, c.heard);
    }
    // A name missing from the grammar is not heard, though it was said.
    Bytes other = spoken(dir, "turn off the bedroom switch");
    // The bedroom switch was among the names in the loop above but is left out here, so this also
    // shows that the names of this call decide, not those of an earlier one.
    auto heard = recognizer.recognise(other, { "Living room lamp" });
    ASSERT_TRUE(heard);
    EXPECT_EQ(*heard, "");
}

TEST(CloudSpeechRecognizerTest, RefusesWhatIsNotPcmAudio)
{
    CloudSpeechRecognizer recognizer;
    // No bytes, plain text, and a bare RIFF header whose size field of 4 covers just the word
    // WAVE, with no format or data after it. The length 12 is spelled out because the literal
    // holds zero bytes, at which a plain string would end.
    for (const std::string& body : { std::string(), std::string("turn off the lamp"), std::string("RIFF\x04\0\0\0WAVE", 12) }) {
        auto heard = recognizer.recognise(Bytes(body.begin(), body.end()), { "Lamp" });
        EXPECT_FALSE(heard);
    }
}

TEST(CloudSpeechRecognizerTest, AudioIsBroughtTo16kHzMono)
{
    testsupport::TempDir dir;
    struct Case {
        double rate;
        int channels;
    } cases[] = { { 8000, 1 }, { 22050, 1 }, { 44100, 2 }, { 16000, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        JVWavFile wav;
        wav.sampleRate = c.rate;
        // A second of a constant level; the second channel cancels half.
        for (int ch = 0; ch < c.channels; ++ch)
            wav.channels.push_back(std::vector<float>(std::size_t(c.rate), ch == 0 ? 0.5f : 0.0f));
        auto file = dir / "level.wav";
        ASSERT_TRUE(wav.write(file.string()));
        auto samples = CloudSpeechRecognizer::samples16k(*NSFileManager::defaultManager()->contentsAtPath(file.string()));
        // Each case writes one second of sound, so about 16000 samples must come out whatever the
        // rate was. Two samples of slack allow for rounding in the conversion.
        EXPECT_NEAR(double(samples.size()), 16000.0, 2.0);
        ASSERT_FALSE(samples.empty());
        // Channels are averaged and scaled to 16 bits: mono gives 0.5 * 32767, about 16383, and
        // stereo (0.5 + 0) / 2 * 32767, about 8192. The middle sample is taken to stay clear of
        // effects at the ends.
        EXPECT_NEAR(samples[samples.size() / 2], 0.5 / c.channels * 32767, 2);
    }
}

TEST(CloudSpeechRecognizerTest, AHeaderCannotSizeTheOutput)
{
    testsupport::TempDir dir;
    // Before the bound a file claiming 1 Hz asked for 16000 samples per frame.
    struct Case {
        // The rows sit on both sides of each limit: 8000 and 48000 Hz are taken and one hertz
        // beyond either is not; kMaxSeconds is taken and one second more is not. The 1 Hz row has
        // just 64 frames, yet would grow to 64 * 16000 = 1024000 samples.
        double rate;
        double seconds;
        bool taken;
    } cases[] = {
        { 1, 64, false }, { 7999, 0.01, false }, { 8000, 0.01, true }, { 48000, 0.01, true }, { 48001, 0.01, false },
        { 192000, 0.01, false }, { 8000, CloudSpeechRecognizer::kMaxSeconds, true },
        { 8000, CloudSpeechRecognizer::kMaxSeconds + 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.seconds) + " s");
        JVWavFile wav;
        wav.sampleRate = c.rate;
        wav.channels.push_back(std::vector<float>(std::size_t(c.rate * c.seconds), 0.25f));
        auto file = dir / "claimed.wav";
        ASSERT_TRUE(wav.write(file.string()));
        auto samples = CloudSpeechRecognizer::samples16k(*NSFileManager::defaultManager()->contentsAtPath(file.string()));
        if (c.taken)
            EXPECT_NEAR(double(samples.size()), 16000 * c.seconds, 2.0);
        else
            EXPECT_TRUE(samples.empty()) << samples.size();
    }
}

TEST(CloudSpeechCallsTest, RecognitionNeedsASession)
{
    LocalCloud cloud;
    ASSERT_TRUE(cloud.start());
    auto app = cloud.registerApp("kv4ppkey7x", "s3cr3t-app-secret", "com.kalvor.smart");
    ASSERT_TRUE(app);
    CloudTestClient client(cloud, *app);
    // The app is registered but nobody has logged in, so the missing session must be what the
    // reply reports, ahead of anything about the request's contents.
    CloudTestRequest request = client.make("jarvo.ai.speech.appHelper.asr", "1.0", Value::dict());
    request.common.set("ai_type", "asr");
    request.common.set("home_id", "1");
    request.common.set("audio_sign", hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, Bytes {})));
    Value reply = client.send(request).envelope;
    EXPECT_EQ(reply["errorCode"], Value("USER_SESSION_LOSS")) << reply.toJSON();
}

namespace {

class CloudSpeechBrokerTest : public CloudBrokerTestFixture {
protected:
    void SetUp() override
    {
        CloudBrokerTestFixture::SetUp();
        broker = startBroker();
        // Commands reach the devices through the broker, so no test may start before the cloud's
        // publisher is connected. A failed assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        homeId = cloud.store().homes(demo.uid)[0].homeId;
    }

    void TearDown() override
    {
        // The cloud stops while the broker still runs, since the broker member is destroyed only
        // with the fixture, after TearDown.
        cloud.stop();
        CloudBrokerTestFixture::TearDown();
    }

    std::unique_ptr<DeviceSimMqttDevice> startSim(const std::string& devId)
    {
        auto sim = startDevice(devId, access().deviceLogin(devId));
        if (auto* device = sim.get()) {
            // Waits until the device is ready, so that a command sent right afterwards is not
            // missed. EXPECT is used because ASSERT cannot return from a function with a result;
            // callers check the pointer themselves.
            EXPECT_TRUE(eventually([device] { return device->isReady(); })) << broker->log();
        }
        return sim;
    }

    // Sends the sentence as text, so these tests need neither espeak-ng nor the recogniser. The
    // whole envelope comes back, letting callers look at either the result or the error code.
    Value say(const std::string& text, std::int64_t home)
    {
        auto reply = client->call("jarvo.ai.speech.appHelper.dm", "1.0",
            Value::dict({ { "ai_type", "dm" }, { "home_id", std::to_string(home) }, { "source", "appHelper" },
                { "text", text } }));
        return reply.envelope;
    }

    std::unique_ptr<DeviceSimBroker> broker;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(CloudSpeechBrokerTest, CommandsSwitchTheSimulatedDevicesAndRepliesSayWhatHappened)
{
    login();
    auto lamp = startSim(st::kLamp);
    auto plug = startSim(st::kPlug);
    ASSERT_TRUE(lamp && plug);

    Value reply = say("turn on the living room lamp", homeId);
    EXPECT_EQ(reply["result"]["dmText"], Value("OK, the Living room lamp is on."));
    // Read straight after the reply, without waiting: the reply may say the lamp is on only once
    // the device has switched.
    EXPECT_TRUE(lamp->dps()["1"].boolValue());
    reply = say("turn off the living room lamp", homeId);
    ASSERT_TRUE(reply["success"].boolValue()) << reply.toJSON();
    EXPECT_EQ(reply["result"]["dmText"], Value("OK, the Living room lamp is off."));
    EXPECT_EQ(reply["result"]["keepSession"], Value(false));
    EXPECT_FALSE(lamp->dps()["1"].boolValue());
    // One command for on and one for off. The plug runs alongside so that a command sent to the
    // wrong device would show up there.
    ASSERT_EQ(lamp->commands().size(), 2u);
    EXPECT_EQ(lamp->commands()[1].body["dps"], Value::dict({ { "1", false } }));
    EXPECT_TRUE(plug->commands().empty());

    reply = say("Turn on the Kitchen plug", homeId);
    EXPECT_EQ(reply["result"]["dmText"], Value("OK, the Kitchen plug is on."));
    EXPECT_TRUE(plug->dps()["1"].boolValue());

    struct Case {
        const char* text;
        const char* dmText;
    } cases[] = {
        { "turn off the garage door", "I cannot find the garage door in this home." },
        { "make me a coffee", "Sorry, I cannot do \"make me a coffee\" yet." },
        // Nothing heard: an empty reply, which the app shows as its own text.
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        reply = say(c.text, homeId);
        ASSERT_TRUE(reply["success"].boolValue()) << reply.toJSON();
        EXPECT_EQ(reply["result"]["dmText"], Value(c.dmText));
    }
    // The counts are as before the table, so none of its sentences sent a command, although each
    // call succeeded.
    EXPECT_EQ(lamp->commands().size(), 2u);
    EXPECT_EQ(plug->commands().size(), 1u);
}

TEST_F(CloudSpeechBrokerTest, AnotherAccountsHomeAndBadParametersChangeNothing)
{
    login();
    auto lamp = startSim(st::kLamp);
    ASSERT_TRUE(lamp);
    CloudDevice stranger = strangersDevice();
    Value reply = say("turn off the living room lamp", stranger.homeId);
    ASSERT_TRUE(reply["success"].boolValue()) << reply.toJSON();
    // A home of another account is answered like a name that does not exist, as a normal reply and
    // not an error. The user's own lamp of that name must not be switched in its place.
    EXPECT_EQ(reply["result"]["dmText"], Value("I cannot find the living room lamp in this home."));
    EXPECT_TRUE(lamp->commands().empty());

    // A wrong ai_type, a home_id that is no number, and no text at all. A missing text is an
    // error, unlike the empty text in the test above, which counts as nothing heard.
    for (const Value& params : { Value::dict({ { "ai_type", "asr" }, { "home_id", "1" }, { "text", "turn off the lamp" } }),
             Value::dict({ { "ai_type", "dm" }, { "home_id", "one" }, { "text", "turn off the lamp" } }),
             Value::dict({ { "ai_type", "dm" }, { "home_id", std::to_string(homeId) } }) }) {
        reply = client->call("jarvo.ai.speech.appHelper.dm", "1.0", params).envelope;
        EXPECT_EQ(reply["errorCode"], Value("PARAM_ERROR")) << reply.toJSON();
    }
    EXPECT_TRUE(lamp->commands().empty());
}

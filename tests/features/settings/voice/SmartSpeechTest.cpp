// One voice exchange end to end: espeak-ng says a command, the stand-in
// microphone plays it while the press is held, the recording goes to the
// local cloud as a real WAV file, is heard there against the home's names
// and carried out on the lamp; the delegate hears each step. Also the
// roads that end early: a cancelled press, a refused microphone, failures
// of the cloud, and replies the screen must not see.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "features/settings/voice/JVSmartSpeechService.h"
#include "features/settings/voice/JVSpeechVoiceEngine.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "platform/audio/JVFileAudioSource.h"
#include "platform/audio/JVWavFile.h"
#include "platform/foundation/ProcessInfo.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/base/speech/JarvoSmartSpeechService.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/SpokenAudio.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudStore.h"

namespace {

// Turns the four delegate calls into one list of prefixed strings, so a single vector comparison
// checks both the content and the order of an exchange. The fixture below gives one instance to
// the service as its delegate, drives presses on the test clock and lets the run loop deliver the
// callbacks. A spoken exchange then reads as three entries, heard, reply and done or keep, while a
// command passed in as text yields two. Loops over several exchanges clear the list between
// rounds, because the waits count its entries.
struct Heard : JVVoiceServiceDelegate {
    std::vector<std::string> steps;
    void onHandleResults(const std::string& text) override { steps.push_back("heard:" + text); }
    void onExecuteSuccessResults(const std::string& text) override { steps.push_back("reply:" + text); }
    void onExecuteFailureResults(const std::string& text) override { steps.push_back("failed:" + text); }
    void voiceKeepSession(bool keep) override { steps.push_back(keep ? "keep" : "done"); }
};

// Each command's usage event with the text it carried.
class SpeechEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(SpeechEvents, NSObject)
public:
    // Static because the class is registered by name and the test holds no instance to ask. It
    // outlives a test, so whoever reads it clears it first.
    static inline std::vector<std::pair<std::string, Value>> recorded;
    void event(const std::string& eventId, const Value& fields) override { recorded.emplace_back(eventId, fields); }
};

class SmartSpeech : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it is checked
        // here before the cloud is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(spoken_audio::installed()) << "espeak-ng must be installed (scripts/packages.txt)";
        signIn("uid-1");
        CloudHome home;
        // Must be the uid signed in above, otherwise the home would belong to somebody other than
        // the user who speaks.
        home.ownerUid = "uid-1";
        home.name = "Voice home";
        homeId = *cloud->store().createHome(home);
        // Both devices start with data point "1" on. A command to switch one off then makes a
        // visible change, and a command that hits the wrong device shows on the other.
        for (auto [id, name] : { std::pair { "voice-lamp-1", "Living room lamp" }, std::pair { "voice-plug-1", "Kitchen plug" } }) {
            CloudDevice device;
            device.devId = id;
            device.homeId = homeId;
            device.name = name;
            device.online = true;
            device.dps = Value::dict({ { "1", true } });
            ASSERT_TRUE(cloud->store().putDevice(device));
        }
        // The permission is process-wide state, not part of the service, so it is granted here and
        // put back to undetermined in TearDown.
        JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
        recording = dir / "Documents" / "sound.wav";
        // The service gets the home id through a lambda that captures this fixture, so it must not
        // be used after the fixture is gone. The recording path is shared with the tests, which
        // check when the file exists.
        speech = std::make_shared<JVSmartSpeechService>(recording.string(), std::make_shared<JarvoSmartSpeechService>(),
            [this] { return homeId; });
        speech->setDelegate(heard);
    }

    void TearDown() override
    {
        // Let go first, while the cloud, the home id and the microphone it was given are still
        // there.
        speech.reset();
        // The installed factory captures this fixture and would leave a dangling pointer for the
        // next test that records.
        JVAudioSources::setMicrophoneFactory(nullptr);
        JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
        ApiCloudFixture::TearDown();
    }

    // The microphone hears this sentence from the start of every capture.
    void microphoneSays(const std::string& sentence)
    {
        auto file = spoken_audio::say(dir / "said.wav", sentence);
        ASSERT_TRUE(file);
        std::string path = file->string();
        // The two values the caller asks for are ignored; the file decides. A new source is opened
        // for each capture, so a second press plays the sentence from its beginning, and it is
        // kept in playing so that hold can wait for it.
        JVAudioSources::setMicrophoneFactory([this, path](double, int) { return playing = JVFileAudioSource::fromFile(path); });
    }

    // Holds the press for this long on the platform clock; each buffer
    // the microphone plays has arrived before time moves on.
    void hold(double seconds)
    {
        // Time moves in steps of 0.02 s, so a press of 2.5 s takes about 125 rounds of clock,
        // microphone and run loop, in that order.
        for (double t = 0; t < seconds; t += 0.02) {
            clock->advance(0.02);
            // The local copy keeps the source alive during the wait. The empty block is a barrier:
            // it returns once the work queued before it has run. Before the first capture there is
            // no source and nothing to wait for.
            if (auto source = playing)
                source->queue()->sync([] {});
            NSRunLoop::runUntilIdle();
        }
    }

    // Reads the cloud's own record of the lamp, so a change here means the command was carried out
    // and not merely answered.
    bool lampIsOn() { return cloud->store().device("voice-lamp-1")->dps["1"].boolValue(); }

    testsupport::TempDir dir;
    std::filesystem::path recording;
    std::int64_t homeId { 0 };
    std::shared_ptr<Heard> heard { std::make_shared<Heard>() };
    std::shared_ptr<JVSmartSpeechService> speech;
    std::shared_ptr<JVFileAudioSource> playing;
};

} // namespace

JV_REGISTER_CLASS(SpeechEvents);

TEST_F(SmartSpeech, ASpokenCommandIsHeardByTheCloudAndTurnsTheLampOff)
{
    microphoneSays("turn off the living room lamp");
    // Checked beforehand, because the lamp being off at the end proves something only if it was on
    // at the start.
    ASSERT_TRUE(lampIsOn());
    speech->startListening();
    EXPECT_TRUE(speech->isRecording());
    hold(2.5);
    speech->finishSpeaking();
    EXPECT_FALSE(speech->isRecording());
    // The wait ends at the third entry at the earliest; the comparison that follows then fails if
    // the content differs or more has arrived. The limit is long because real speech is
    // recognised.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return heard->steps.size() >= 3; }, 30));
    // The heard text is in lower case while the reply uses the device's stored name, so the name
    // was matched without regard to case.
    EXPECT_EQ(heard->steps, (std::vector<std::string> { "heard:turn off the living room lamp",
                                "reply:OK, the Living room lamp is off.", "done" }));
    EXPECT_FALSE(lampIsOn());

    // What went up was a 16 kHz mono WAV file of the whole utterance.
    auto calls = cloud->receivedCalls("jarvo.ai.speech.appHelper.asr");
    // Fatal on purpose: the lines below read the first call.
    ASSERT_EQ(calls.size(), 1u);
    auto wav = JVWavFile::parse(Bytes(calls[0].body.begin(), calls[0].body.end()));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->sampleRate, 16000);
    EXPECT_EQ(wav->channels.size(), 1u);
    // At 16000 frames a second this asks for more than one second of sound out of the 2.5 s held,
    // so a bare header or a clipped start would not pass.
    EXPECT_GT(wav->frames(), 16000u);
    EXPECT_EQ(calls[0].common["home_id"].stringValue(), std::to_string(homeId));
    // Removed once its upload answered.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return !std::filesystem::exists(recording); }, 5));
}

TEST_F(SmartSpeech, ACancelledPressSendsNothingAndTheNextPressStartsAfresh)
{
    microphoneSays("turn off the living room lamp");
    speech->startListening();
    hold(1.0);
    // stopListening abandons the press where finishSpeaking would send it; after either one the
    // service no longer records.
    speech->stopListening();
    EXPECT_FALSE(speech->isRecording());
    // Ending a press that no longer records does nothing.
    speech->finishSpeaking();
    // Gives callbacks already posted their turn, so that the checks for nothing sent are not
    // simply made too early.
    NSRunLoop::runUntilIdle();
    // Looked at from both ends: no call under way in the app and none received by the cloud, which
    // also covers a request still travelling.
    EXPECT_EQ(JarvoApi::callsInFlight(), 0u) << "nothing was sent";
    EXPECT_EQ(cloud->receivedCount("jarvo.ai.speech.appHelper.asr"), 0u);
    EXPECT_TRUE(heard->steps.empty());
    EXPECT_FALSE(std::filesystem::exists(recording));
    EXPECT_TRUE(lampIsOn());

    // The second press names the other device. Sound left over from the cancelled one would change
    // the heard text or switch off the lamp, and both are checked below.
    microphoneSays("turn off the kitchen plug");
    speech->startListening();
    hold(2.5);
    speech->finishSpeaking();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return heard->steps.size() >= 3; }, 30));
    EXPECT_EQ(heard->steps[0], "heard:turn off the kitchen plug");
    EXPECT_TRUE(lampIsOn());
    EXPECT_FALSE(cloud->store().device("voice-plug-1")->dps["1"].boolValue());
}

TEST_F(SmartSpeech, FailuresArriveAsRepliesInOrder)
{
    // A case with empty steps has no fixed wording for its reply; then the check is that the reply
    // has some text. Its first and last steps are still compared exactly.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> steps;
    } cases[] = {
        { "microphone refused", [] { JVMicrophonePermission::setState(JVMicrophonePermission::State::Denied); },
            { "heard:", "reply:microphone permission not granted", "done" } },
        { "recognition down",
            [this] { cloud->injectFault(CloudFault::make("jarvo.ai.speech.appHelper.asr", CloudFault::Kind::DropConnection)); },
            {} },
    };
    microphoneSays("turn off the living room lamp");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard->steps.clear();
        // Granted again before arrange runs, so the refusal of the first case does not leak into
        // the second; in the other order the refusal would be undone.
        JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
        c.arrange();
        speech->startListening();
        hold(2.5);
        // Called in the refused case too, where no recording is under way. It must add no step of
        // its own, which the exact count of three below confirms.
        speech->finishSpeaking();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return heard->steps.size() >= 3; }, 30));
        ASSERT_EQ(heard->steps.size(), 3u);
        // A failure still reports a heard step, with empty text, so the delegate gets the same
        // order of heard, reply and done as after a success.
        EXPECT_EQ(heard->steps[0], "heard:");
        // The prefix "reply:" is 6 characters long, so a size above 6 means that some text follows
        // it.
        if (!c.steps.empty())
            EXPECT_EQ(heard->steps, c.steps);
        else
            EXPECT_TRUE(heard->steps[1].starts_with("reply:") && heard->steps[1].size() > 6) << heard->steps[1];
        EXPECT_EQ(heard->steps[2], "done");
        EXPECT_FALSE(speech->isRecording());
    }
    EXPECT_TRUE(lampIsOn());
}

TEST_F(SmartSpeech, CommandRepliesTable)
{
    struct Case {
        const char* text;
        std::vector<std::string> steps;
    } cases[] = {
        { "turn on the kitchen plug", { "reply:OK, the Kitchen plug is on.", "done" } },
        // An empty reply is shown as the app's own text.
        { "", { "reply:" + jv_localized("voice_time_error"), "done" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        heard->steps.clear();
        // Enters after recording and recognition, so there is no heard step and two entries
        // complete the exchange.
        speech->commitWithText(c.text);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return heard->steps.size() >= 2; }, 20));
        EXPECT_EQ(heard->steps, c.steps);
    }
    // A reply that is not a dictionary reaches nobody.
    cloud->replaceApi("jarvo.ai.speech.appHelper.dm", CloudApiEntry { { "1.0" }, true, [](CloudCallContext&) {
        // The call itself succeeds; what is wrong is the shape of its result, so this is not the
        // road of a cloud error.
        return CloudReply::ok(Value::array({ "not", "a", "reply" }));
    } });
    heard->steps.clear();
    speech->commitWithText("turn on the kitchen plug");
    // The two rows of the table and this command make three calls. The count is awaited because no
    // delegate step will announce the end.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("jarvo.ai.speech.appHelper.dm") >= 3; }, 20));
    // The answer must have come back before the empty list means that it was ignored.
    ASSERT_TRUE(callsAnswered());
    EXPECT_TRUE(heard->steps.empty());
}

// The cloud's answer to a command decides the reply and whether the user
// is asked to answer; each command is recorded with its text.
TEST_F(SmartSpeech, TheCommandsAnswerSetsTheReplyAndTheSession)
{
    const char* api = "jarvo.ai.speech.appHelper.dm";
    // As the rows show, keepSession true and the number 1 both give keep, while the text "0" gives
    // done. A server error arrives as a reply with the cloud's message, not as a failed step, and
    // ends the session.
    struct Case {
        const char* what;
        CloudFault answer;
        std::vector<std::string> steps;
    } cases[] = {
        { "an empty reply that keeps the session",
            CloudFault::overrideResult(api, Value::dict({ { "dmText", "" }, { "keepSession", true } })),
            { "reply:" + jv_localized("voice_time_error"), "keep" } },
        { "the session kept as a number", CloudFault::overrideResult(api, Value::dict({ { "dmText", "Which room?" }, { "keepSession", 1 } })),
            { "reply:Which room?", "keep" } },
        { "the session kept as a text", CloudFault::overrideResult(api, Value::dict({ { "dmText", "Sure." }, { "keepSession", "0" } })),
            { "reply:Sure.", "done" } },
        { "the command fails", CloudFault::serverError(api, "SYSTEM_ERROR", "The assistant is resting"),
            { "reply:The assistant is resting", "done" } },
    };
    SpeechEvents::recorded.clear();
    JVModule::registService(SpeechEvents::kClassName, "JarvoSmartAPMEventProtocol");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cloud->injectFault(c.answer);
        heard->steps.clear();
        // The case's description doubles as the command text. The texts differ, so the event check
        // below cannot pass on the event of an earlier case.
        speech->commitWithText(c.what);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return heard->steps.size() >= 2; }, 20));
        EXPECT_EQ(heard->steps, c.steps);
        ASSERT_FALSE(SpeechEvents::recorded.empty());
        EXPECT_EQ(SpeechEvents::recorded.back().first, JV_EVENT_SPEECH_COMMIT);
        EXPECT_EQ(SpeechEvents::recorded.back().second, Value::dict({ { "speechText", c.what } }));
    }
    // Four cases, four events: one for each command, the failed one included.
    EXPECT_EQ(SpeechEvents::recorded.size(), std::size(cases));
}

TEST_F(SmartSpeech, TheEngineIsEnabledForASignedInUserWithSomethingToListenWith)
{
    // Where a sound server would be, and is not, for this test only.
    struct Environment {
        // An empty optional records that the variable was not set, which differs from being set to
        // empty text; the destructor unsets it again in that case.
        std::map<std::string, std::optional<std::string>> saved;
        void set(const char* name, const char* value)
        {
            // Only the first change of a name saves its value. Saving at a second change would
            // keep the test's own value as the one to restore.
            if (!saved.contains(name)) {
                const char* old = std::getenv(name);
                // Copied into a string, because the pointer from getenv may no longer be valid
                // after the variable is changed.
                saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            }
            value ? setenv(name, value, 1) : unsetenv(name);
        }
        ~Environment()
        {
            for (const auto& [name, value] : saved)
                value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    } environment;
    environment.set("JV_MICROPHONE_FILE", nullptr);
    environment.set("PULSE_SERVER", nullptr);
    // A folder below the temporary one that this test does not create, so no sound server's socket
    // is found there.
    environment.set("XDG_RUNTIME_DIR", (dir / "run").c_str());
    JVSpeechVoiceEngine engine(speech);
    JVAudioSources::setMicrophoneFactory(nullptr);
    // Signed in but with no microphone: disabled. The next check adds the microphone alone and the
    // last takes the user away alone, so each condition is seen to matter by itself.
    EXPECT_FALSE(engine.enabled("", ""));
    microphoneSays("turn on all the lights");
    EXPECT_TRUE(engine.enabled("", ""));
    engine.setVoiceServiceDelegate(heard);
    EXPECT_EQ(engine.voiceServiceDelegate(), heard);
    JarvoUser::clearUserInfo();
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(engine.enabled("", ""));
}


TEST(SmartSpeechResampler, TakesMicrophoneRatesOnlyAndAnUtterancesLength)
{
    // The cap on the output: longer input is cut to kMaxSeconds at the service's own rate. The two
    // cases that are 2 s too long both expect this number.
    const double most = JVSmartSpeechService::kSampleRate * JVSmartSpeechService::kMaxSeconds;
    struct Case {
        double rate;
        double seconds;
        double expected;
    } cases[] = {
        // 1 Hz once asked for 16000 samples per sample.
        { 1, 64, 0 }, { 0, 1, 0 }, { -8000, 1, 0 }, { 7999, 0.01, 0 }, { 192000, 0.01, 0 },
        { 8000, 0.01, 160 }, { 16000, 0.01, 160 }, { 48000, 0.01, 160 },
        { 16000, JVSmartSpeechService::kMaxSeconds + 2, most }, { 44100, JVSmartSpeechService::kMaxSeconds + 2, most },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.seconds) + " s");
        // The floor of 1 keeps the size valid for zero and negative rates: -8000 Hz for 1 s makes
        // one sample, so the empty result comes from the rate and not from empty input. At 48000
        // Hz, 0.01 s makes 480 samples, which become 160.
        std::vector<float> samples(std::size_t(std::max(c.rate, 1.0) * c.seconds), 0.5f);
        auto out = JVSmartSpeechService::resample(samples, c.rate);
        // One sample of leeway, since both the input length and the change of rate round to whole
        // samples.
        EXPECT_NEAR(double(out.size()), c.expected, 1.0);
    }
}

// Each press records into Documents of the data root in use, not of the
// one at the shared service's first use.
TEST(SmartSpeechRecording, TheSharedServiceRecordsUnderTheDataRootInUse)
{
    testsupport::TempDir dir;
    const std::string previous = ProcessInfo::processInfo()->dataRoot();
    // Fetched once, before the root changes, so the two paths below show that the path is worked
    // out when asked for.
    auto service = JVSmartSpeechService::sharedInstance();
    for (const char* name : { "first", "second" }) {
        ProcessInfo::processInfo()->setDataRoot((dir / name).string());
        EXPECT_EQ(service->recordingPath(), (dir / name / "Documents" / "sound.wav").string());
    }
    // The data root belongs to the whole process. The checks in the loop are not fatal, so this
    // line is reached even when one of them fails.
    ProcessInfo::processInfo()->setDataRoot(previous);
}

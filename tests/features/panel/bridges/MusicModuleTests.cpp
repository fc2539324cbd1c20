// The music rhythm: the module's answers, and notes heard from tones played
// through the file source in place of the microphone.
#include <cmath>
#include <numbers>

#include "features/panel/bridges/JVRCTMusicDelegate.h"
#include "features/panel/bridges/JVRCTMusicManager.h"
#include "platform/audio/JVFileAudioSource.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"

namespace {

// Tones one after another, each `seconds` long (0 Hz: silence).
JVWavFile tones(std::initializer_list<std::pair<double, double>> parts, float amplitude = 0.5f)
{
    // The sample index restarts with each part, so every tone begins at phase zero. Lengths are
    // cut to whole samples: 0.5 s gives 22050.
    JVWavFile wav;
    wav.sampleRate = 44100;
    wav.channels.resize(1);
    for (auto [hertz, seconds] : parts)
        for (std::size_t i = 0; i < std::size_t(seconds * 44100); ++i)
            wav.channels[0].push_back(hertz > 0 ? amplitude * float(std::sin(2 * std::numbers::pi * hertz * double(i) / 44100)) : 0.0f);
    return wav;
}

// Replaces the microphone with prepared samples. The permission, the source factory and the shared
// delegate outlive a test, so TearDown resets them; the lambdas given to them capture this and
// must not remain after the fixture is gone.
class MusicModule : public BridgeModuleFixture {
protected:
    void SetUp() override
    {
        BridgeModuleFixture::SetUp();
        JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
        // Reads sound at the moment a microphone is opened, so a test has to assign sound before
        // it calls startVoice.
        JVAudioSources::setMicrophoneFactory([this](double, int) {
            std::lock_guard guard(sourceLock);
            sources.push_back(JVFileAudioSource::fromSamples(sound, 1024));
            return sources.back();
        });
        // Counts 0, 1, 2 and so on in place of random numbers, which makes the chosen colours
        // predictable.
        JVRCTMusicDelegate::sharedInstance()->setRandomSource([this] { return pick++; });
    }
    void TearDown() override
    {
        BridgeModuleFixture::TearDown();
        JVAudioSources::setMicrophoneFactory(nullptr);
        JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
        JVRCTMusicDelegate::sharedInstance()->setRandomSource(nullptr);
    }
    // Plays `seconds` of the clock through the running sources.
    void play(double seconds)
    {
        // On a serial queue the empty sync returns once the work queued before it is done, so each
        // step is heard before the next. The lock is held meanwhile, so that work must not call
        // the factory, which takes the same lock.
        for (double t = 0; t < seconds; t += 0.02) {
            clock->advance(0.02);
            NSRunLoop::runUntilIdle();
            std::lock_guard guard(sourceLock);
            for (auto& s : sources)
                s->queue()->sync([] {});
        }
        settle();
    }

    JVWavFile sound = tones({ { 0, 0.1 } });
    std::mutex sourceLock;
    // Guarded by sourceLock. Sources are only added, so play() also waits on stopped ones.
    std::vector<std::shared_ptr<JVFileAudioSource>> sources;
    std::uint32_t pick { 0 };
};

} // namespace

TEST_F(MusicModule, AnswersEachCallOnce)
{
    open("lamp1");
    struct Case {
        const char* call;
        Value answer;
    };
    // The rows run in order in one panel, so each call meets the state left by the ones before. A
    // row with just ok means a callback without arguments; musicThreshold is given no callback, so
    // its log stays empty.
    for (auto& c : { Case { "M.getMusicList(rec('ok'), rec('err'))", row({ row({ "ok", Value::dict({ { "data", Value::array() } }) }) }) },
             Case { "M.playMusic({}, rec('ok'), rec('err'))", row({ row({ "err", err(1, "") }) }) },
             Case { "M.pauseMusic(rec('ok'), rec('err'))", row({ row({ "ok" }) }) },
             Case { "M.resumeMusic(rec('ok'), rec('err'))", row({ row({ "ok" }) }) },
             Case { "M.startVoice(rec('ok'), rec('err'))", row({ row({ "ok" }) }) },
             Case { "M.stopVoice(rec('ok'), rec('err'))", row({ row({ "ok" }) }) },
             Case { "M.stopMusic(rec('ok'), rec('err'))", row({ row({ "ok" }) }) },
             Case { "M.musicThreshold({threshold: 0.3})", Value::array() } }) {
        run(std::string("var M = NativeModules.JVRCTMusicManager; ") + c.call);
        EXPECT_EQ(takeLog(), c.answer) << c.call;
    }
    EXPECT_FLOAT_EQ(JVRCTMusicDelegate::sharedInstance()->threshold(), 0.3f);
    // A threshold of -1 is not kept; 0.1 takes its place.
    run("NativeModules.JVRCTMusicManager.musicThreshold({threshold: -1})");
    EXPECT_FLOAT_EQ(JVRCTMusicDelegate::sharedInstance()->threshold(), 0.1f);
}

// The octave plays no part: C4 and C10 give the same colour, and so do C#5 and C#-1, where the
// minus sign belongs to the octave. The pick chooses between a note's colours, as the two C4 rows
// show. An unknown note such as H4 gets L 100.
TEST_F(MusicModule, TheNoteTableReachesEveryRow)
{
    struct Case {
        const char* note;
        std::uint32_t pick;
        Value rgb;
    };
    auto rgb = [](int r, int g, int b, int c, int l) {
        return Value::dict({ { "R", r }, { "G", g }, { "B", b }, { "C", c }, { "L", l } });
    };
    for (auto& c : { Case { "C4", 0, rgb(0, 128, 85, 80, 10) }, Case { "C4", 1, rgb(128, 13, 51, 20, 10) },
             Case { "C#5", 0, rgb(128, 128, 0, 40, 15) }, Case { "D3", 1, rgb(14, 140, 98, 60, 20) },
             Case { "D#4", 0, rgb(0, 140, 94, 60, 25) }, Case { "E2", 0, rgb(38, 153, 0, 20, 30) },
             Case { "F4", 1, rgb(153, 15, 153, 0, 40) }, Case { "F#4", 0, rgb(179, 30, 0, 50, 50) },
             Case { "G4", 0, rgb(179, 0, 179, 0, 60) }, Case { "G#4", 1, rgb(204, 204, 20, 60, 70) },
             Case { "A4", 0, rgb(204, 0, 68, 40, 80) }, Case { "A#4", 1, rgb(230, 23, 92, 40, 90) },
             Case { "Bb4", 0, rgb(57, 229, 0, 100, 85) }, Case { "B4", 0, rgb(255, 0, 255, 20, 95) },
             Case { "C10", 0, rgb(0, 128, 85, 80, 10) }, Case { "C#-1", 0, rgb(128, 128, 0, 40, 15) },
             Case { "H4", 0, rgb(255, 255, 0, 50, 100) }, Case { "", 1, rgb(255, 25, 255, 20, 100) } })
        EXPECT_EQ(JVRCTMusicDelegate::colorForNote(c.note, c.pick), c.rgb) << c.note << " pick " << c.pick;
}

TEST_F(MusicModule, NotesHeardBecomeColoursOnBothChannelsOncePerNote)
{
    // A4 held, then a quiet C5 below the threshold, then C5 loud, then A5.
    sound = tones({ { 440, 0.5 }, { 523.25, 0.3 } }, 0.5f);
    JVWavFile quiet = tones({ { 523.25, 0.3 } }, 0.01f);
    // Sample 22050 is where A4 ends. The sound becomes 0.5 s of A4, 0.3 s of quiet C5, 0.3 s of
    // loud C5 and, with the insert below, 0.3 s of A5. That is 1.4 s, which play(1.6) covers.
    sound.channels[0].insert(sound.channels[0].begin() + std::ptrdiff_t(0.5 * 44100), quiet.channels[0].begin(), quiet.channels[0].end());
    JVWavFile a5 = tones({ { 880, 0.3 } }, 0.5f);
    sound.channels[0].insert(sound.channels[0].end(), a5.channels[0].begin(), a5.channels[0].end());
    open("lamp1");
    run("listen('JVRCTMusicManager', ['audioRgbChange']); listenApp(['audioRgbChange']);"
        "NativeModules.JVRCTMusicManager.startVoice(rec('ok'));");
    EXPECT_TRUE(JVRCTMusicDelegate::sharedInstance()->isMicrophoneRunning());
    play(1.6);
    Value log = takeLog();
    std::vector<Value> colours;
    for (const auto& e : log.arrayValue())
        if (e[0].stringValue() == "JVRCTMusicManager:audioRgbChange")
            colours.push_back(e[1]);
    // The three notes use picks 0, 1 and 2. Holding A4 for half a second adds no further colour.
    ASSERT_EQ(colours.size(), 3u) << log.toJSON();
    EXPECT_EQ(colours[0]["L"], Value(80)) << "A4";
    EXPECT_EQ(colours[1]["L"], Value(10)) << "C5";
    EXPECT_EQ(colours[2]["L"], Value(80)) << "A5, a new octave of A";
    EXPECT_EQ(colours[2]["R"], Value(204));
    EXPECT_EQ(colours[2]["G"], Value(0)) << "the third pick (even) takes the first colour of A";
    std::size_t app = 0;
    for (const auto& e : log.arrayValue())
        app += e[0].stringValue() == "app:audioRgbChange";
    EXPECT_EQ(app, 3u);
}

TEST_F(MusicModule, ColoursComeAtMostEvery180Milliseconds)
{
    auto analyser = std::make_shared<JVRCTMusicDelegate>();
    analyser->setRandomSource([] { return 0u; });
    std::vector<Value> got;
    auto sub = analyser->subscribe([&](const Value& rgb) { got.push_back(rgb); });
    clock->advance(1.0);
    analyser->convertColor("A4");
    clock->advance(0.1);
    // C4 comes 0.1 s after A4 and is dropped, not kept for later. E4 comes 0.2 s after A4 and
    // passes, so the dropped note did not restart the 0.18 s wait.
    analyser->convertColor("C4");
    clock->advance(0.1);
    analyser->convertColor("E4");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["L"], Value(80));
    EXPECT_EQ(got[1]["L"], Value(30));
}

// Both panels use the one shared delegate, whose microphone runs on while a subscription remains;
// isListening answers for a single module.
TEST_F(MusicModule, EachModuleHoldsItsOwnSubscription)
{
    sound = tones({ { 440, 1.0 } });
    open("lamp1");
    open("lamp2");
    run("NativeModules.JVRCTMusicManager.startVoice(rec('ok'));", 0);
    run("NativeModules.JVRCTMusicManager.startVoice(rec('ok'));", 1);
    run("NativeModules.JVRCTMusicManager.stopVoice(rec('ok'));", 0);
    EXPECT_TRUE(JVRCTMusicDelegate::sharedInstance()->isMicrophoneRunning()) << "the second panel still listens";
    EXPECT_FALSE(module<JVRCTMusicManager>(0)->isListening());
    EXPECT_TRUE(module<JVRCTMusicManager>(1)->isListening());
    // Closes the second panel without a stopVoice call, so its subscription has to end with the
    // module.
    panel(1).root.reset();
    panel(1).bridge->invalidate();
    settle();
    EXPECT_FALSE(JVRCTMusicDelegate::sharedInstance()->isMicrophoneRunning()) << "the closed panel's subscription went";
    // Panel 0 no longer listens, yet its call still sets the threshold, which belongs to the
    // shared delegate.
    run("NativeModules.JVRCTMusicManager.musicThreshold({threshold: 0.5});", 0);
    EXPECT_FLOAT_EQ(JVRCTMusicDelegate::sharedInstance()->threshold(), 0.5f);
}

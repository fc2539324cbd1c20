// Voice control from the end of the press to the lamp switched: 2 s of
// speech ("turn off the living room lamp", spoken by espeak-ng and held
// for 2 s on the stand-in microphone) are written as a WAV file, sent to
// the local cloud, heard there by pocketsphinx against the home's names,
// and carried out on the lamp, whose reply reaches the screen's delegate.
// Aim: under 1.5 s from release to the reply of the switched lamp. The
// recording itself plays on a manual clock outside the measured time.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/BenchCloudSdk.h"
#include "features/settings/voice/JVSmartSpeechService.h"
#include "platform/audio/JVFileAudioSource.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/base/speech/JarvoSmartSpeechService.h"
#include "tools/cloud/CloudStore.h"

namespace {

struct Replies : JVVoiceServiceDelegate {
    int replies { 0 };
    std::string last;
    void onExecuteSuccessResults(const std::string& text) override
    {
        ++replies;
        last = text;
    }
};

struct VoiceWorld {
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<LocalCloud> cloud;
    std::filesystem::path dir;
    std::int64_t homeId { 0 };
    std::shared_ptr<Replies> replies { std::make_shared<Replies>() };
    std::shared_ptr<JVSmartSpeechService> speech;
    std::shared_ptr<JVFileAudioSource> playing;
    bool ready { false };

    VoiceWorld()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        clock = ManualClock::install();
        dir = std::filesystem::temp_directory_path() / ("jv-bench-voice-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string wav = (dir / "said.wav").string();
        if (std::system(("espeak-ng -w '" + wav + "' 'turn off the living room lamp' >/dev/null 2>&1").c_str()) != 0)
            return;
        cloud = std::make_unique<LocalCloud>(LocalCloudOptions {});
        if (!cloud->start() || !cloud->registerApp("benchappkey", "benchsecret", "com.kalvor.smart"))
            return;
        benchcloud::pointSdkAtCloud(*cloud, "benchappkey", "benchsecret", "com.kalvor.smart");
        CloudAccount account;
        account.uid = "bench-uid";
        account.username = "bench@example.com";
        account.regionCode = "EU";
        auto created = cloud->createAccount(account, "password");
        if (!created)
            return;
        auto session = cloud->openSession("bench-uid", "benchappkey");
        if (!session)
            return;
        JarvoUser::resetWithUserInfo(cloud->loginResult(*created, *session), 6);
        CloudHome home;
        home.ownerUid = "bench-uid";
        home.name = "Bench home";
        homeId = cloud->store().createHome(home).value_or(0);
        JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
        JVAudioSources::setMicrophoneFactory([this, wav](double, int) { return playing = JVFileAudioSource::fromFile(wav); });
        speech = std::make_shared<JVSmartSpeechService>((dir / "sound.wav").string(),
            std::make_shared<JarvoSmartSpeechService>(), [id = homeId] { return id; });
        speech->setDelegate(replies);
        ready = homeId != 0;
    }

    void lampOn()
    {
        CloudDevice lamp;
        lamp.devId = "bench-lamp";
        lamp.homeId = homeId;
        lamp.name = "Living room lamp";
        lamp.online = true;
        lamp.dps = Value::dict({ { "1", true } });
        (void)cloud->store().putDevice(lamp);
    }

    bool lampIsOff() const
    {
        auto lamp = cloud->store().device("bench-lamp");
        return lamp && !lamp->dps["1"].boolValue();
    }
};

void BM_VoiceReleaseToLampSwitched(benchmark::State& state)
{
    static VoiceWorld* world = new VoiceWorld;
    if (!world->ready) {
        state.SkipWithError("needs espeak-ng and a local cloud");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        world->lampOn();
        int before = world->replies->replies;
        world->speech->startListening();
        for (int i = 0; i < 40; ++i) {
            world->clock->advance(0.05);
            // The microphone plays on its own queue: its buffers have
            // arrived before time moves on, or the press records nothing.
            if (auto source = world->playing)
                source->queue()->sync([] {});
            NSRunLoop::runUntilIdle();
        }
        state.ResumeTiming();
        world->speech->finishSpeaking();
        NSRunLoop::runUntil([&] { return world->replies->replies > before; }, 30.0);
        if (!world->lampIsOff()) {
            state.SkipWithError(("the lamp did not switch: " + world->replies->last).c_str());
            break;
        }
    }
}
BENCHMARK(BM_VoiceReleaseToLampSwitched)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

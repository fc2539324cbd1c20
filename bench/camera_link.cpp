// The camera link: sealing and opening one 1,200-byte body under a
// session's keys (the budget is 2 us each), and a whole connect to camsim
// up to the first decoded picture (budget 250 ms), at 640x360.

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <openssl/evp.h>

#include "bench/BenchWorkCheck.h"
#include "bench/BenchChildProcess.h"
#include "platform/foundation/Value.h"
#include "sdk/camera/framework/JVCamera.h"
#include "sdk/camera/framework/JVCameraSdk.h"
#include "sdk/camera/framework/link/JVLinkCipher.h"

namespace {

// Measures sealing a packet, opening one, and a whole connect to a camsim child process. The two
// cipher runs share this key and transcript and use the same direction, so what one cipher seals
// the other can open. The connect run writes a camera list, starts camsim on it, reads the UDP
// port from the line camsim prints, then connects a new JVCamera each time and waits for the
// delegate's flag.
const Bytes kKey(32, 0x42);
const Bytes kTranscript(32, 0x17);

void BM_Seal1200(benchmark::State& state)
{
    JVLinkCipher out(kKey, kTranscript, JVLinkCipher::kCameraToClient);
    JVLinkPacket packet { JVLinkPacket::Type::Video, 7, 0, Bytes(1200, 0x5a) };
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = out.seal(packet);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    // Counts the 1,200 body bytes alone, not what sealing adds around them.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 1200);
    benchDid(state, done, "results");
}
BENCHMARK(BM_Seal1200);

void BM_Open1200(benchmark::State& state)
{
    JVLinkCipher out(kKey, kTranscript, JVLinkCipher::kCameraToClient);
    std::vector<JVLinkPacket> sealed;
    // Sealed ahead of the loop, so that only opening is timed.
    for (int i = 0; i < 4096; ++i)
        sealed.push_back(*JVLinkPacket::parse(out.seal(JVLinkPacket { JVLinkPacket::Type::Video, 7, 0, Bytes(1200, 0x5a) })));
    // A fresh opener per pass: each sequence opens once.
    auto in = std::make_unique<JVLinkCipher>(kKey, kTranscript, JVLinkCipher::kCameraToClient);
    std::size_t next = 0;
    for (auto _ : state) {
        // After 4,096 opens the packets are used up. The 4,097th iteration starts again at the
        // first one with a new cipher, made while the clock is paused.
        if (next == sealed.size()) {
            state.PauseTiming();
            in = std::make_unique<JVLinkCipher>(kKey, kTranscript, JVLinkCipher::kCameraToClient);
            next = 0;
            state.ResumeTiming();
        }
        auto opened = in->open(sealed[next++]);
        if (!opened)
            state.SkipWithError("a sealed packet did not open");
        benchmark::DoNotOptimize(opened);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 1200);
}
BENCHMARK(BM_Open1200);

// Gives the MD5 of the password, two bars and the local key as 32 lower-case hex digits. The
// caller's two values repeat those in cameras.json, so change them together.
std::string credential(const std::string& password, const std::string& localKey)
{
    std::string text = password + "||" + localKey;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        // High half first: a byte of 0xa7 gives "a", then "7".
        out.push_back("0123456789abcdef"[digest[i] >> 4]);
        out.push_back("0123456789abcdef"[digest[i] & 15]);
    }
    return out;
}

class FirstFrame : public JVCameraDelegate {
public:
    // Atomic because the callback sets it on another thread while the benchmark thread spins on
    // it.
    std::atomic<bool> seen { false };
    void device_didVideoFrameRecvedWithSampleBuffer(JVCamera&, const SampleBufferRef&, const tagJarvoVideoFrameInfo*) override
    {
        seen = true;
    }
};

void BM_ConnectToFirstFrame(benchmark::State& state)
{
    auto dir = std::filesystem::temp_directory_path() / ("bench-camsim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the list is fully written
    // before camsim starts.
    std::ofstream(dir / "cameras.json") << R"([{"devId":"cam","name":"Bench","p2pType":3,"p2pId":"JVCS-BENCH",)"
                                           R"("password":"pw","localKey":"0123456789abcdef"}])";
    benchchild::ChildProcess camsim({ benchchild::builtTool("camsim", "camsim"), "--cameras", (dir / "cameras.json").string() });
    auto ready = Value::fromJSON(camsim.line()).value_or(Value());
    std::string token = Value::array({ "udp:127.0.0.1:" + ready["cameras"][0]["udp"].stringValue() }).toJSON();
    std::string secret = credential("pw", "0123456789abcdef");
    for (auto _ : state) {
        // A new camera and delegate each time make every iteration a full connect, with the flag
        // starting false.
        auto camera = JVCamera::initWithDID("JVCS-BENCH", "pid");
        auto delegate = std::make_shared<FirstFrame>();
        camera->setDelegate(delegate);
        if (camera->connectWithUserName("admin", secret, token, "bench") != 0) {
            state.SkipWithError("connect failed");
            break;
        }
        camera->startPreviewWithClarityMode(4, [](int) { });
        while (!delegate->seen)
            std::this_thread::yield();
        // Teardown is left out of the time. The camera is let go while its delegate is still
        // alive.
        state.PauseTiming();
        camera->disconnect();
        camera.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
// Wall time, because the work is done on other threads and in camsim, which this thread's CPU time
// would miss.
BENCHMARK(BM_ConnectToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

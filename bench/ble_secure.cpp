// The secure family's frame work on the app's side: sealing a command of
// 64 data bytes (frame, CRC-16, AES-128-CBC under the cloud's IV) and
// opening a device's frame of 64 data bytes (AES, CRC, the replay check).
// Goal: each under 5 µs. The connect-to-activated road, with its 0.2 s
// wait, is bench_ble_secure_activation.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLESecureFrame.h"
#include "sdk/ble/codec/JVBLESecureKeys.h"
#include "sdk/ble/transport/JVBLESecureSession.h"

namespace {

constexpr const char* kBenchKey1 = "298cff0794a5ab42c99d04747858369f";

JVBLESecurityDevInfo benchInfo()
{
    JVBLESecurityDevInfo info;
    info.sv = "1.0";
    info.pv = "3.2";
    info.flag = "0";
    info.srand = "112233445566";
    info.authKey = "7b45639926f405f56d1b522ff2f3579e9dcf688f28d70ef0b802e4ae3dd81112";
    return info;
}

void BM_BleSecureSeal64(benchmark::State& state)
{
    JVBLESecureSession session;
    session.setSecretKey1(kBenchKey1, "000102030405060708090a0b0c0d0e0f");
    session.applyDeviceInfo(benchInfo(), true);
    session.makeSessionKey("a1b2c3");
    Bytes data(64, 0x42);
    std::int64_t done = 0;
    for (auto _ : state) {
        auto sealed = session.seal(JVBLESecureCommand::PublishDps, data);
        benchmark::DoNotOptimize(sealed);
        done += benchProduced(sealed);
    }
    benchDid(state, done, "sealed");
}
BENCHMARK(BM_BleSecureSeal64)->Unit(benchmark::kMicrosecond);

void BM_BleSecureOpen64(benchmark::State& state)
{
    JVBLESecureSession session;
    session.setSecretKey1(kBenchKey1, "");
    session.applyDeviceInfo(benchInfo(), true);
    session.makeSessionKey("a1b2c3");
    Bytes key = *hexDecode(JVBLESecureKeys::sessionKey("a1b2c3", "112233445566"));
    Bytes plain = JVBLESecureFrame::encode({ 1, 0, JVBLESecureCommand::ReportDps, Bytes(64, 0x42) });
    Bytes frame = *JVBLESecureFrame::seal(plain, JVBLESecureFrame::Session, key, Bytes(16, 0x41));
    std::int64_t done = 0;
    for (auto _ : state) {
        // Each frame is new to the session, as a device's next one would be.
        session.resetCounters();
        auto opened = session.open(frame);
        benchmark::DoNotOptimize(opened);
        done += benchProduced(opened);
    }
    benchDid(state, done, "opened");
}
BENCHMARK(BM_BleSecureOpen64)->Unit(benchmark::kMicrosecond);

} // namespace

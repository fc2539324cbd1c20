// MQTT envelopes encoded and decoded per second, for a data-point command
// of the size the app sends and a report of a few hundred bytes.

#include <benchmark/benchmark.h>

#include "sdk/base/core/JVCoreMQModel.h"

namespace {

constexpr const char* kDevId = "bf0123456789abcdef";
constexpr const char* kLocalKey = "0123456789abcdef";

Value commandBody()
{
    return Value::dict({ { "devId", kDevId }, { "uid", "ay1700000000000abcd" }, { "t", 1'700'000'000 },
        { "dps", Value::dict({ { "1", true }, { "2", 455 }, { "3", "colour" } }) } });
}

// A report with `points` data points.
Bytes sealedReport(int points)
{
    Value dps = Value::dict();
    for (int i = 1; i <= points; ++i)
        dps.set(std::to_string(i), i % 3 == 0 ? Value("scene_" + std::to_string(i)) : Value(i * 17));
    JVCoreMQModel::Envelope envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", kDevId }, { "protocol", 4 }, { "pv", "2.2" }, { "t", 1'700'000'000 },
        { "s", 42 } });
    envelope.body = Value::dict({ { "devId", kDevId }, { "dps", dps } });
    return *JVCoreMQModel::seal(envelope, kDevId, kLocalKey);
}

void BM_EncodeCommand(benchmark::State& state)
{
    Value body = commandBody();
    std::int64_t s = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto sealed = JVCoreMQModel::encode(kDevId, body, kLocalKey, 5, ++s, 0, 2.2, 1'700'000'000);
        if (!sealed) {
            state.SkipWithError("the command did not encode");
            return;
        }
        bytes += sealed->size();
        benchmark::DoNotOptimize(sealed);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(std::int64_t(bytes));
}
BENCHMARK(BM_EncodeCommand);

void BM_DecodeReport(benchmark::State& state)
{
    Bytes payload = sealedReport(int(state.range(0)));
    std::string topic = std::string("smart/mb/in/") + kDevId;
    for (auto _ : state) {
        auto message = JVCoreMQModel::decode(payload, topic, kLocalKey, 2.2);
        if (!message) {
            state.SkipWithError("the report did not decode");
            return;
        }
        benchmark::DoNotOptimize(message);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(std::int64_t(state.iterations() * payload.size()));
}
BENCHMARK(BM_DecodeReport)->Arg(4)->Arg(64);

// A report whose JSON body is exactly 64 bytes, the common case of one or
// two data points changing.
Bytes sealed64ByteReport()
{
    Value body = Value::dict({ { "devId", kDevId }, { "dps", Value::dict({ { "1", true }, { "2", "" } }) } });
    std::string pad(64 - body.toJSON().size(), 'x');
    body = Value::dict({ { "devId", kDevId }, { "dps", Value::dict({ { "1", true }, { "2", pad } }) } });
    JVCoreMQModel::Envelope envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", kDevId }, { "protocol", 4 }, { "pv", "2.2" }, { "t", 1'700'000'000 },
        { "s", 42 } });
    envelope.body = body;
    return *JVCoreMQModel::seal(envelope, kDevId, kLocalKey);
}

void BM_Decode64ByteReport(benchmark::State& state)
{
    Bytes payload = sealed64ByteReport();
    std::string topic = std::string("smart/mb/in/") + kDevId;
    if (auto once = JVCoreMQModel::decode(payload, topic, kLocalKey, 2.2); !once || once->data.toJSON().size() != 64) {
        state.SkipWithError("the body is not 64 bytes of JSON");
        return;
    }
    for (auto _ : state) {
        auto message = JVCoreMQModel::decode(payload, topic, kLocalKey, 2.2);
        if (!message) {
            state.SkipWithError("the report did not decode");
            return;
        }
        benchmark::DoNotOptimize(message);
    }
    state.counters["payload_bytes"] = double(payload.size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Decode64ByteReport);

// A forged payload is turned away at the MAC, before any decryption.
void BM_RejectForged(benchmark::State& state)
{
    Bytes payload = sealedReport(4);
    payload[payload.size() - 40] ^= 0x01;
    std::string topic = std::string("smart/mb/in/") + kDevId;
    for (auto _ : state) {
        auto message = JVCoreMQModel::decode(payload, topic, kLocalKey, 2.2);
        if (message) {
            state.SkipWithError("a forged report decoded");
            return;
        }
        benchmark::DoNotOptimize(message);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RejectForged);

} // namespace

// Throughput of JSON reading and writing on a cloud reply of about 1 MB:
// replies per second and bytes per second.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "platform/foundation/Value.h"

namespace {

// A device-list reply shaped like the cloud's: many devices, each with a
// data-point dictionary, a schema text and assorted fields.
Value makeReply(std::size_t targetBytes)
{
    Value devices = Value::array();
    // The size test writes out the whole array, so it runs once per 64 devices, and the result can
    // pass targetBytes by part of a round. Both loops advance i, so one index is skipped between
    // rounds: 0 to 63, then 65 to 128. The ids stay unique.
    for (int i = 0; devices.toJSON().size() < targetBytes; ++i) {
        for (int batch = 0; batch < 64; ++batch, ++i) {
            // One value of each kind: for i = 3 these are false, 21, "colour_3", 0.75 and [3,4,5].
            Value dps = Value::dict({
                { "1", i % 2 == 0 },
                { "2", i * 7 % 1000 },
                { "3", "colour_" + std::to_string(i % 16) },
                { "4", 0.25 * (i % 400) },
                { "5", Value::array({ i, i + 1, i + 2 }) },
            });
            // The quotes in name and schema have to be escaped on writing and unescaped on
            // reading, and name also carries non-ASCII bytes.
            devices.append(Value::dict({
                { "devId", "6c" + std::to_string(1000000 + i) + "abcdef" },
                { "name", "Lamp \"" + std::to_string(i) + "\" \xe5\xae\xa2\xe5\x8e\x85" },
                { "productId", "key" + std::to_string(i % 37) },
                { "online", i % 3 != 0 },
                { "activeTime", 1700000000LL + i },
                { "lat", 31.2304 + i * 1e-5 },
                { "lon", 121.4737 - i * 1e-5 },
                { "dps", dps },
                { "schema", R"([{"id":1,"code":"switch","type":"bool","mode":"rw"},{"id":2,"code":"bright","type":"value"}])" },
                { "localKey", Value::null() },
            }));
        }
    }
    return Value::dict({ { "success", true }, { "t", 1700000000123LL }, { "result", devices } });
}

const std::string& replyText()
{
    // Built once, on the first call; both benchmarks make that call before their timed loop. 1 <<
    // 20 is 1,048,576 bytes.
    static const std::string text = makeReply(1 << 20).toJSON();
    return text;
}

void BM_ParseReply(benchmark::State& state)
{
    const std::string& text = replyText();
    for (auto _ : state) {
        auto value = Value::fromJSON(text);
        if (!value)
            state.SkipWithError(value.error().description().c_str());
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseReply)->Unit(benchmark::kMillisecond);

void BM_WriteReply(benchmark::State& state)
{
    // Parsed ahead of the loop, so that only toJSON is timed.
    const Value reply = *Value::fromJSON(replyText());
    std::size_t written = 0;
    std::int64_t replies = 0;
    for (auto _ : state) {
        std::string text = reply.toJSON();
        // The same reply is written each time, so the last size stands for all iterations in the
        // byte count below.
        written = text.size();
        benchmark::DoNotOptimize(text);
        // A bare "{}" has two characters and would not count as a written reply.
        replies += text.size() > 2;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * std::int64_t(written));
    benchDid(state, replies, "written");
}
BENCHMARK(BM_WriteReply)->Unit(benchmark::kMillisecond);

} // namespace

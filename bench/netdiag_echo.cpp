// The diagnosis's echo codec: an echo request built and its reply checked
// as the pinger does for every datagram (goal: over 1,000,000 a second).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/net/diagnosis/JVIcmpEcho.h"

namespace {

// The reply a host sends to a request: type 0, checksum summed again.
Bytes replyTo(Bytes request)
{
    request[0] = 0;
    request[2] = request[3] = 0;
    const std::uint16_t sum = JVIcmpEcho::checksum(request.data(), request.size());
    request[2] = std::uint8_t(sum >> 8);
    request[3] = std::uint8_t(sum & 0xFF);
    return request;
}

void BM_EchoBuildAndValidate(benchmark::State& state)
{
    constexpr std::uint16_t identifier = 0x4B53;
    constexpr std::uint16_t kRing = 256;
    // The replies are made beforehand: the host's work is not ours to time.
    std::vector<Bytes> replies;
    for (std::uint16_t s = 0; s < kRing; ++s)
        replies.push_back(replyTo(JVIcmpEcho::echoRequest(false, identifier, s, std::nullopt)));
    std::uint16_t sequence = 0;
    std::size_t valid = 0;
    for (auto _ : state) {
        Bytes request = JVIcmpEcho::echoRequest(false, identifier, sequence, std::nullopt);
        benchmark::DoNotOptimize(request);
        auto checked = JVIcmpEcho::validateReply(replies[sequence], false, false, identifier, std::uint16_t(sequence + 1), false);
        valid += checked.has_value();
        benchmark::DoNotOptimize(checked);
        sequence = std::uint16_t((sequence + 1) % kRing);
    }
    if (valid != std::size_t(state.iterations()))
        state.SkipWithError("a reply to our own echo did not validate");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EchoBuildAndValidate);

// Validation alone, of a reply that arrives with its IPv4 header (raw socket).
void BM_EchoValidateWithIPHeader(benchmark::State& state)
{
    constexpr std::uint16_t identifier = 0x4B53;
    Bytes icmp = replyTo(JVIcmpEcho::echoRequest(false, identifier, 7, std::nullopt));
    Bytes datagram { 0x45, 0, 0, std::uint8_t(20 + icmp.size()), 0, 0, 0, 0, 64, 1, 0, 0, 10, 77, 2, 2, 10, 77, 1, 2 };
    datagram.insert(datagram.end(), icmp.begin(), icmp.end());
    for (auto _ : state) {
        auto checked = JVIcmpEcho::validateReply(datagram, false, true, identifier, 8, false);
        if (!checked)
            state.SkipWithError("the reply did not validate");
        benchmark::DoNotOptimize(checked);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EchoValidateWithIPHeader);

} // namespace

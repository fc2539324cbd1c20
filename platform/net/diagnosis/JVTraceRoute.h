#pragma once
// JVTraceRoute: the diagnosis's UDP traceroute. Probes go to one port of
// the host with a growing TTL; the routers' "time exceeded" and the
// host's "port unreachable" come back on the same socket's error queue
// (IP_RECVERR), which needs no raw socket. Each hop becomes one text line:
//
//   "2\t10.1.0.1\t\t0.41ms\t0.38ms\t0.40ms\t"    hop, who answered, each answered try
//   "3\t********\t"                              a hop where nobody answered
//
// The run stops when the host itself answers, after 4 silent hops in a row
// (the fourth gets no line) or after the last TTL. Time-outs run on the
// platform clock. run() returns when it is over.
//
//   JVTraceRoute trace(30, 5'000'000, 3, 30001);
//   trace.onLine = ...;
//   trace.run("api.example.com");
//
// Blocks its thread: never call it on the main queue.
//
// Thread-safety: one run at a time per object; callbacks on the caller's
// thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class JVTraceRoute {
public:
    static constexpr int kSilentHopsToStop = 4;

    JVTraceRoute(int maxTtl, long timeoutMicroseconds, int maxAttempts, std::uint16_t port);

    std::function<void(const std::string&)> onLine;
    std::function<void()> onEnd;
    // The servers that resolve the host; empty: the system's.
    void setDnsServers(std::vector<std::string> servers) { m_dnsServers = std::move(servers); }

    void run(const std::string& host);

    // One IP_RECVERR message's data (the kernel's extended error followed by
    // the offender's address): who sent the ICMP error, and its type and
    // code; nullopt when it is cut short, not from ICMP or not IPv4.
    struct QueuedError {
        std::string offender;
        std::uint8_t type { 0 }, code { 0 };
    };
    static std::optional<QueuedError> parseQueuedError(const std::uint8_t* data, std::size_t length);

private:
    void line(const std::string& text);
    int m_maxTtl;
    long m_timeoutMicroseconds;
    int m_maxAttempts;
    std::uint16_t m_port;
    std::vector<std::string> m_dnsServers;
};

#pragma once
// JVNetDiagnoPackage: what the network diagnosis asks of the network:
// a DNS lookup with its time, a ping of one address and a traceroute to
// a host. Each call runs to its end before it returns and reports its
// findings as text lines, because the diagnosis writes its own closing
// line straight after the call. JVSystemNetDiagnoPackage does it over the
// platform's diagnosis probes; tests may put a scripted one in its place.
//
// Thread-safety: called from one background thread at a time; never from
// the main queue (the calls block).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class JVNetDiagnoPackage {
public:
    using LineHandler = std::function<void(const std::string&)>;

    struct Lookup {
        std::vector<std::string> addresses; // IPv4, empty when the name does not resolve
        std::string elapsedMilliseconds;    // whole milliseconds, as decimal text
    };

    virtual ~JVNetDiagnoPackage() = default;
    virtual Lookup lookup(const std::string& host) = 0;
    // Normal-size echoes (`large` sends big ones).
    virtual void ping(const std::string& address, bool large, const LineHandler& line) = 0;
    virtual void traceRoute(const std::string& host, int maxTtl, long timeoutMicroseconds, int maxAttempts,
        std::uint16_t port, const LineHandler& line) = 0;
};

class JVSystemNetDiagnoPackage : public JVNetDiagnoPackage {
public:
    // Empty: the system's DNS servers.
    explicit JVSystemNetDiagnoPackage(std::vector<std::string> dnsServers = {})
        : m_dnsServers(std::move(dnsServers))
    {
    }
    Lookup lookup(const std::string& host) override;
    void ping(const std::string& address, bool large, const LineHandler& line) override;
    void traceRoute(const std::string& host, int maxTtl, long timeoutMicroseconds, int maxAttempts, std::uint16_t port,
        const LineHandler& line) override;

private:
    std::vector<std::string> m_dnsServers;
};

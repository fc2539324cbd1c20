#include "features/diagnostics/netdiag/JVNetDiagnoPackage.h"

#include "platform/net/diagnosis/JVDiagnosisPinger.h"
#include "platform/net/diagnosis/JVDnsLookup.h"
#include "platform/net/diagnosis/JVTraceRoute.h"

JVNetDiagnoPackage::Lookup JVSystemNetDiagnoPackage::lookup(const std::string& host)
{
    JVDnsLookup dns;
    dns.setServers(m_dnsServers);
    JVDnsLookup::Result result = dns.lookup(host);
    return Lookup { result.addresses, std::to_string(result.elapsedMilliseconds) };
}

void JVSystemNetDiagnoPackage::ping(const std::string& address, bool large, const LineHandler& line)
{
    // A new runner for every ping, as every step starts afresh.
    JVDiagnosisPinger pinger;
    pinger.onLine = line;
    pinger.ping(address, large);
}

void JVSystemNetDiagnoPackage::traceRoute(const std::string& host, int maxTtl, long timeoutMicroseconds, int maxAttempts,
    std::uint16_t port, const LineHandler& line)
{
    JVTraceRoute trace(maxTtl, timeoutMicroseconds, maxAttempts, port);
    trace.setDnsServers(m_dnsServers);
    trace.onLine = line;
    trace.run(host);
}

#pragma once
// JVDnsLookup: a host name's IPv4 addresses asked straight of DNS servers
// over UDP, with the time the asking took. The diagnosis wants to see the
// network's own answer and how long it took, which the system resolver
// (its caches, its hosts file) would hide. Servers are tried in order,
// each once, each with its own time-out on the platform clock.
//
//   JVDnsLookup lookup;                      // the system's servers
//   lookup.setServers({ "10.0.0.53" });      // or these
//   JVDnsLookup::Result r = lookup.lookup("api.example.com");
//   r.addresses ("" when the name does not resolve), r.elapsedMilliseconds
//
// Blocks the calling thread until an answer or the last time-out: never
// call it on the main queue.
//
// Thread-safety: one lookup at a time per object.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"

class JVDnsLookup {
public:
    static constexpr const char* kErrorDomain = "JVDnsLookupErrorDomain";
    static constexpr long kNoServer = 1;
    static constexpr long kBadName = 2;
    static constexpr long kTimedOut = 3;
    static constexpr long kRefused = 4; // the server answered with an error code
    static constexpr long kSocket = 5;

    struct Result {
        std::vector<std::string> addresses;
        long elapsedMilliseconds { 0 };
        // Why there are no addresses; nothing for a name with no A record.
        std::optional<NSError> error;
    };

    // Empty: the servers of the system's resolver configuration.
    void setServers(std::vector<std::string> servers) { m_servers = std::move(servers); }
    void setTimeout(TimeInterval seconds) { m_timeout = seconds; }
    const std::vector<std::string>& servers() const { return m_servers; }

    // An IPv4 literal is its own answer, at no cost.
    Result lookup(const std::string& host) const;

private:
    std::vector<std::string> m_servers;
    TimeInterval m_timeout { 5.0 };
};

#pragma once
// JVLocalNetInfo: what the phone itself says about its network: its IPv4
// address, the default gateway and the DNS servers. Read from the
// interfaces, the routing table (/proc/thread-self/net/route, so a thread
// that entered another network namespace reads that namespace's) and the
// resolver's configuration. The parsers take text so they are tested on
// their own.
//
// Thread-safety: pure reads; safe from any thread.

#include <string>
#include <vector>

namespace JVLocalNetInfo {

// The first IPv4 address of an interface that is up and not loopback;
// empty when there is none.
std::string deviceIpAddress();
// The gateway of the default IPv4 route; empty when there is none.
std::string gatewayIPv4Address();
// The gateway of the default IPv6 route; empty when there is none.
std::string gatewayIPv6Address();
// The names of the network interfaces ("lo", "wlan0", "tun0", ...).
std::vector<std::string> interfaceNames();
// The "nameserver" entries of the resolver configuration, in order.
std::vector<std::string> dnsServers(const std::string& resolvConfPath = "/etc/resolv.conf");

// The gateway of the default route in a /proc/net/route table.
std::string parseRouteTable(const std::string& text);
// The gateway of the default route in a /proc/net/ipv6_route table.
std::string parseIPv6RouteTable(const std::string& text);
// The nameserver addresses of a resolv.conf text.
std::vector<std::string> parseResolvConf(const std::string& text);

} // namespace JVLocalNetInfo

/*
 * Answers questions about the machine's network from libc's interface lists, the kernel's route
 * tables and a resolver file. The gateway and DNS functions pass a file's whole text to a parser,
 * and the parsers touch no system state. A line a parser cannot use is skipped rather than
 * reported, so an unreadable file, an empty one and one without a match all give the same empty
 * result. Nothing is kept between calls.
 */
#include "platform/net/diagnosis/JVLocalNetInfo.h"

#include <arpa/inet.h>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sstream>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

namespace JVLocalNetInfo {

std::string deviceIpAddress()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    std::string found;
    // Stops at the first match, in the order getifaddrs lists the entries. The text is copied into
    // `found`, so it outlives freeifaddrs.
    for (ifaddrs* a = list; a && found.empty(); a = a->ifa_next) {
        // ifa_addr may be null for an interface without an address, so it is tested before the
        // family is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        found = text;
    }
    ::freeifaddrs(list);
    return found;
}

std::string gatewayIPv4Address() { return parseRouteTable(readFile("/proc/thread-self/net/route")); }

std::string gatewayIPv6Address() { return parseIPv6RouteTable(readFile("/proc/thread-self/net/ipv6_route")); }

std::vector<std::string> interfaceNames()
{
    std::vector<std::string> names;
    if (struct if_nameindex* list = ::if_nameindex()) {
        // An entry with index 0 and a null name ends the array.
        for (struct if_nameindex* i = list; i->if_index != 0 && i->if_name; ++i)
            names.emplace_back(i->if_name);
        ::if_freenameindex(list);
    }
    return names;
}

std::vector<std::string> dnsServers(const std::string& resolvConfPath) { return parseResolvConf(readFile(resolvConfPath)); }

std::string parseRouteTable(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line); // the column names
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway;
        unsigned flags = 0;
        // The fourth column is hexadecimal: "0003" is up (1) plus gateway (2), while "0001" is a
        // directly attached route with no gateway to report.
        if (!(fields >> iface >> destination >> gateway >> std::hex >> flags))
            continue;
        constexpr unsigned kUp = 0x1, kGateway = 0x2;
        if (destination != "00000000" || (flags & (kUp | kGateway)) != (kUp | kGateway) || gateway.size() != 8)
            continue;
        // The kernel prints the address in host byte order, as hex.
        std::uint32_t raw = 0;
        try {
            raw = std::uint32_t(std::stoul(gateway, nullptr, 16));
        } catch (...) {
            continue;
        }
        in_addr address {};
        // No htonl: parsing undoes the kernel's printing and restores the same bytes in memory. On
        // a little-endian machine "0101A8C0" becomes 0x0101A8C0, stored as C0 A8 01 01, which is
        // 192.168.1.1.
        address.s_addr = raw;
        char out[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &address, out, sizeof out);
        return out;
    }
    return {};
}

std::string parseIPv6RouteTable(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    // This table has no line of column names, so the first line is already a route.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use;
        unsigned flags = 0;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >> std::hex
                >> flags))
            continue;
        constexpr unsigned kUp = 0x1, kGateway = 0x2;
        if (destination != std::string(32, '0') || prefix != "00" || nextHop.size() != 32
            || nextHop == std::string(32, '0') || (flags & (kUp | kGateway)) != (kUp | kGateway))
            continue;
        in6_addr address {};
        bool hex = true;
        for (std::size_t i = 0; i < 16 && hex; ++i) {
            try {
                std::size_t used = 0;
                // The 32 digits are in network order, two per byte, so they need no swapping.
                // `used` must be 2: a pair like "1g" converts only its first digit and rejects the
                // line.
                address.s6_addr[i] = std::uint8_t(std::stoul(nextHop.substr(i * 2, 2), &used, 16));
                hex = used == 2;
            } catch (...) {
                hex = false;
            }
        }
        if (!hex)
            continue;
        char out[INET6_ADDRSTRLEN] = {};
        inet_ntop(AF_INET6, &address, out, sizeof out);
        return out;
    }
    return {};
}

std::vector<std::string> parseResolvConf(const std::string& text)
{
    std::vector<std::string> servers;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key, value;
        if (fields >> key >> value && key == "nameserver") {
            in_addr v4 {};
            in6_addr v6 {};
            // The value is kept as written once either family accepts it. An address with a zone,
            // such as "fe80::1%wlan0", passes neither check and is left out.
            if (inet_pton(AF_INET, value.c_str(), &v4) == 1 || inet_pton(AF_INET6, value.c_str(), &v6) == 1)
                servers.push_back(value);
        }
    }
    return servers;
}

} // namespace JVLocalNetInfo

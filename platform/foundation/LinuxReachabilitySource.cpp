/*
 * Tells whether and how the machine is online by reading the kernel's route tables and interface
 * folders under a root path, and watches for changes. The state is worked out afresh on each call:
 * the tables are parsed, one default route is picked, its interface is classified and, for a
 * wireless one, the Wi-Fi query is asked for the joined network. Monitoring is separate: one
 * thread waits on a netlink socket and calls back without saying what changed, so the listener has
 * to ask for the state again. m_lock guards the callback, which that thread reads, and the thread
 * handle and stop descriptor that starting and stopping exchange.
 */
#include "platform/foundation/LinuxReachabilitySource.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/wireless.h>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/foundation/NetworkManagerWifi.h"
#include "platform/foundation/SandboxPaths.h"

namespace {

// Bits of the flags column, which both route tables print in hexadecimal.
constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

// A file that cannot be opened gives an empty string, so callers see a missing file and an empty
// one alike: the route parsers find no routes, and interfaceIsUp() has no state to go by.
std::string readSmallFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r'))
        s.pop_back();
    return s;
}

struct RouteCandidate {
    std::string iface;
    unsigned long metric { ULONG_MAX };
};

// Keeps the rows whose destination and mask are both zero, which match every address. The row
// "eth0 00000000 0102A8C0 0003 0 0 100 00000000" has the up bit set and the reject bit clear, so
// it gives eth0 with metric 100. A row with fewer than eight columns is skipped.
std::vector<RouteCandidate> ipv4Defaults(const std::string& table)
{
    std::vector<RouteCandidate> out;
    std::istringstream in(table);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
        if (!(fields >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask))
            continue;
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        if (dest != "00000000" || mask != "00000000" || !(f & kRouteUp) || (f & kRouteReject))
            continue;
        out.push_back({ iface, std::strtoul(metric.c_str(), nullptr, 10) });
    }
    return out;
}

std::vector<RouteCandidate> ipv6Defaults(const std::string& table)
{
    std::vector<RouteCandidate> out;
    std::istringstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string dest, destLen, src, srcLen, nextHop, metric, refcnt, use, flags, iface;
        if (!(fields >> dest >> destLen >> src >> srcLen >> nextHop >> metric >> refcnt >> use >> flags >> iface))
            continue;
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        // A prefix length of 00 makes the all-zero destination a default route. Reject routes
        // match every address too, but refuse the traffic, so they must not count as a way out.
        if (dest != std::string(32, '0') || destLen != "00" || !(f & kRouteUp) || (f & kRouteReject) || iface == "lo")
            continue;
        // This table prints the metric in hexadecimal, unlike the IPv4 one: "00000400" is 1024
        // here, and reading it in base 10 would rank the routes wrongly.
        out.push_back({ iface, std::strtoul(metric.c_str(), nullptr, 16) });
    }
    return out;
}

} // namespace

LinuxReachabilitySource::LinuxReachabilitySource(std::string root, WifiQuery wifiQuery)
    : m_root(std::move(root)), m_wifiQuery(std::move(wifiQuery))
{
    // Trailing slashes go, so that path() can add exactly one: "/tmp/fake//" becomes "/tmp/fake".
    // A lone "/" stays, and path() treats it as an empty prefix.
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
}

LinuxReachabilitySource::~LinuxReachabilitySource()
{
    stopMonitoring();
}

std::string LinuxReachabilitySource::path(const std::string& relative) const
{
    return (m_root == "/" ? std::string() : m_root) + "/" + relative;
}

bool LinuxReachabilitySource::interfaceIsUp(const std::string& name) const
{
    // The name becomes part of a file path, so one that is not a plain path component is refused
    // before any file is read. Counting it as down also keeps it from being chosen as the default
    // route.
    if (!isSafePathComponent(name))
        return false;
    std::string state = trimmed(readSmallFile(path("sys/class/net/" + name + "/operstate")));
    // Tunnels and PPP links report "unknown" while carrying traffic.
    return state.empty() || state == "up" || state == "unknown";
}

// The checks run from the surest sign to the weakest: the name "lo", the wireless folders, the
// kernel's device type, then the name's prefix. Whatever matches none of them counts as wired.
LinuxReachabilitySource::InterfaceKind LinuxReachabilitySource::interfaceKind(const std::string& name) const
{
    if (name == "lo")
        return InterfaceKind::Loopback;
    if (!isSafePathComponent(name))
        return InterfaceKind::Wired;
    std::error_code ec;
    std::string dir = path("sys/class/net/" + name);
    if (std::filesystem::exists(dir + "/wireless", ec) || std::filesystem::exists(dir + "/phy80211", ec))
        return InterfaceKind::Wireless;
    std::string uevent = readSmallFile(dir + "/uevent");
    if (uevent.find("DEVTYPE=wwan") != std::string::npos)
        return InterfaceKind::Cellular;
    for (const char* prefix : { "wwan", "rmnet", "ccmni" })
        if (name.rfind(prefix, 0) == 0)
            return InterfaceKind::Cellular;
    return InterfaceKind::Wired;
}

std::optional<std::string> LinuxReachabilitySource::defaultRouteInterface() const
{
    // IPv6 routes matter only when no IPv4 default route is usable, whatever their metrics. Within
    // one table the lowest metric wins, and the first row wins a tie: with eth0 at 100 and wlan0
    // at 600 the answer is eth0, but wlan0 once eth0 is down.
    for (auto routes : { ipv4Defaults(readSmallFile(path("proc/net/route"))),
             ipv6Defaults(readSmallFile(path("proc/net/ipv6_route"))) }) {
        const RouteCandidate* best = nullptr;
        for (const auto& r : routes) {
            if (interfaceKind(r.iface) == InterfaceKind::Loopback || !interfaceIsUp(r.iface))
                continue;
            if (!best || r.metric < best->metric)
                best = &r;
        }
        if (best)
            return best->iface;
    }
    return std::nullopt;
}

NetworkState LinuxReachabilitySource::currentState()
{
    auto iface = defaultRouteInterface();
    if (!iface)
        return NetworkState::notReachable();
    switch (interfaceKind(*iface)) {
    case InterfaceKind::Cellular:
        return NetworkState::viaWWAN();
    case InterfaceKind::Wireless:
        // An empty query function is allowed: the state is then Wi-Fi with no network named.
        return NetworkState::viaWiFi(m_wifiQuery ? m_wifiQuery(*iface) : std::nullopt);
    case InterfaceKind::Wired:
    // defaultRouteInterface() skips loopback, so this case only completes the switch.
    case InterfaceKind::Loopback:
        break;
    }
    return NetworkState::viaWiFi();
}

namespace {

// The interface's first IPv4 address, for pairing runs that must send
// from the Wi-Fi network and nowhere else.
std::string wifiInterfaceAddress(const std::string& interfaceName)
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    std::string address;
    for (ifaddrs* entry = list; entry && address.empty(); entry = entry->ifa_next) {
        // The list holds one entry per address, so an interface can appear several times, and an
        // entry without an address has a null pointer here.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || interfaceName != entry->ifa_name)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            address = text;
    }
    ::freeifaddrs(list);
    return address;
}

// The band from the channel's frequency as the kernel tells it.
WifiBand wifiBandOf(const std::string& interfaceName)
{
    // A name must leave room for the terminating zero in the request's fixed field. The request
    // starts zeroed, so copying only the name's own bytes leaves it terminated.
    if (interfaceName.empty() || interfaceName.size() >= IFNAMSIZ)
        return WifiBand::Unknown;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return WifiBand::Unknown;
    struct iwreq request {};
    std::memcpy(request.ifr_name, interfaceName.data(), interfaceName.size());
    WifiBand band = WifiBand::Unknown;
    if (::ioctl(fd, SIOCGIWFREQ, &request) == 0) {
        // The kernel gives the frequency as a mantissa and a power of ten: 2437 with exponent 6
        // becomes 2.437e9, the 2.4 GHz band, and 5180 with exponent 6 becomes 5.18e9, the 5 GHz
        // band.
        double hertz = request.u.freq.m;
        for (int i = 0; i < request.u.freq.e; ++i)
            hertz *= 10;
        // Small values are channel numbers, not frequencies.
        if (request.u.freq.e == 0 && request.u.freq.m < 1000)
            band = request.u.freq.m <= 14 ? WifiBand::GHz2_4 : WifiBand::GHz5;
        else if (hertz >= 2.3e9 && hertz < 2.6e9)
            band = WifiBand::GHz2_4;
        else if (hertz >= 4.9e9 && hertz < 6.0e9)
            band = WifiBand::GHz5;
    }
    ::close(fd);
    return band;
}

} // namespace

std::optional<WifiNetwork> LinuxReachabilitySource::queryJoinedNetwork(const std::string& interfaceName)
{
    auto kernel = queryWirelessExtensions(interfaceName);
    std::optional<WifiNetwork> joined = kernel;
    // An answer without an SSID is kept as a fallback, so its BSSID is not lost when
    // NetworkManager has nothing to tell.
    if (!kernel || kernel->ssid.empty()) {
        if (auto manager = NetworkManagerWifi::query(interfaceName))
            joined = manager;
    }
    if (joined) {
        joined->interfaceAddress = wifiInterfaceAddress(interfaceName);
        if (joined->band == WifiBand::Unknown)
            joined->band = wifiBandOf(interfaceName);
    }
    return joined;
}

std::optional<WifiNetwork> LinuxReachabilitySource::queryWirelessExtensions(const std::string& interfaceName)
{
    if (interfaceName.empty() || interfaceName.size() >= IFNAMSIZ)
        return std::nullopt;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    WifiNetwork network;
    bool answered = false;

    struct iwreq request {};
    std::memcpy(request.ifr_name, interfaceName.data(), interfaceName.size());
    char essid[IW_ESSID_MAX_SIZE + 1] = {};
    request.u.essid.pointer = essid;
    request.u.essid.length = IW_ESSID_MAX_SIZE;
    if (::ioctl(fd, SIOCGIWESSID, &request) == 0) {
        // The name is taken by its reported length, not up to a zero byte, since an SSID may hold
        // any bytes. The length is capped at the buffer's size.
        network.ssid.assign(essid, std::min<std::size_t>(request.u.essid.length, IW_ESSID_MAX_SIZE));
        answered = true;
    }

    struct iwreq apRequest {};
    std::memcpy(apRequest.ifr_name, interfaceName.data(), interfaceName.size());
    if (::ioctl(fd, SIOCGIWAP, &apRequest) == 0) {
        const auto* mac = reinterpret_cast<const unsigned char*>(apRequest.u.ap_addr.sa_data);
        char text[18];
        std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
        network.bssid = text;
        answered = true;
    }
    ::close(fd);
    // One answer of the two is enough; the field of the other stays as it was, and
    // queryJoinedNetwork() looks at the SSID to decide whether to ask further.
    if (!answered)
        return std::nullopt;
    return network;
}

void LinuxReachabilitySource::startMonitoring(std::function<void()> onChange)
{
    std::lock_guard lock(m_lock);
    m_onChange = std::move(onChange);
    // A call while the thread runs only replaces the callback, which the thread reads anew for
    // each batch. After a failed set-up below there is no thread, so a later call tries again.
    if (m_thread.joinable())
        return;
    // Non-blocking, because monitorLoop() reads until nothing is left and must then return to
    // poll().
    int nl = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (nl < 0)
        return;
    sockaddr_nl addr {};
    addr.nl_family = AF_NETLINK;
    addr.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(nl, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(nl);
        return;
    }
    int stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop < 0) {
        ::close(nl);
        return;
    }
    m_stopFd = stop;
    // The thread owns the netlink socket and closes it when its loop ends. The stop descriptor
    // stays with stopMonitoring(), which closes it after the join, so the thread never polls a
    // closed number.
    m_thread = std::thread([this, nl, stop] { monitorLoop(nl, stop); });
}

void LinuxReachabilitySource::stopMonitoring()
{
    // The thread and descriptor are moved out under the lock, but joined outside it: the
    // monitoring thread takes the same lock to copy the callback, and joining while holding it
    // could wait forever. A second call finds nothing left to stop.
    std::thread thread;
    int stop = -1;
    {
        std::lock_guard lock(m_lock);
        m_onChange = nullptr;
        thread = std::move(m_thread);
        stop = m_stopFd;
        m_stopFd = -1;
    }
    if (stop >= 0) {
        // The eventfd stays readable once written, so the stop is seen even when the thread is
        // busy and not yet back in poll().
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t w = ::write(stop, &one, sizeof one);
    }
    if (thread.joinable())
        thread.join();
    if (stop >= 0)
        ::close(stop);
}

void LinuxReachabilitySource::monitorLoop(int netlinkFd, int stopFd)
{
    std::vector<char> buffer(16384);
    for (;;) {
        pollfd fds[2] = { { netlinkFd, POLLIN, 0 }, { stopFd, POLLIN, 0 } };
        int n = ::poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Stop is looked at first, so pending network messages cannot delay the end.
        if (fds[1].revents)
            break;
        if (!(fds[0].revents & POLLIN))
            continue;
        bool any = false;
        // Empties the socket before notifying, so a burst, such as a link going down along with
        // its addresses and routes, gives one callback instead of one per message. The contents
        // are not parsed.
        for (;;) {
            ssize_t r = ::recv(netlinkFd, buffer.data(), buffer.size(), 0);
            if (r > 0) {
                any = true;
                continue;
            }
            // ENOBUFS means messages were lost: still a change worth a look.
            if (r < 0 && errno == ENOBUFS) {
                any = true;
                continue;
            }
            if (r < 0 && errno == EINTR)
                continue;
            break;
        }
        if (!any)
            continue;
        // The callback is copied and then run without the lock, so it may call startMonitoring()
        // itself. An empty one means monitoring is being stopped.
        std::function<void()> notify;
        {
            std::lock_guard lock(m_lock);
            notify = m_onChange;
        }
        if (notify)
            notify();
    }
    ::close(netlinkFd);
}

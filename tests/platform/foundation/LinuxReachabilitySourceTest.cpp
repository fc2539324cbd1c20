/*
 * Feeds LinuxReachabilitySource made-up routing tables and interface folders and checks the
 * network state it derives from them. FakeMachine writes the files under a temporary root that is
 * passed to the source, and a lambda answers the wireless query, so the table of cases does not
 * depend on the network of the machine running it. The last test does use the real kernel, and so
 * asserts only what holds on any network.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/LinuxReachabilitySource.h"
#include "tests/support/TestSupport.h"

using testsupport::writeFile;

namespace {

// The kernel's IPv4 route table opens with this heading row, so the fake one has it even when
// there are no routes.
const char* kRouteHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

std::string defaultRoute(const std::string& iface, int metric = 0, const char* flags = "0003")
{
    // Destination and mask are both zero, which matches every address and makes this a default
    // route. The flags are hexadecimal bits: 0003 is "up" plus "through a gateway".
    return iface + "\t00000000\t010200C0\t" + flags + "\t0\t0\t" + std::to_string(metric) + "\t00000000\t0\t0\t0\n";
}

std::string subnetRoute(const std::string& iface)
{
    // The destination and mask are not zero, so this route covers one subnet only and must not
    // count as a way out to the network.
    return iface + "\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
}

std::string ipv6Default(const std::string& iface)
{
    // An all-zero destination with prefix length 00 is the IPv6 default route. The fields that
    // follow are the source and its prefix length, the next hop, metric, reference count, use
    // count and flags, with the interface name last.
    return std::string(32, '0') + " 00 " + std::string(32, '0') + " 00 fe800000000000000000000000000001 00000400 00000001 "
        + "00000000 00450003 " + iface + "\n";
}

// The defaults describe a wired interface that is up, so a case spells out only what differs.
struct Interface {
    std::string name;
    std::string operstate { "up" };
    bool wireless { false };
    std::string uevent;
};

// Lays out a fake /proc and /sys under a temporary root.
class FakeMachine {
public:
    FakeMachine(const std::string& routes, const std::string& ipv6Routes, const std::vector<Interface>& interfaces)
    {
        writeFile(m_dir / "proc/net/route", std::string(kRouteHeader) + routes);
        writeFile(m_dir / "proc/net/ipv6_route", ipv6Routes);
        // Only the listed interfaces get a folder, so a route can also name one that has none.
        for (const auto& i : interfaces) {
            auto dir = m_dir / "sys/class/net" / i.name;
            writeFile(dir / "operstate", i.operstate + "\n");
            writeFile(dir / "uevent", i.uevent);
            // The folder's presence alone marks the interface as wireless; nothing is put in it.
            if (i.wireless)
                std::filesystem::create_directories(dir / "wireless");
        }
    }
    std::string root() const { return m_dir.path().string(); }

private:
    testsupport::TempDir m_dir;
};

} // namespace

TEST(LinuxReachabilitySourceTest, TheDefaultRoutesInterfaceDecides)
{
    const WifiNetwork home { "Home", "aa:bb:cc:dd:ee:ff" };
    // Names a network for wlan0 only, so the wifi field of the result also tells which interface
    // was chosen.
    auto query = [&](const std::string& iface) -> std::optional<WifiNetwork> {
        if (iface == "wlan0")
            return home;
        return std::nullopt;
    };
    struct Case {
        const char* name;
        std::string routes;
        std::string ipv6;
        std::vector<Interface> interfaces;
        NetworkStatus status;
        ReachabilityFlags flags;
        std::optional<WifiNetwork> wifi;
    };
    const Interface eth { "eth0" };
    const Interface wlan { "wlan0", "up", true };
    const Interface wwan { "usb0", "up", false, "DEVTYPE=wwan\nINTERFACE=usb0\n" };
    // In both metric cases the status and flags are the same, so only wifi shows the winner: with
    // wlan0 at 600 and eth0 at 100 the wired route wins and wifi is empty, while at 50 against 100
    // wlan0 wins and gives home. In the "down" case eth0 has the better metric, 10 against 20, but
    // usb0 is used because eth0 is not up. The wwan0 case has no uevent text, so the name has to
    // be enough. The last case puts a path in the name field, which must not be followed.
    const Case cases[] = {
        { "wired counts as Wi-Fi", defaultRoute("eth0") + subnetRoute("eth0"), "", { eth },
            NetworkStatus::ReachableViaWiFi, kReachabilityFlagsReachable, std::nullopt },
        { "wireless", defaultRoute("wlan0"), "", { wlan }, NetworkStatus::ReachableViaWiFi, kReachabilityFlagsReachable,
            home },
        { "mobile broadband", defaultRoute("usb0"), "", { wwan }, NetworkStatus::ReachableViaWWAN,
            kReachabilityFlagsReachable | kReachabilityFlagsIsWWAN, std::nullopt },
        { "wwan by name", defaultRoute("wwan0"), "", { { "wwan0" } }, NetworkStatus::ReachableViaWWAN,
            kReachabilityFlagsReachable | kReachabilityFlagsIsWWAN, std::nullopt },
        { "interface down", defaultRoute("eth0"), "", { { "eth0", "down" } }, NetworkStatus::NotReachable, 0,
            std::nullopt },
        { "no default route", subnetRoute("eth0"), "", { eth }, NetworkStatus::NotReachable, 0, std::nullopt },
        { "loopback only", defaultRoute("lo"), "", { { "lo" } }, NetworkStatus::NotReachable, 0, std::nullopt },
        { "reject route", defaultRoute("eth0", 0, "0201"), "", { eth }, NetworkStatus::NotReachable, 0, std::nullopt },
        { "ipv6 only", "", ipv6Default("wlan0"), { wlan }, NetworkStatus::ReachableViaWiFi, kReachabilityFlagsReachable,
            home },
        { "lowest metric wins", defaultRoute("wlan0", 600) + defaultRoute("eth0", 100), "", { eth, wlan },
            NetworkStatus::ReachableViaWiFi, kReachabilityFlagsReachable, std::nullopt },
        { "lowest metric wins the other way", defaultRoute("wlan0", 50) + defaultRoute("eth0", 100), "", { eth, wlan },
            NetworkStatus::ReachableViaWiFi, kReachabilityFlagsReachable, home },
        { "down route skipped for the next", defaultRoute("eth0", 10) + defaultRoute("usb0", 20), "",
            { { "eth0", "down" }, wwan }, NetworkStatus::ReachableViaWWAN,
            kReachabilityFlagsReachable | kReachabilityFlagsIsWWAN, std::nullopt },
        { "garbage lines ignored", "nonsense\n\t\t\n" + defaultRoute("eth0"), "junk\n", { eth },
            NetworkStatus::ReachableViaWiFi, kReachabilityFlagsReachable, std::nullopt },
        { "names that would leave /sys", defaultRoute("../../etc"), "", {}, NetworkStatus::NotReachable, 0,
            std::nullopt },
    };
    for (const auto& c : cases) {
        FakeMachine machine(c.routes, c.ipv6, c.interfaces);
        LinuxReachabilitySource source(machine.root(), query);
        NetworkState state = source.currentState();
        EXPECT_EQ(state.status, c.status) << c.name;
        EXPECT_EQ(state.flags, c.flags) << c.name;
        EXPECT_EQ(state.wifi, c.wifi) << c.name;
        // The radio technology stays empty even in the mobile broadband cases.
        EXPECT_EQ(state.radioAccessTechnology, "") << c.name;
    }
}

TEST(LinuxReachabilitySourceTest, MissingProcFilesMeanNotReachable)
{
    testsupport::TempDir empty;
    // The root has no proc folder at all, which must read as no network and not as a failure.
    LinuxReachabilitySource source(empty.path().string());
    EXPECT_EQ(source.currentState(), NetworkState::notReachable());
    EXPECT_FALSE(source.defaultRouteInterface());
}

TEST(LinuxReachabilitySourceTest, TheRealKernelAnswersOrDeclinesCleanly)
{
    // Loopback is no wireless interface; over-long names are refused before the kernel.
    EXPECT_FALSE(LinuxReachabilitySource::queryWirelessExtensions("lo"));
    EXPECT_FALSE(LinuxReachabilitySource::queryWirelessExtensions(std::string(64, 'x')));
    EXPECT_FALSE(LinuxReachabilitySource::queryWirelessExtensions(""));

    // Watching the routing socket starts and stops without waiting for events.
    LinuxReachabilitySource source;
    // Several rounds, to show that a source can be started again after it was stopped.
    for (int i = 0; i < 3; ++i) {
        source.startMonitoring([] {});
        source.stopMonitoring();
    }
    NetworkState state = source.currentState();
    // The real network is unknown here, so the check is only that the two fields agree: not
    // reachable exactly when no flag is set.
    EXPECT_EQ(state.status == NetworkStatus::NotReachable, state.flags == 0);
}

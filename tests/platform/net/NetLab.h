#pragma once
// NetLab: a small network built for one test process out of network
// namespaces joined by veth pairs:
//
//   client 10.77.1.2 --- 10.77.1.1 router 10.77.2.1 --- 10.77.2.2 server
//
// The router forwards and drops 10.77.9.0/24 silently (a host that never
// answers); the client's own table refuses 10.77.8.0/24, so a send there
// fails at once (kRefused); the server runs dnsmasq for the lab's names and mosquitto.
// Echo is allowed to every group inside the namespaces. Names carry the
// process id, so parallel runs never meet, and a lab left behind by a
// process that died is removed by the next one. Every resource goes when
// the lab does; a test that cannot build one skips, saying why.
//
//   auto lab = NetLab::build();          // nullptr: NetLab::whyNot()
//   lab->enterClient();                  // this thread now lives in the client
//   NetLab::capture(lab->run("client", "dig +short @10.77.2.2 api.lab.test"))
//
// Thread-safety: build and destroy on one thread; enterClient() moves
// only the calling thread (and threads it starts later).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class NetLab {
public:
    static constexpr const char* kClient = "10.77.1.2";
    static constexpr const char* kRouterNear = "10.77.1.1";
    static constexpr const char* kRouterFar = "10.77.2.1";
    static constexpr const char* kServer = "10.77.2.2";
    static constexpr const char* kSilent = "10.77.9.9";
    static constexpr const char* kRefused = "10.77.8.8";
    // The standard hosts of the lab's world, all on the server.
    static constexpr const char* kApiHost = "api.lab.test";
    static constexpr const char* kMqttHost = "mqtt.lab.test";
    static constexpr const char* kImageHost = "images.lab.test";
    static constexpr const char* kWebHost = "www.lab.test";
    static constexpr const char* kSearchHost = "search.lab.test";
    static constexpr const char* kVendorHost = "vendor.lab.test";
    static constexpr const char* kSilentHost = "silent.lab.test";
    // The lab's answers take real time. A probe holds the clock while it
    // waits (PeerActivity) for a second or so of real time; past that a
    // test moves its manual clock by kClockStep after each kRealPause at
    // most (waitMovingClock), so a late answer still has a tenth of its
    // time-out in real time.
    static constexpr double kClockStep = 0.1;
    static constexpr double kRealPause = 0.01;

    static std::unique_ptr<NetLab> build()
    {
        whyNotText().clear();
        if (::geteuid() != 0)
            return fail("the network lab needs root (network namespaces)");
        for (const char* tool : { "ip", "dnsmasq", "dig" })
            if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
                return fail(std::string(tool) + " is not installed (scripts/packages.txt)");
        removeOrphans();
        std::unique_ptr<NetLab> lab(new NetLab);
        if (!lab->setUp())
            return nullptr;
        return lab;
    }
    static const std::string& whyNot() { return whyNotText(); }

    ~NetLab()
    {
        leaveClient();
        for (pid_t pid : m_children) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        for (const char* role : { "c", "r", "s" })
            sh("ip netns del " + ns(role) + " 2>/dev/null");
        std::remove(m_mosquittoConf.c_str());
    }

    std::string ns(const std::string& role) const { return m_prefix + role; }

    // The calling thread joins the client namespace until leaveClient().
    bool enterClient()
    {
        if (m_home < 0)
            m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        int fd = ::open(("/var/run/netns/" + ns("c")).c_str(), O_RDONLY | O_CLOEXEC);
        bool ok = fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    }
    void leaveClient()
    {
        if (m_home >= 0) {
            ::setns(m_home, CLONE_NEWNET);
            ::close(m_home);
            m_home = -1;
        }
    }
    // Joins the client namespace from any thread (for threads a test starts).
    static bool joinNamespace(const std::string& name)
    {
        int fd = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        bool ok = fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    }

    // The output of a command run inside a namespace ("client", "router", "server").
    std::string run(const std::string& role, const std::string& command) const
    {
        return capture("ip netns exec " + ns(role.substr(0, 1)) + " " + command + " 2>&1");
    }
    static std::string capture(const std::string& command)
    {
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                out.append(buffer, n);
            ::pclose(pipe);
        }
        return out;
    }
    static bool hasLine(const std::string& text, const std::string& line)
    {
        std::istringstream lines(text);
        for (std::string each; std::getline(lines, each);)
            if (each == line)
                return true;
        return false;
    }
    static bool has(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

private:
    NetLab()
        : m_prefix("jvl" + std::to_string(::getpid()))
    {
    }

    static std::string& whyNotText()
    {
        static std::string text;
        return text;
    }
    static std::unique_ptr<NetLab> fail(const std::string& why)
    {
        whyNotText() = why;
        return nullptr;
    }
    static int sh(const std::string& command) { return std::system(command.c_str()); }

    // Labs of processes that are gone (killed before their clean-up).
    static void removeOrphans()
    {
        std::istringstream names(capture("ip netns list 2>/dev/null"));
        std::string name;
        while (names >> name) {
            if (name.rfind("jvl", 0) != 0 || name.size() < 5)
                continue;
            std::string digits = name.substr(3, name.size() - 4);
            if (digits.find_first_not_of("0123456789") != std::string::npos || digits.empty())
                continue;
            pid_t pid = pid_t(std::stol(digits));
            if (::kill(pid, 0) != 0)
                sh("ip netns del " + name + " 2>/dev/null");
        }
    }

    bool step(const std::string& command)
    {
        if (sh(command + " >/dev/null 2>&1") == 0)
            return true;
        whyNotText() = "network lab set-up failed at: " + command;
        return false;
    }

    bool setUp()
    {
        const std::string c = ns("c"), r = ns("r"), s = ns("s");
        const std::string a = m_prefix + "a", b = m_prefix + "b", x = m_prefix + "x", y = m_prefix + "y";
        const std::vector<std::string> commands {
            "ip netns add " + c,
            "ip netns add " + r,
            "ip netns add " + s,
            "ip link add " + a + " netns " + c + " type veth peer name " + b + " netns " + r,
            "ip link add " + x + " netns " + r + " type veth peer name " + y + " netns " + s,
            "ip -n " + c + " addr add 10.77.1.2/24 dev " + a,
            "ip -n " + r + " addr add 10.77.1.1/24 dev " + b,
            "ip -n " + r + " addr add 10.77.2.1/24 dev " + x,
            "ip -n " + s + " addr add 10.77.2.2/24 dev " + y,
            "ip -n " + c + " link set lo up",
            "ip -n " + r + " link set lo up",
            "ip -n " + s + " link set lo up",
            "ip -n " + c + " link set " + a + " up",
            "ip -n " + r + " link set " + b + " up",
            "ip -n " + r + " link set " + x + " up",
            "ip -n " + s + " link set " + y + " up",
            "ip -n " + c + " route add default via 10.77.1.1",
            "ip -n " + s + " route add default via 10.77.2.1",
            "ip -n " + r + " route add blackhole 10.77.9.0/24",
            "ip -n " + c + " route add prohibit 10.77.8.0/24",
            "ip netns exec " + r + " sysctl -qw net.ipv4.ip_forward=1",
            // Every probe of a test gets its answer: no ICMP error rate limit.
            "ip netns exec " + r + " sysctl -qw net.ipv4.icmp_ratelimit=0",
            "ip netns exec " + s + " sysctl -qw net.ipv4.icmp_ratelimit=0",
            "ip netns exec " + c + " sysctl -qw net.ipv4.ping_group_range='0 2147483647'",
            "ip netns exec " + s + " sysctl -qw net.ipv4.ping_group_range='0 2147483647'",
        };
        for (const auto& command : commands)
            if (!step(command))
                return false;
        std::string hosts;
        for (const char* host : { kApiHost, kMqttHost, kImageHost, kWebHost, kSearchHost, kVendorHost })
            hosts += " --host-record=" + std::string(host) + "," + kServer;
        hosts += std::string(" --host-record=") + kSilentHost + "," + kSilent;
        if (!spawn("ip netns exec " + s + " dnsmasq --keep-in-foreground --conf-file=/dev/null --no-resolv --no-hosts"
                " --bind-interfaces --listen-address=10.77.2.2 --local=/lab.test/ --user=root --pid-file=" + hosts))
            return false;
        m_mosquittoConf = "/tmp/" + m_prefix + "-mosquitto.conf";
        std::ofstream(m_mosquittoConf) << "listener 1883 10.77.2.2\nallow_anonymous true\nset_tcp_nodelay true\n";
        if (has("mosquitto") && !spawn("ip netns exec " + s + " mosquitto -c " + m_mosquittoConf))
            return false;
        // dnsmasq answers once it has bound; dig's own wait is the pace.
        // Before that dig reports the refusal, which names the server too:
        // only an answer line of its own is the address.
        for (int i = 0; i < 50; ++i)
            if (hasLine(run("client", "dig +short +time=1 +tries=1 @10.77.2.2 " + std::string(kApiHost)), kServer))
                return true;
        whyNotText() = "dnsmasq in the lab did not answer";
        return false;
    }

    bool spawn(const std::string& command)
    {
        // Nothing allocates between fork and exec: other threads may hold the heap's lock.
        const std::string line = "exec " + command;
        pid_t pid = ::fork();
        if (pid == 0) {
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid < 0) {
            whyNotText() = "cannot start: " + command;
            return false;
        }
        m_children.push_back(pid);
        return true;
    }

    std::string m_prefix;
    std::vector<pid_t> m_children;
    std::string m_mosquittoConf;
    int m_home { -1 };
};

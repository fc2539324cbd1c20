#include "tools/devicesim/DeviceSimBroker.h"
#include "tools/devicesim/DeviceSimErrorDomain.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <pwd.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProgramSpawn.h"

namespace {


Status writeText(const std::filesystem::path& path, const std::string& text, std::filesystem::perms perms)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        return makeError(kDeviceSimErrorDomain, 10, "cannot write " + path.string());
    std::error_code ignored;
    std::filesystem::permissions(path, perms, ignored);
    return {};
}

// Runs a program to its end; its exit status, or -1.
int runToEnd(const std::string& program, std::vector<std::string> arguments, const std::filesystem::path& logPath)
{
    ProgramSpawn spawn;
    spawn.arguments = { program };
    spawn.arguments.insert(spawn.arguments.end(), arguments.begin(), arguments.end());
    spawn.outputFile = logPath.string();
    auto pid = spawnProgram(spawn);
    if (!pid)
        return -1;
    int status = 0;
    while (waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string findProgram(const std::string& name)
{
    for (const char* folder : { "/usr/sbin/", "/usr/local/sbin/", "/usr/bin/", "/usr/local/bin/" }) {
        std::string candidate = std::string(folder) + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    if (const char* path = std::getenv("PATH")) {
        std::stringstream folders(path);
        std::string folder;
        while (std::getline(folders, folder, ':')) {
            std::string candidate = folder + "/" + name;
            if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
    }
    return name;
}

} // namespace

DeviceSimBroker::DeviceSimBroker(Options options)
    : m_options(std::move(options))
    , m_port(m_options.port)
{
}

DeviceSimBroker::~DeviceSimBroker()
{
    stop();
}

namespace {

// A chosen port stays bound by this process, sharing its address and never
// listening: another program's bind fails on it until this one ends, while
// mosquitto's listener (which shares addresses) binds it beside the hold, at
// its start and at every restart. The oldest holds go past a bound.
void keepForBroker(int fd)
{
    static std::mutex lock;
    static std::deque<int> held;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    std::lock_guard guard(lock);
    held.push_back(fd);
    if (held.size() > 256) {
        ::close(held.front());
        held.pop_front();
    }
}

// Bound without sharing, so a port another process holds or listens on
// fails here.
bool bindable(const std::string& host, std::uint16_t wanted, std::uint16_t* chosen)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(wanted);
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    socklen_t length = sizeof address;
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (!ok) {
        ::close(fd);
        return false;
    }
    *chosen = ntohs(address.sin_port);
    keepForBroker(fd);
    return true;
}

// The lowest port the kernel hands to outgoing connections.
unsigned ephemeralLow()
{
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    unsigned low = 0;
    range >> low;
    return low > 0 ? low : 32768;
}

} // namespace

std::uint16_t DeviceSimBroker::freePort(const std::string& host)
{
    // Below the kernel's own range: a port taken from it is the next one an
    // outgoing connection of a busy machine may be given before the
    // listener binds it.
    unsigned high = std::min(ephemeralLow(), 65536u);
    unsigned low = 20000;
    std::uint16_t port = 0;
    if (high > low + 100) {
        std::random_device seed;
        std::mt19937 pick(seed());
        std::uniform_int_distribution<unsigned> in(low, high - 1);
        for (int attempt = 0; attempt < 64; ++attempt)
            if (bindable(host, static_cast<std::uint16_t>(in(pick)), &port))
                return port;
    }
    return bindable(host, 0, &port) ? port : 0;
}

std::string DeviceSimBroker::executable() const
{
    return m_options.mosquittoPath.empty() ? findProgram("mosquitto") : m_options.mosquittoPath;
}

Status DeviceSimBroker::writeFiles()
{
    const auto& dir = m_options.workDir;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        return makeError(kDeviceSimErrorDomain, 10, "cannot create " + dir.string());
    auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    std::ostringstream config;
    // Started as root, mosquitto would switch to its own user, which may not
    // read our files; stay the user we are.
    if (geteuid() == 0) {
        if (passwd* entry = getpwuid(geteuid()))
            config << "user " << entry->pw_name << "\n";
    }
    config << "per_listener_settings false\n";
    // Without TCP_NODELAY a small write waits for the peer's delayed ACK
    // when the broker has just sent that client something else: some 40 ms
    // on a report that follows the acknowledgement of the command it
    // answers.
    config << "set_tcp_nodelay true\n";
    // Bursts are let through whole rather than 20 in flight.
    if (m_tunedForLoad)
        config << "max_inflight_messages 0\n"
               << "max_queued_messages 100000\n";
    config << "persistence false\n"
           << "log_dest stderr\n"
           << "log_type error\nlog_type warning\nlog_type notice\n"
           << "listener " << m_port << " " << m_options.host << "\n";
    if (!m_options.certificatePem.empty()) {
        JV_TRY_STATUS(writeText(dir / "broker-cert.pem", m_options.certificatePem, ownerOnly));
        JV_TRY_STATUS(writeText(dir / "broker-key.pem", m_options.privateKeyPem, ownerOnly));
        config << "certfile " << (dir / "broker-cert.pem").string() << "\n"
               << "keyfile " << (dir / "broker-key.pem").string() << "\n"
               << "tls_version tlsv1.2\n";
    }
    if (m_options.users.empty()) {
        config << "allow_anonymous true\n";
    } else {
        std::ostringstream passwords;
        for (const auto& [user, password] : m_options.users)
            passwords << user << ":" << password << "\n";
        auto passwordFile = dir / "broker-passwords";
        JV_TRY_STATUS(writeText(passwordFile, passwords.str(), ownerOnly));
        // Hashes the plain entries in place.
        if (runToEnd(findProgram("mosquitto_passwd"), { "-U", passwordFile.string() }, dir / "broker.log") != 0)
            return makeError(kDeviceSimErrorDomain, 11, "mosquitto_passwd failed: " + log());
        config << "allow_anonymous false\n"
               << "password_file " << passwordFile.string() << "\n";
    }
    JV_TRY_STATUS(writeText(dir / "mosquitto.conf", config.str(), ownerOnly));
    m_filesWritten = true;
    return {};
}

bool DeviceSimBroker::accepts() const
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    inet_pton(AF_INET, m_options.host.c_str(), &address.sin_addr);
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Whether the child itself holds the listening socket on the port: another
// process's listener there (a port taken between freePort() and the bind)
// also accepts connections, and would pass for this broker.
bool DeviceSimBroker::ownsListener() const
{
    // Until its exec the child is a copy of this process, holding copies of
    // our sockets: another listener of ours would pass for its own.
    std::error_code unread;
    auto childProgram = std::filesystem::read_symlink("/proc/" + std::to_string(m_pid) + "/exe", unread);
    if (unread || childProgram == std::filesystem::read_symlink("/proc/self/exe", unread))
        return false;
    std::ifstream table("/proc/" + std::to_string(m_pid) + "/net/tcp");
    std::set<std::string> inodes;
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        auto colon = local.find(':');
        if (state != "0A" || colon == std::string::npos)
            continue;
        if (std::strtoul(local.c_str() + colon + 1, nullptr, 16) == m_port)
            inodes.insert("socket:[" + inode + "]");
    }
    if (inodes.empty())
        return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(m_pid) + "/fd", error)) {
        std::error_code unreadable;
        auto target = std::filesystem::read_symlink(entry.path(), unreadable);
        if (!unreadable && inodes.contains(target.string()))
            return true;
    }
    return false;
}

Status DeviceSimBroker::start()
{
    if (m_pid > 0)
        return {};
    bool portChosenHere = m_port == 0;
    if (m_port == 0)
        m_port = freePort(m_options.host);
    if (m_port == 0)
        return makeError(kDeviceSimErrorDomain, 12, "no free port");
    bool ownConfig = m_options.configFile.empty();
    // A port chosen here can be taken by another process before mosquitto
    // binds it: then a fresh one is tried. A restart keeps its port.
    const int attempts = portChosenHere && ownConfig ? 4 : 1;
    for (int attempt = 1;; ++attempt) {
        auto launched = launch(ownConfig);
        if (launched || attempt >= attempts || !m_endedAtStart)
            return launched;
        m_port = freePort(m_options.host);
        m_filesWritten = false;
        if (m_port == 0)
            return makeError(kDeviceSimErrorDomain, 12, "no free port");
    }
}

Status DeviceSimBroker::launch(bool ownConfig)
{
    m_endedAtStart = false;
    if (ownConfig && !m_filesWritten)
        JV_TRY_STATUS(writeFiles());
    if (!ownConfig) {
        std::error_code error;
        std::filesystem::create_directories(m_options.workDir, error);
    }
    std::string program = executable();
    std::string configPath = ownConfig ? (m_options.workDir / "mosquitto.conf").string() : m_options.configFile.string();
    std::string logPath = (m_options.workDir / "broker.log").string();
    // The broker must not outlive a test that crashed; and it takes
    // SIGTERM even when the calling thread had it blocked.
    ProgramSpawn spawn;
    spawn.arguments = { program, "-c", configPath };
    spawn.outputFile = logPath;
    spawn.parentDeathSignal = SIGTERM;
    auto spawned = spawnProgram(spawn);
    if (!spawned)
        return makeError(kDeviceSimErrorDomain, 13, "cannot start mosquitto: " + spawned.error().message());
    pid_t pid = *spawned;
    m_pid = pid;
    bool exited = false;
    bool ready = NSRunLoop::runUntil(
        [&] {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                exited = true;
                return true;
            }
            return accepts() && ownsListener();
        },
        m_options.startTimeoutSeconds);
    if (exited) {
        m_pid = -1;
        m_endedAtStart = true;
        return makeError(kDeviceSimErrorDomain, 14, "mosquitto ended at start: " + log());
    }
    if (!ready) {
        stop();
        return makeError(kDeviceSimErrorDomain, 15, "mosquitto did not accept connections: " + log());
    }
    return {};
}

void DeviceSimBroker::kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

void DeviceSimBroker::freeze()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGSTOP);
}

void DeviceSimBroker::resume()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGCONT);
}

void DeviceSimBroker::stop()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    // A frozen broker takes its SIGTERM once it runs again.
    ::kill(m_pid, SIGCONT);
    // A broker that does not take its SIGTERM must not hold its owner (and a
    // whole test run) forever: after 10 s it is killed.
    int status = 0;
    for (int tick = 0; tick < 1000; ++tick) {
        pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid || (done < 0 && errno != EINTR)) {
            m_pid = -1;
            return;
        }
        struct timespec pause { 0, 10'000'000 };
        nanosleep(&pause, nullptr);
    }
    ::kill(m_pid, SIGKILL);
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

std::string DeviceSimBroker::log() const
{
    std::ifstream in(m_options.workDir / "broker.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

#include "tests/support/TestSupport.h"
#include "tests/support/ClockWaits.h"

#include <algorithm>
#include <chrono>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PeerActivity.h"
#include "platform/foundation/URLLoadActivity.h"
#include "platform/foundation/WorkerActivity.h"

namespace testsupport {

TempDir::TempDir()
{
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("jvtest-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            m_path = candidate;
            break;
        }
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

SilentPort::SilentPort()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_fd, 64) == 0
        && ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
}

SilentPort::~SilentPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string SilentPort::url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(m_port) + path; }

std::filesystem::path sourceDir()
{
    if (const char* dir = std::getenv("JV_SOURCE_DIR"))
        return dir;
    return JV_SOURCE_DIR_DEFAULT;
}

std::filesystem::path builtProgram(const std::string& relative) { return std::filesystem::path(JV_BUILD_DIR_DEFAULT) / relative; }

void writeFile(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool peersQuiet()
{
    return URLLoadActivity::runningTaskCount() == 0 && PeerActivity::runningCount() == 0;
}

bool waitMovingClock(ManualClock& clock, const std::function<bool()>& done, double step, double seconds, double quietRealWait)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        // A short real wait for answers and for work of other threads; with
        // nothing under way, only a look at what the sockets brought.
        if (NSRunLoop::runUntil(done, workQuiet() ? quietRealWait : 0.01))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        clock.advanceIf(peersQuiet, step);
    }
}

void advanceInSteps(ManualClock& clock, double seconds, double step, double maxRealWaitPerStep)
{
    for (double moved = 0; moved < seconds; moved += step) {
        NSRunLoop::runUntil(peersQuiet, maxRealWaitPerStep);
        clock.advance(std::min(step, seconds - moved));
        NSRunLoop::runUntilIdle();
    }
    NSRunLoop::runUntil(peersQuiet, maxRealWaitPerStep);
    NSRunLoop::runUntilIdle();
}

bool workQuiet() { return peersQuiet() && WorkerActivity::tasksInHand() == 0; }

bool settleWork(double maxRealWait)
{
    return NSRunLoop::runUntil([] { return workQuiet() && NSRunLoop::runUntilIdle() == 0 && workQuiet(); }, maxRealWait);
}

bool settleWorkAnd(const std::function<bool()>& atRest, double maxRealWait)
{
    return NSRunLoop::runUntil(
        [&] { return workQuiet() && NSRunLoop::runUntilIdle() == 0 && workQuiet() && atRest(); }, maxRealWait);
}

bool settleQueues(double maxRealWait)
{
    auto idle = [] { return WorkerActivity::tasksInHand() == 0; };
    return NSRunLoop::runUntil([&] { return idle() && NSRunLoop::runUntilIdle() == 0 && idle(); }, maxRealWait);
}

bool advanceUntil(ManualClock& clock, const std::function<bool()>& done, double step, int maxSteps,
    double maxRealWaitPerStep)
{
    for (int i = 0; i < maxSteps; ++i) {
        settleWork(maxRealWaitPerStep);
        if (done())
            return true;
        clock.advance(step);
    }
    settleWork(maxRealWaitPerStep);
    return done();
}

void advanceSettled(ManualClock& clock, double seconds, double step, double maxRealWaitPerStep)
{
    for (double moved = 0; moved < seconds; moved += step) {
        settleWork(maxRealWaitPerStep);
        clock.advance(std::min(step, seconds - moved));
    }
    settleWork(maxRealWaitPerStep);
}

void advanceAfterLoads(ManualClock& clock, double seconds, double maxRealWait)
{
    NSRunLoop::runUntil(peersQuiet, maxRealWait);
    clock.advance(seconds);
}

} // namespace testsupport

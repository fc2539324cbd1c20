/*
 * Supplies tests with temporary folders, a silent local port, file helpers and waits for
 * background work. The waits share one idea of rest: no URL load, peer or worker task in progress,
 * and nothing left for the main run loop. Those that drive a ManualClock let work settle before
 * each step, with a limit in real time; when that runs out, waitMovingClock gives up, while
 * advanceUntil and advanceSettled step on.
 */
#include "tests/support/TestSupport.h"
#include "tests/support/ClockWaits.h"

#include <algorithm>
#include <chrono>

#include <cstdio>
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
        // False for a name that already exists, so a folder is never shared: the loop draws
        // another number.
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

// Binding to port 0 lets the kernel choose a free port, which getsockname reads back. Nothing here
// accepts: the kernel completes connections into the backlog, so a client connects and then gets
// no answer.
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
    // A file that cannot be opened reads as an empty string, the same as an empty file.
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
    // Real time only as a safety net: a wait that runs into it fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto realLeft = [&] { return std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count(); };
    // `done()` may act (a tap that waits for its screen): it is asked once a look.
    bool met = false;
    // Keeps the answer in `met`, so the code after a wait can tell "done" from "merely settled"
    // without asking done() again.
    auto look = [&] { return met = done(); };
    // Quiet is asked again after the run loop, since work may have started while it was being
    // drained.
    auto settled = [] { return workQuiet() && NSRunLoop::runUntilIdle() == 0 && workQuiet(); };
    while (true) {
        // Whatever a peer or a queue's thread has on its way lands before
        // the clock moves, however slow the machine.
        NSRunLoop::runUntil([&] { return look() || settled(); }, std::max(realLeft(), 0.0));
        if (met)
            return true;
        if (realLeft() <= 0) {
            // What holds the clock now, for the failure this makes.
            std::fprintf(stderr, "waitMovingClock: not done within %.0f s of real time (held now by URL loads %zu, peers %zu, tasks %zu)\n",
                seconds, URLLoadActivity::runningTaskCount(), PeerActivity::runningCount(), WorkerActivity::tasksInHand());
            return look();
        }
        // A peer on a link that holds nothing (a camera's keep-alives) gets
        // its short look at the sockets.
        if (NSRunLoop::runUntil(look, quietRealWait))
            return true;
        // The condition goes along with the step because the short wait above may have let new
        // work begin.
        clock.advanceIf(workQuiet, step);
    }
}

bool workQuiet() { return peersQuiet() && WorkerActivity::tasksInHand() == 0; }

bool settleWork(double maxRealWait)
{
    return NSRunLoop::runUntil([] { return workQuiet() && NSRunLoop::runUntilIdle() == 0 && workQuiet(); }, maxRealWait);
}

bool settleWorkAnd(const std::function<bool()>& atRest, double maxRealWait)
{
    // atRest is asked last, and only once the work is quiet, so it sees the state that work left
    // behind.
    return NSRunLoop::runUntil(
        [&] { return workQuiet() && NSRunLoop::runUntilIdle() == 0 && workQuiet() && atRest(); }, maxRealWait);
}

bool settleQueues(double maxRealWait)
{
    // Loads and peers are left out, so this can succeed while a connection stays open.
    auto idle = [] { return WorkerActivity::tasksInHand() == 0; };
    return NSRunLoop::runUntil([&] { return idle() && NSRunLoop::runUntilIdle() == 0 && idle(); }, maxRealWait);
}

bool advanceUntil(ManualClock& clock, const std::function<bool()>& done, double step, int maxSteps,
    double maxRealWaitPerStep)
{
    // done() is asked before each step and once after the last: with step 0.5 and maxSteps 4, up
    // to five times over 2 seconds of clock time.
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
    // The last step is cut to fit: 1 second in steps of 0.4 moves 0.4, 0.4 and 0.2. `step` must be
    // positive for the loop to end.
    for (double moved = 0; moved < seconds; moved += step) {
        settleWork(maxRealWaitPerStep);
        clock.advance(std::min(step, seconds - moved));
    }
    settleWork(maxRealWaitPerStep);
}

} // namespace testsupport

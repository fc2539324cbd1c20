/*
 * Finds this process's live children by scanning /proc, sends them SIGTERM, polls until none runs
 * or the time is up, then sends SIGKILL to the rest. Each poll scans afresh, so nothing is
 * remembered between rounds. No child is reaped here; one that has become a zombie simply drops
 * out of the next scan.
 */
#include "tests/support/LeftChildren.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

struct Child {
    pid_t pid;
    char state;
};

// From /proc/<pid>/stat: "pid (comm) state ppid ...", where comm may hold
// spaces and parentheses.
std::vector<Child> childrenOf(pid_t parent)
{
    std::vector<Child> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line))
            continue;
        // The last ')' ends comm even if comm holds one: in "42 (a) b) S 7 1" it is at index 8,
        // the state at 10 and the ppid at 12.
        auto close = line.rfind(')');
        if (close == std::string::npos || close + 4 >= line.size())
            continue;
        char state = line[close + 2];
        pid_t ppid = static_cast<pid_t>(std::atol(line.c_str() + close + 4));
        if (ppid == parent)
            found.push_back({ static_cast<pid_t>(std::stol(name)), state });
    }
    return found;
}

// Running ones only: a zombie has written its last byte.
std::vector<pid_t> runningChildren()
{
    std::vector<pid_t> running;
    for (const auto& child : childrenOf(getpid())) {
        // Left unreaped: the owner of its id waits for it.
        if (child.state != 'Z' && child.state != 'X')
            running.push_back(child.pid);
    }
    return running;
}

} // namespace

int endLeftChildren(double seconds)
{
    auto left = runningChildren();
    const int count = static_cast<int>(left.size());
    for (pid_t pid : left)
        kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!left.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A child first seen here gets no SIGTERM and is not in the count, but is waited for and
        // killed like the others.
        left = runningChildren();
    }
    for (pid_t pid : left)
        kill(pid, SIGKILL);
    // SIGKILL takes effect a moment later; by default this wait ends at most about 7 seconds after
    // the SIGTERMs.
    while (!runningChildren().empty() && std::chrono::steady_clock::now() < deadline + std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return count;
}

} // namespace testsupport

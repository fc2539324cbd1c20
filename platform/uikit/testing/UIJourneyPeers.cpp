/*
 * Stops and resumes other processes by name through signals. A name is looked up in an environment
 * variable, the signal is sent, and the call then waits for the kernel to show its effect. Stopped
 * processes are remembered by pid, so thawAll can resume them without looking up names again.
 */
#include "platform/uikit/testing/UIJourneyPeers.h"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include "platform/foundation/ProcessInfo.h"

namespace {

std::set<pid_t>& frozenPeers()
{
    // Allocated and never destroyed, so the set can still be used while other statics are torn
    // down at exit.
    static auto& peers = *new std::set<pid_t>();
    return peers;
}

// The variable holds words of the form name=pid, such as "server=4121 client=4122". A malformed
// entry is passed over and the search goes on.
Result<pid_t> peerProcess(const std::string& peer)
{
    std::istringstream words(ProcessInfo::environmentValue(UIJourneyPeers::kPeersVariable).value_or(""));
    std::string word;
    while (words >> word) {
        auto equals = word.find('=');
        if (equals == std::string::npos || word.substr(0, equals) != peer)
            continue;
        char* end = nullptr;
        long pid = std::strtol(word.c_str() + equals + 1, &end, 10);
        // kill treats 0 and negative numbers as groups of processes, and 1 is the init process, so
        // only larger pids count.
        if (pid > 1 && end && *end == '\0')
            return pid_t(pid);
    }
    return makeError("UIJourneyPlayer", 11, "the world names no peer \"" + peer + "\"");
}

// Whether the kernel shows the process stopped by a signal.
bool isStopped(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself contain spaces or parentheses, so the
    // last one is the mark: in "4121 (my app) T 1" the state letter follows two characters later.
    // A process that is gone gives empty text and counts as not stopped.
    auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && (text[close + 2] == 'T' || text[close + 2] == 't');
}

Status signalPeer(const std::string& peer, int signal)
{
    JV_TRY(pid_t pid, peerProcess(peer));
    if (::kill(pid, signal) != 0)
        return makeError("UIJourneyPlayer", 11, "no signal reaches \"" + peer + "\": " + std::strerror(errno));
    // A signal is delivered a moment later on a busy machine: the step that
    // follows meets the peer as the signal leaves it.
    bool stop = signal == SIGSTOP;
    // The wait is bounded, so a process that does not change state holds the caller for five
    // seconds at most.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (isStopped(pid) != stop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (signal == SIGSTOP)
        frozenPeers().insert(pid);
    else
        frozenPeers().erase(pid);
    return {};
}

} // namespace

namespace UIJourneyPeers {

Status freeze(const std::string& peer) { return signalPeer(peer, SIGSTOP); }

Status thaw(const std::string& peer) { return signalPeer(peer, SIGCONT); }

void thawAll()
{
    for (pid_t pid : frozenPeers())
        ::kill(pid, SIGCONT);
    frozenPeers().clear();
}

} // namespace UIJourneyPeers

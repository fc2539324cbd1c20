#include "platform/uikit/testing/UIJourneyPeers.h"

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <sstream>

#include "platform/foundation/ProcessInfo.h"

namespace {

std::set<pid_t>& frozenPeers()
{
    static auto& peers = *new std::set<pid_t>();
    return peers;
}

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
        if (pid > 1 && end && *end == '\0')
            return pid_t(pid);
    }
    return makeError("UIJourneyPlayer", 11, "the world names no peer \"" + peer + "\"");
}

Status signalPeer(const std::string& peer, int signal)
{
    JV_TRY(pid_t pid, peerProcess(peer));
    if (::kill(pid, signal) != 0)
        return makeError("UIJourneyPlayer", 11, "no signal reaches \"" + peer + "\": " + std::strerror(errno));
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

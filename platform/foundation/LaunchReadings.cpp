#include "platform/foundation/LaunchReadings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/DamagedFile.h"

namespace LaunchReadings {

namespace {

// A line of the marker: "<path>" a file this launch read, "!<path>" one the
// launch before it also died reading. Paths are absolute, so never start
// with '!'.
constexpr char kSuspect = '!';

struct State {
    std::mutex lock;
    std::string markerPath;
    int fd { -1 };
    std::set<std::string> noted;
};

State& state()
{
    static State* s = new State;
    return *s;
}

void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += std::size_t(n);
    }
}

// The regular file `path` names inside `root`, reached from the root's real
// path one component at a time without following a link; nullopt for
// anything else.
std::optional<std::string> storeFileInside(const std::string& root, const std::string& realRoot, const std::string& path)
{
    std::string rest;
    for (const std::string& prefix : { root, realRoot })
        if (!prefix.empty() && path.size() > prefix.size() + 1 && path.starts_with(prefix) && path[prefix.size()] == '/') {
            rest = path.substr(prefix.size() + 1);
            break;
        }
    if (rest.empty())
        return std::nullopt;
    std::string at = realRoot;
    for (std::size_t from = 0;;) {
        std::size_t slash = rest.find('/', from);
        std::string part = rest.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;
        at += "/" + part;
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0)
            return std::nullopt;
        if (slash == std::string::npos)
            return S_ISREG(st.st_mode) ? std::optional(at) : std::nullopt;
        if (!S_ISDIR(st.st_mode))
            return std::nullopt;
        from = slash + 1;
    }
}

} // namespace

std::vector<std::string> begin(const std::string& dataRoot)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    std::string markerPath = dataRoot + "/" + kMarkerName;
    std::set<std::string> suspects, read;
    {
        std::ifstream in(markerPath, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Only whole lines: a path torn by the crash names nothing.
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            std::string line = text.substr(at, end - at);
            if (line.starts_with(kSuspect))
                suspects.insert(line.substr(1));
            else if (!line.empty())
                read.insert(line);
        }
    }
    char resolved[PATH_MAX];
    std::string realRoot = ::realpath(dataRoot.c_str(), resolved) ? resolved : "";
    std::vector<std::string> moved;
    std::string carried;
    for (const auto& path : read) {
        auto file = realRoot.empty() ? std::nullopt : storeFileInside(dataRoot, realRoot, path);
        if (!file)
            continue;
        if (suspects.contains(path)) {
            if (DamagedFile::moveAside(*file, "being read when the last two launches died before their first screen"))
                moved.push_back(path);
        } else {
            carried += kSuspect + path + "\n";
        }
    }
    if (s.fd >= 0)
        ::close(s.fd);
    s.noted.clear();
    s.markerPath = markerPath;
    s.fd = ::open(markerPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (s.fd >= 0)
        writeAll(s.fd, carried);
    return moved;
}

void noteReading(const std::string& path)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    if (s.fd < 0 || path.empty() || path.front() == kSuspect || path.find('\n') != std::string::npos
        || !s.noted.insert(path).second)
        return;
    // Written through at once: a crash right after must still find it.
    writeAll(s.fd, path + "\n");
}

void finish()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    if (s.fd < 0)
        return;
    ::close(s.fd);
    s.fd = -1;
    ::unlink(s.markerPath.c_str());
    s.noted.clear();
}

bool watching()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    return s.fd >= 0;
}

} // namespace LaunchReadings

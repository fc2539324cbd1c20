#include "platform/foundation/LaunchReadings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/DamagedFile.h"

namespace LaunchReadings {

namespace {

// A line of the marker: "<path>" a file this launch began to read,
// "+<path>" one whose read finished, "!<path>" one the launch before it
// also died reading. Paths are absolute, so never start with either mark.
constexpr char kSuspect = '!';
constexpr char kFinished = '+';

struct State {
    std::mutex lock;
    int rootFd { -1 };
    int fd { -1 };
    std::set<std::string> noted;
    std::set<std::string> finished;
    std::function<void(const std::string&)> beforeMove;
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

// The last marker's text; empty unless it is a regular file of the root's
// own (a hard link shares another file's contents, which are nobody's word).
std::string readMarker(int rootFd)
{
    int fd = ::openat(rootFd, kMarkerName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            text.append(buffer, std::size_t(n));
        }
    }
    ::close(fd);
    return text;
}

// An open folder and a name in it.
struct FileInFolder {
    int folderFd { -1 };
    std::string name;
    FileInFolder() = default;
    FileInFolder(int fd, std::string n) : folderFd(fd), name(std::move(n)) { }
    FileInFolder(FileInFolder&& other) noexcept : folderFd(other.folderFd), name(std::move(other.name)) { other.folderFd = -1; }
    FileInFolder(const FileInFolder&) = delete;
    FileInFolder& operator=(const FileInFolder&) = delete;
    FileInFolder& operator=(FileInFolder&&) = delete;
    ~FileInFolder()
    {
        if (folderFd >= 0)
            ::close(folderFd);
    }
};

// The regular file `path` names inside the root (`rootFd`, reached as
// `root` or its real path `realRoot`), its folders opened one at a time
// from the root without following a link; nullopt for anything else.
std::optional<FileInFolder> storeFileInside(int rootFd, const std::string& root, const std::string& realRoot,
    const std::string& path)
{
    std::string rest;
    for (const std::string& prefix : { root, realRoot })
        if (!prefix.empty() && path.size() > prefix.size() + 1 && path.starts_with(prefix) && path[prefix.size()] == '/') {
            rest = path.substr(prefix.size() + 1);
            break;
        }
    if (rest.empty())
        return std::nullopt;
    FileInFolder at(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0), "");
    if (at.folderFd < 0)
        return std::nullopt;
    for (std::size_t from = 0;;) {
        std::size_t slash = rest.find('/', from);
        std::string part = rest.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;
        if (slash == std::string::npos) {
            struct stat st {};
            if (::fstatat(at.folderFd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
                return std::nullopt;
            at.name = part;
            return at;
        }
        int next = ::openat(at.folderFd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return std::nullopt;
        ::close(at.folderFd);
        at.folderFd = next;
        from = slash + 1;
    }
}

void closeMarker(State& s)
{
    if (s.fd >= 0)
        ::close(s.fd);
    if (s.rootFd >= 0)
        ::close(s.rootFd);
    s.fd = -1;
    s.rootFd = -1;
    s.noted.clear();
    s.finished.clear();
}

} // namespace

std::vector<std::string> begin(const std::string& dataRoot)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    closeMarker(s);
    // The data root itself is the user's choice, links and all.
    int rootFd = ::open(dataRoot.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return {};
    std::set<std::string> suspects, read, finished;
    {
        std::string text = readMarker(rootFd);
        // Only whole lines: a path torn by the crash names nothing.
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            std::string line = text.substr(at, end - at);
            if (line.starts_with(kSuspect))
                suspects.insert(line.substr(1));
            else if (line.starts_with(kFinished))
                finished.insert(line.substr(1));
            else if (!line.empty())
                read.insert(line);
        }
    }
    char resolved[PATH_MAX];
    std::string realRoot = ::realpath(dataRoot.c_str(), resolved) ? resolved : "";
    std::vector<std::string> moved;
    std::string carried;
    for (const auto& path : read) {
        if (finished.contains(path))
            continue;
        auto file = storeFileInside(rootFd, dataRoot, realRoot, path);
        if (!file)
            continue;
        if (suspects.contains(path)) {
            if (s.beforeMove)
                s.beforeMove(path);
            if (DamagedFile::moveAsideAt(file->folderFd, file->name, path,
                    "being read when the last two launches died before their first screen"))
                moved.push_back(path);
        } else {
            carried += kSuspect + path + "\n";
        }
    }
    // A new file: whatever else the old name was a link to keeps its contents.
    if (::unlinkat(rootFd, kMarkerName, 0) != 0 && errno != ENOENT) {
        ::close(rootFd);
        return moved;
    }
    s.fd = ::openat(rootFd, kMarkerName, O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (s.fd < 0) {
        ::close(rootFd);
        return moved;
    }
    s.rootFd = rootFd;
    writeAll(s.fd, carried);
    return moved;
}

void noteReading(const std::string& path)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    if (s.fd < 0 || path.empty() || path.front() == kSuspect || path.front() == kFinished
        || path.find('\n') != std::string::npos || !s.noted.insert(path).second)
        return;
    // Written through at once: a crash right after must still find it.
    writeAll(s.fd, path + "\n");
}

void noteReadFinished(const std::string& path)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    if (s.fd < 0 || !s.noted.contains(path) || !s.finished.insert(path).second)
        return;
    writeAll(s.fd, kFinished + path + "\n");
}

void finish()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    if (s.fd < 0)
        return;
    ::unlinkat(s.rootFd, kMarkerName, 0);
    closeMarker(s);
}

bool watching()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    return s.fd >= 0;
}

void setBeforeMoveHookForTesting(std::function<void(const std::string& path)> hook)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    s.beforeMove = std::move(hook);
}

} // namespace LaunchReadings

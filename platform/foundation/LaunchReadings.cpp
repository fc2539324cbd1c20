#include "platform/foundation/LaunchReadings.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <unistd.h>

#include "platform/foundation/DamagedFile.h"

namespace LaunchReadings {

namespace {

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

} // namespace

std::vector<std::string> begin(const std::string& markerPath)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    std::vector<std::string> moved;
    {
        std::ifstream in(markerPath, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Only whole lines: a path torn by the crash names nothing.
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            std::string path = text.substr(at, end - at);
            if (!path.empty()
                && DamagedFile::moveAside(path, "being read when the last launch died before its first screen"))
                moved.push_back(path);
        }
    }
    if (s.fd >= 0)
        ::close(s.fd);
    s.noted.clear();
    s.markerPath = markerPath;
    s.fd = ::open(markerPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    return moved;
}

void noteReading(const std::string& path)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    if (s.fd < 0 || path.find('\n') != std::string::npos || !s.noted.insert(path).second)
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

#include "platform/foundation/ProcessLockFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

NSError lockError(int code, const std::string& message) { return NSError(ProcessLockFile::kErrorDomain, code, message); }

} // namespace

Result<std::unique_ptr<ProcessLockFile>> ProcessLockFile::take(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::unexpected(lockError(kFailed, "cannot open " + path.string() + ": " + std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::unexpected(lockError(kFailed, path.string() + " is no regular file"));
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        if (error == EINTR)
            continue;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return std::unexpected(lockError(kHeldElsewhere, "another process holds " + path.string()));
        return std::unexpected(lockError(kFailed, "cannot lock " + path.string() + ": " + std::strerror(error)));
    }
    std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, id.data(), id.size(), 0) != ssize_t(id.size())) {
        int error = errno;
        ::close(fd);
        return std::unexpected(lockError(kFailed, "cannot write " + path.string() + ": " + std::strerror(error)));
    }
    return std::unique_ptr<ProcessLockFile>(new ProcessLockFile(fd));
}

std::optional<pid_t> ProcessLockFile::holder(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[32] {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    if (n <= 0)
        return std::nullopt;
    char* end = nullptr;
    long id = std::strtol(text, &end, 10);
    if (id <= 0 || end == text || *end != '\n')
        return std::nullopt;
    // A name left by a holder that died before the next one wrote its own.
    if (::kill(pid_t(id), 0) != 0 && errno == ESRCH)
        return std::nullopt;
    return pid_t(id);
}

ProcessLockFile::~ProcessLockFile()
{
    // The id goes first: a process that finds the file free names nobody.
    [[maybe_unused]] int cleared = ::ftruncate(m_fd, 0);
    ::close(m_fd);
}

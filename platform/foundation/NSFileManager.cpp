#include "platform/foundation/NSFileManager.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/DiskWrites.h"
#include "platform/foundation/SandboxPaths.h"

namespace fs = std::filesystem;

namespace {

std::unexpected<NSError> fileError(long code, const std::string& what, const std::string& path, const std::string& cause)
{
    return makeError(NSFileManager::kErrorDomain, code, what + " " + path + ": " + cause);
}

long codeFor(const std::error_code& ec, long fallback)
{
    if (ec == std::errc::no_such_file_or_directory)
        return NSFileManager::kFileNoSuchFileError;
    if (ec == std::errc::no_space_on_device || ec.value() == EDQUOT)
        return NSFileManager::kFileWriteOutOfSpaceError;
    return fallback;
}

long writeCodeFor(int err)
{
    return codeFor(std::error_code(err, std::generic_category()), NSFileManager::kFileWriteUnknownError);
}

bool writeAll(int fd, const std::uint8_t* p, std::size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

std::string temporaryPrefix(const fs::path& target)
{
    return "." + target.filename().string() + ".tmp.";
}

std::string uniqueSuffix()
{
    static thread_local std::mt19937_64 rng { std::random_device {}() };
    return std::to_string(::getpid()) + "." + std::to_string(rng());
}

} // namespace

std::shared_ptr<NSFileManager> NSFileManager::defaultManager()
{
    static const std::shared_ptr<NSFileManager>& shared = *new std::shared_ptr<NSFileManager>(std::make_shared<NSFileManager>());
    return shared;
}

bool NSFileManager::fileExistsAtPath(const std::string& path) const
{
    bool isDir = false;
    return fileExistsAtPath(path, isDir);
}

bool NSFileManager::fileExistsAtPath(const std::string& path, bool& isDirectory) const
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    isDirectory = S_ISDIR(st.st_mode);
    return true;
}

Status NSFileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories) const
{
    if (path.empty())
        return fileError(kFileWriteUnknownError, "cannot create folder", "(empty path)", "no path");
    std::error_code ec;
    if (withIntermediateDirectories) {
        fs::create_directories(path, ec);
        if (ec)
            return fileError(codeFor(ec, kFileWriteUnknownError), "cannot create folder", path, ec.message());
        if (!fs::is_directory(path, ec))
            return fileError(kFileWriteFileExistsError, "cannot create folder", path, "a file is in the way");
        return {};
    }
    if (!fs::create_directory(path, ec)) {
        if (ec)
            return fileError(codeFor(ec, kFileWriteUnknownError), "cannot create folder", path, ec.message());
        return fileError(kFileWriteFileExistsError, "cannot create folder", path, "it exists already");
    }
    return {};
}

bool NSFileManager::createFileAtPath(const std::string& path, const Bytes& contents) const
{
    return bool(writeAtomically(path, contents));
}

std::optional<Bytes> NSFileManager::contentsAtPath(const std::string& path) const
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Bytes out;
    out.reserve(std::size_t(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (r == 0)
            break;
        out.insert(out.end(), buf, buf + r);
    }
    ::close(fd);
    return out;
}

Status NSFileManager::removeItemAtPath(const std::string& path) const
{
    std::error_code ec;
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec)))
        return fileError(kFileNoSuchFileError, "cannot remove", path, "nothing there");
    fs::remove_all(path, ec);
    if (ec)
        return fileError(kFileWriteUnknownError, "cannot remove", path, ec.message());
    return {};
}

Status NSFileManager::moveItemAtPath(const std::string& fromPath, const std::string& toPath) const
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(fromPath, ec)))
        return fileError(kFileNoSuchFileError, "cannot move", fromPath, "nothing there");
    if (fs::exists(fs::symlink_status(toPath, ec)))
        return fileError(kFileWriteFileExistsError, "cannot move to", toPath, "it exists already");
    fs::rename(fromPath, toPath, ec);
    if (ec == std::errc::cross_device_link) {
        ec.clear();
        fs::copy(fromPath, toPath, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (!ec)
            fs::remove_all(fromPath, ec);
    }
    if (ec)
        return fileError(kFileWriteUnknownError, "cannot move", fromPath, ec.message());
    return {};
}

Status NSFileManager::copyItemAtPath(const std::string& fromPath, const std::string& toPath) const
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(fromPath, ec)))
        return fileError(kFileNoSuchFileError, "cannot copy", fromPath, "nothing there");
    if (fs::exists(fs::symlink_status(toPath, ec)))
        return fileError(kFileWriteFileExistsError, "cannot copy to", toPath, "it exists already");
    fs::copy(fromPath, toPath, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec)
        return fileError(kFileWriteUnknownError, "cannot copy", fromPath, ec.message());
    return {};
}

Result<std::vector<std::string>> NSFileManager::contentsOfDirectoryAtPath(const std::string& path) const
{
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec)
        return fileError(codeFor(ec, kFileReadUnknownError), "cannot list", path, ec.message());
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return fileError(kFileReadUnknownError, "cannot list", path, ec.message());
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

Result<NSFileAttributes> NSFileManager::attributesOfItemAtPath(const std::string& path) const
{
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return fileError(kFileNoSuchFileError, "no attributes for", path, std::strerror(errno));
    NSFileAttributes a;
    a.fileSize = std::uint64_t(st.st_size);
    a.isDirectory = S_ISDIR(st.st_mode);
    a.isSymbolicLink = S_ISLNK(st.st_mode);
    a.modificationDate = NSDate::dateWithTimeIntervalSince1970(double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9);
    return a;
}

std::optional<std::string> NSFileManager::containerURLForSecurityApplicationGroupIdentifier(const std::string& groupId) const
{
    return appGroupContainerDirectory(groupId);
}

Status NSFileManager::writeAtomically(const std::string& path, const Bytes& data, const AtomicWriteOptions& options)
{
    if (path.empty())
        return fileError(kFileWriteUnknownError, "cannot write", "(empty path)", "no path");
    fs::path target(path);
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string tmp;
    int fd = -1;
    // A clash with a name another writer drew (or planted) draws again.
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        tmp = (folder / (temporaryPrefix(target) + uniqueSuffix())).string();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, options.mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fileError(codeFor(std::error_code(errno, std::generic_category()), kFileWriteUnknownError), "cannot write",
            tmp, std::strerror(errno));
    std::size_t half = data.size() / 2;
    bool ok = writeAll(fd, data.data(), half);
    if (ok && options.afterPartialWrite)
        options.afterPartialWrite();
    ok = ok && writeAll(fd, data.data() + half, data.size() - half);
    int err = errno;
    ok = ok && (!DiskWrites::reachDisk() || ::fsync(fd) == 0);
    if (!ok)
        err = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(tmp.c_str());
        return fileError(writeCodeFor(err), "cannot write", tmp, std::strerror(err));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return fileError(writeCodeFor(err), "cannot replace", path, std::strerror(err));
    }
    // The rename itself must reach the disk too.
    if (!DiskWrites::reachDisk())
        return {};
    int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    return {};
}

void NSFileManager::removeLeftoverTemporaries(const std::string& path)
{
    fs::path target(path);
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string prefix = temporaryPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(prefix))
            ::unlink(it->path().c_str());
}

namespace {
std::atomic<bool> g_reachDisk { true };
}

void DiskWrites::setReachDisk(bool on) { g_reachDisk.store(on, std::memory_order_relaxed); }

bool DiskWrites::reachDisk() { return g_reachDisk.load(std::memory_order_relaxed); }

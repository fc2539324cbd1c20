/*
 * Renames a damaged file to a free name in its own folder, so the old name becomes vacant. The
 * path-based calls split the path, open its folder and pass both to moveAsideAt, which works
 * relative to that descriptor. The main file moves first, and its companions then follow under the
 * same suffix.
 */
#include "platform/foundation/DamagedFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DamagedFile {

namespace {

constexpr const char* kCompanions[] = { "-wal", "-shm", "-journal" };
// Past this many copies the file stays where it is: its owner's own check
// keeps refusing it, and the disk is not filled with copies.
constexpr int kMostCopies = 100;

bool renameNoReplace(int folderFd, const std::string& from, const std::string& to)
{
    // The kernel refuses a taken target with EEXIST in the same step, so no earlier copy is
    // overwritten.
    return ::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_NOREPLACE) == 0;
}

std::string copySuffix(int copy)
{
    // Copy 0 gives the bare suffix, copy 2 the suffix plus ".2".
    return std::string(kSuffix) + (copy == 0 ? std::string() : "." + std::to_string(copy));
}

} // namespace

std::optional<std::string> moveAsideAt(int folderFd, const std::string& name, const std::string& shownPath,
    const std::string& why)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return std::nullopt;
    // Read before the rename, since the log line reports the size; a symlink is examined itself,
    // not its target.
    struct stat st {};
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    std::string suffix;
    for (int copy = 0; copy <= kMostCopies; ++copy) {
        if (renameNoReplace(folderFd, name, name + copySuffix(copy))) {
            suffix = copySuffix(copy);
            break;
        }
        // Only a taken name is worth another try; other errors would recur.
        if (errno != EEXIST)
            return std::nullopt;
    }
    if (suffix.empty())
        return std::nullopt;
    for (const char* companion : kCompanions) {
        struct stat cst {};
        std::string from = name + companion;
        // A companion that cannot move is deleted, so a new file under the old name does not pick
        // up a stale journal.
        if (::fstatat(folderFd, from.c_str(), &cst, AT_SYMLINK_NOFOLLOW) == 0
            && !renameNoReplace(folderFd, from, name + suffix + companion))
            ::unlinkat(folderFd, from.c_str(), 0);
    }
    std::string aside = shownPath + suffix;
    std::fprintf(stderr, "%s (%lld bytes) was %s; moved to %s\n", shownPath.c_str(),
        static_cast<long long>(st.st_size), why.c_str(), aside.c_str());
    return aside;
}

std::optional<std::string> moveAsideTo(const std::string& path, const std::string& why)
{
    std::size_t slash = path.rfind('/');
    // "a.db" gives ".", "/a.db" gives "/", "/x/a.db" gives "/x"; a trailing slash leaves an empty
    // name, which moveAsideAt refuses.
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The owner's own path: its folders may be links the user made.
    int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return std::nullopt;
    auto aside = moveAsideAt(folderFd, name, path, why);
    ::close(folderFd);
    return aside;
}

bool moveAside(const std::string& path, const std::string& why)
{
    return moveAsideTo(path, why).has_value();
}

} // namespace DamagedFile

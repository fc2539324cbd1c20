#include "platform/foundation/DamagedFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace DamagedFile {

namespace {

constexpr const char* kCompanions[] = { "-wal", "-shm", "-journal" };
// Past this many copies the file stays where it is: its owner's own check
// keeps refusing it, and the disk is not filled with copies.
constexpr int kMostCopies = 100;

bool renameNoReplace(const std::string& from, const std::string& to)
{
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

} // namespace

std::optional<std::string> moveAsideTo(const std::string& path, const std::string& why)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    std::string aside;
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        aside = path + kSuffix + (copy == 1 ? std::string() : "." + std::to_string(copy));
        if (renameNoReplace(path, aside))
            break;
        if (errno != EEXIST)
            return std::nullopt;
        aside.clear();
    }
    if (aside.empty())
        return std::nullopt;
    for (const char* companion : kCompanions) {
        struct stat cst {};
        std::string from = path + companion;
        if (::lstat(from.c_str(), &cst) == 0 && !renameNoReplace(from, aside + companion))
            ::unlink(from.c_str());
    }
    std::fprintf(stderr, "%s (%lld bytes) was %s; moved to %s\n", path.c_str(), static_cast<long long>(st.st_size),
        why.c_str(), aside.c_str());
    return aside;
}

bool moveAside(const std::string& path, const std::string& why)
{
    return moveAsideTo(path, why).has_value();
}

} // namespace DamagedFile

/*
 * Moves panel folders by renaming, with one hidden name per target as the fallback copy. swap()
 * fills and clears that name, and recoverSwaps() settles whatever an interrupted swap left under
 * it; both go through renameFolder(), which uses the installed renamer if there is one.
 */
#include "features/panel/bundles/JVPanelFolderSwap.h"

#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {

constexpr const char* kAsidePrefix = ".old-";

std::mutex& renamerLock()
{
    static std::mutex lock;
    return lock;
}

JVPanelFolderSwap::Renamer& installedRenamer()
{
    static JVPanelFolderSwap::Renamer renamer;
    return renamer;
}

bool renameFolder(const fs::path& from, const fs::path& to)
{
    JVPanelFolderSwap::Renamer renamer;
    {
        // Copied under the lock and called outside it, so a renamer may itself call setRenamer().
        std::lock_guard lock(renamerLock());
        renamer = installedRenamer();
    }
    std::error_code ec;
    if (renamer)
        renamer(from.string(), to.string(), ec);
    else
        fs::rename(from, to, ec);
    return !ec;
}

} // namespace

std::string JVPanelFolderSwap::asidePath(const std::string& target)
{
    fs::path path(target);
    return (path.parent_path() / (kAsidePrefix + path.filename().string())).string();
}

bool JVPanelFolderSwap::swap(const std::string& fresh, const std::string& target)
{
    std::error_code ec;
    const fs::path aside = asidePath(target);
    // A leftover here would make the rename fail, since a folder cannot replace a non-empty one.
    fs::remove_all(aside, ec);
    // symlink_status does not follow links, so a dangling link still counts as taken.
    bool hadOld = fs::exists(fs::symlink_status(target, ec));
    if (hadOld && !renameFolder(target, aside))
        return false;
    if (!renameFolder(fresh, target)) {
        if (hadOld)
            renameFolder(aside, target);
        return false;
    }
    fs::remove_all(aside, ec);
    return true;
}

void JVPanelFolderSwap::recoverSwaps(const std::string& root)
{
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // ".old-abc_1.0.2" stands for "abc_1.0.2"; a bare ".old-" is passed over, as its target
        // would be the root itself.
        if (!name.starts_with(kAsidePrefix) || name.size() == std::string_view(kAsidePrefix).size())
            continue;
        fs::path target = fs::path(root) / name.substr(std::string_view(kAsidePrefix).size());
        std::error_code inner;
        if (fs::exists(fs::symlink_status(target, inner)) || !renameFolder(it->path(), target))
            fs::remove_all(it->path(), inner);
    }
}

void JVPanelFolderSwap::setRenamer(Renamer renamer)
{
    std::lock_guard lock(renamerLock());
    installedRenamer() = std::move(renamer);
}

/*
 * Joins a directory and a file name and runs file operations on the result. JV_FilePath builds the
 * path for all of them, and an empty directory makes each one answer false or 0 without touching
 * the disk.
 */
#include "foundation/helpers/JVFileUtils.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SandboxPaths.h"

std::string JV_DocDirectory()
{
    return documentsDirectory();
}

std::string JV_CacheDirectory()
{
    return cachesDirectory();
}

std::optional<std::string> JV_FilePath(std::string_view directory, std::string_view fileName)
{
    if (directory.empty())
        return std::nullopt;
    std::string path(directory);
    // The directory comes back exactly as given here, trailing slashes included.
    if (fileName.empty())
        return path;
    // Appending a path component leaves exactly one slash between the parts.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // "/a//" and "/b" give "/a/b". The root keeps its single slash, so "/" and "b" give "/b".
    while (!fileName.empty() && fileName.front() == '/')
        fileName.remove_prefix(1);
    if (fileName.empty())
        return path;
    if (path.back() != '/')
        path.push_back('/');
    path.append(fileName);
    return path;
}

bool JV_FileExist(std::string_view directory, std::string_view fileName)
{
    auto path = JV_FilePath(directory, fileName);
    return path && NSFileManager::defaultManager()->fileExistsAtPath(*path);
}

std::uint64_t JV_FileSize(std::string_view directory, std::string_view fileName)
{
    auto path = JV_FilePath(directory, fileName);
    if (!path)
        return 0;
    auto attributes = NSFileManager::defaultManager()->attributesOfItemAtPath(*path);
    // 0 can mean an empty file as well as a missing one.
    return attributes ? attributes->fileSize : 0;
}

bool JV_DirectoryMake(std::string_view directory, std::string_view fileName)
{
    auto path = JV_FilePath(directory, fileName);
    auto manager = NSFileManager::defaultManager();
    // False also when something already exists at the path, so it does not mean the directory is
    // absent.
    if (!path || manager->fileExistsAtPath(*path))
        return false;
    return manager->createDirectoryAtPath(*path, true).has_value();
}

bool JV_FileRemove(std::string_view directory, std::string_view fileName)
{
    auto path = JV_FilePath(directory, fileName);
    // With an empty file name the path is the directory itself, which is then removed with its
    // contents.
    return path && NSFileManager::defaultManager()->removeItemAtPath(*path).has_value();
}

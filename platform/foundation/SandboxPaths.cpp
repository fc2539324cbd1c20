/*
 * Folder getters append a fixed name to the data root and create the result on each call, so a
 * folder deleted meanwhile comes back. Text supplied by callers is checked before it joins a path:
 * group ids against a character list, relative paths one component at a time. The checks work on
 * text alone and do not resolve symbolic links.
 */
#include "platform/foundation/SandboxPaths.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

#include "platform/foundation/ProcessInfo.h"

namespace {

void ensureDirectory(const std::string& path)
{
    // The error code overload keeps a failure from throwing; the result is dropped.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

std::string root()
{
    std::string root = ProcessInfo::processInfo()->dataRoot();
    struct stat st {};
    // Only a missing root is created here, so an existing one keeps its mode. Parents are made
    // separately because mkdir creates one level and 0700 is meant for the root alone.
    if (::stat(root.c_str(), &st) != 0) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(root).parent_path(), ec);
        // Other users have no business in the sandbox.
        ::mkdir(root.c_str(), 0700);
    }
    return root;
}

std::string under(const char* relative)
{
    std::string path = root() + "/" + relative;
    ensureDirectory(path);
    return path;
}

} // namespace

std::string NSHomeDirectory()
{
    return root();
}

std::string NSTemporaryDirectory()
{
    return under("tmp");
}

std::string documentsDirectory()
{
    return under("Documents");
}

std::string libraryDirectory()
{
    return under("Library");
}

std::string cachesDirectory()
{
    return under("Library/Caches");
}

std::string preferencesDirectory()
{
    return under("Library/Preferences");
}

std::string applicationSupportDirectory()
{
    return under("Library/Application Support");
}

bool isValidGroupIdentifier(std::string_view groupId)
{
    // Refusing a leading dot also rules out "." and "..".
    if (groupId.empty() || groupId.size() > 255 || groupId.front() == '.')
        return false;
    for (char c : groupId) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
            || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<std::string> appGroupContainerDirectory(std::string_view groupId)
{
    if (!isValidGroupIdentifier(groupId))
        return std::nullopt;
    std::string path = root() + "/AppGroups/" + std::string(groupId);
    ensureDirectory(path);
    return path;
}

bool isSafePathComponent(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> safeJoin(std::string_view directory, std::string_view relative)
{
    if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string out(directory);
    // "/data//" becomes "/data", while a lone "/" stays.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    bool joined = false;
    std::size_t pos = 0;
    // With "/data" and "a//b/", the parts are "a", empty, "b", empty, giving "/data/a/b". The last
    // pass starts at pos == size, where substr is still valid.
    while (pos <= relative.size()) {
        std::size_t slash = relative.find('/', pos);
        std::string_view part = relative.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
        if (!part.empty()) {
            if (!isSafePathComponent(part))
                return std::nullopt;
            if (out.empty() || out.back() != '/')
                out += '/';
            out += part;
            joined = true;
        }
        if (slash == std::string_view::npos)
            break;
        pos = slash + 1;
    }
    if (!joined)
        return std::nullopt;
    return out;
}

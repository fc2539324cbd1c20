#pragma once
// Paths under the app's Documents and Caches folders, and the small file
// operations every module uses. Each file function takes a folder and a name
// and works on the path JV_FilePath builds; callers often pass a full path
// as the folder and no name.
//
//   auto path = JV_FilePath(JV_CacheDirectory(), "panel");    // ".../Caches/panel"
//   if (!JV_FileExist(*path)) JV_DirectoryMake(*path);
//
// No function reports errors: a missing path gives false or 0.
// JV_FilePath joins names as given; a name that comes from outside goes
// through safeJoin() (platform/foundation/SandboxPaths.h) first.
//
// Thread-safety: callable from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string JV_DocDirectory();
std::string JV_CacheDirectory();

// Both non-empty: the folder with the name appended as a path component;
// else the folder when non-empty; else nullopt.
std::optional<std::string> JV_FilePath(std::string_view directory, std::string_view fileName = {});
bool JV_FileExist(std::string_view directory, std::string_view fileName = {});
// Size in bytes; 0 without a path or an item.
std::uint64_t JV_FileSize(std::string_view directory, std::string_view fileName = {});
// Creates the folder and its missing parents when nothing is there yet.
// False when it fails and when something exists at the path already.
bool JV_DirectoryMake(std::string_view directory, std::string_view fileName = {});
// Removes the file or folder (with its contents).
bool JV_FileRemove(std::string_view directory, std::string_view fileName = {});

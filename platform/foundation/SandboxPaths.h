#pragma once
// The sandbox folders under the data root (ProcessInfo::dataRoot()):
//
//   <root>/Documents
//   <root>/Library
//   <root>/Library/Caches
//   <root>/Library/Preferences          user defaults
//   <root>/Library/Application Support
//   <root>/tmp
//   <root>/AppGroups/<group id>         shared by the app and its extension
//
// Each function creates its folder on first use (the root itself only for
// this user: mode 0700) and returns it as an absolute path without a trailing
// slash. Creation failures are not reported here; the caller's file
// operation fails instead.
//
// Names that arrive from outside (group ids, file names, panel ids) go
// through safePathComponent()/safeJoin() before they become paths, so they
// can never leave their folder.
//
// Thread-safety: every call is safe from any thread.

#include <optional>
#include <string>
#include <string_view>

std::string NSHomeDirectory();
std::string NSTemporaryDirectory();
std::string documentsDirectory();
std::string libraryDirectory();
std::string cachesDirectory();
std::string preferencesDirectory();
std::string applicationSupportDirectory();

// The app group's container, or nullopt when the id is not a valid group id
// (letters, digits, '.', '-', '_'; not starting with '.').
std::optional<std::string> appGroupContainerDirectory(std::string_view groupId);
bool isValidGroupIdentifier(std::string_view groupId);

// True for one plain file or folder name: not empty, not "." or "..", no
// '/' and no NUL.
bool isSafePathComponent(std::string_view name);

// `directory` joined with a relative path whose every component is safe;
// empty components ("a//b") are skipped. nullopt for absolute paths, "..",
// "." or NUL anywhere, or nothing left to join.
std::optional<std::string> safeJoin(std::string_view directory, std::string_view relative);

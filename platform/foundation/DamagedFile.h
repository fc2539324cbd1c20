#pragma once
// DamagedFile: a store file that cannot be read is moved to "<file>.corrupt"
// (or "<file>.corrupt.1", ".2", … when an older copy is still there: one is
// never overwritten), kept for a post-mortem, and its owner starts anew. A
// database's write-ahead log and shared-memory index ("-wal", "-shm") and
// rollback journal ("-journal") go with it under the copy's name, so the
// copy opens whole and a new database never replays the old one's log. Only
// the path and the size reach the log, never the contents.
//
//   if (!readable(path)) DamagedFile::moveAside(path, "unreadable");
//
// moveAsideAt renames from a folder already open: whatever its path leads
// to by then (a folder swapped for a link), every rename, the companions'
// too, stays inside the folder the descriptor names.
//
// Thread-safety: safe from any thread; callers that share the file hold
// their own lock across the check and the move.

#include <optional>
#include <string>

namespace DamagedFile {

inline constexpr const char* kSuffix = ".corrupt";

// True when the file was moved (false also when it did not exist).
bool moveAside(const std::string& path, const std::string& why);
// Where it went: nullopt when it was not moved.
std::optional<std::string> moveAsideTo(const std::string& path, const std::string& why);
// `name` (no slash) in the folder `folderFd` is open on (O_PATH will do);
// `shownPath` is the file's path for the log and the answer.
std::optional<std::string> moveAsideAt(int folderFd, const std::string& name, const std::string& shownPath,
    const std::string& why);

} // namespace DamagedFile

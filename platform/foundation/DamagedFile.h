#pragma once
// DamagedFile: a store file that cannot be read is moved to "<file>.corrupt"
// (replacing an older one), kept for a post-mortem, and its owner starts
// anew. Only the path and the size reach the log, never the contents.
//
//   if (!readable(path)) DamagedFile::moveAside(path, "unreadable");
//
// Thread-safety: safe from any thread; callers that share the file hold
// their own lock across the check and the move.

#include <string>

namespace DamagedFile {

inline constexpr const char* kSuffix = ".corrupt";

// True when the file was moved (false also when it did not exist).
bool moveAside(const std::string& path, const std::string& why);

} // namespace DamagedFile

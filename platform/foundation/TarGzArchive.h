#pragma once
// Unpacking gzip-compressed tar archives (libarchive) into a folder of
// their own, for archives that come from outside: only plain files and
// folders are written, and every name must stay inside the target.
//
//   auto files = TarGzArchive::extract(archivePath, freshFolder);
//   if (!files) return report(files.error());        // nothing trusted
//   for (const auto& relative : *files) ...           // "a/b.js", in order
//
// Refused, failing the whole extraction: absolute names, a ".." component,
// symbolic and hard links, device, FIFO and socket entries, a name that
// repeats an earlier one, and archives that unpack to more than the size
// limit or hold more entries than the entry limit (empty files cost no
// bytes, yet each takes an inode and a name to list). What was written before a refusal stays in the target; callers
// unpack into a fresh folder and drop it on failure.
//
// Thread-safety: no shared state; call from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSError.h"

class TarGzArchive {
public:
    static constexpr const char* kErrorDomain = "TarGzArchiveErrorDomain";
    // 1 unreadable or not a gzip tar, 2 a refused entry, 3 a write failed,
    // 4 the size limit, 5 the entry limit.
    enum Code { NotAnArchive = 1, RefusedEntry = 2, WriteFailed = 3, TooLarge = 4, TooManyEntries = 5 };
    static constexpr std::uint64_t kDefaultSizeLimit = 512ull * 1024 * 1024;
    // Files and folders together; a panel's bundle holds a few hundred.
    static constexpr std::size_t kDefaultEntryLimit = 10000;

    // `targetDirectory` must exist. Returns the relative paths of the files
    // written, in archive order.
    static Result<std::vector<std::string>> extract(const std::string& archivePath, const std::string& targetDirectory,
        std::uint64_t sizeLimit = kDefaultSizeLimit, std::size_t entryLimit = kDefaultEntryLimit);

    // The name an entry would be written under: "./" pieces and a trailing
    // "/" dropped; nullopt when the name is absolute, empty, or holds "..".
    static std::optional<std::string> normalisedEntryName(std::string_view name);
};

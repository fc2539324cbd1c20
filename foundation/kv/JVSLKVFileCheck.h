#pragma once
// JVSLKVFileCheck: whether a key-value store's data file can be used
// before LMDB maps it. LMDB trusts its file: a truncated one raises SIGBUS
// on the first read past the end, garbage in a page it reaches aborts a
// later write. This walks both of the file's trees (the entries and the free
// pages) from its newest meta page with plain reads, never through the map,
// and checks each page it reaches: inside the file, stamped with its own
// number, of the expected kind, its nodes and overflow runs in bounds, no
// page reached twice, and no free page still in use.
//
//   if (auto fault = JVSLKVFileCheck::check(dir + "/data.mdb")) moveAside(...);
//
// Run it while no write can commit (inside a write transaction): the pages
// of the newest meta are then stable.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace JVSLKVFileCheck {

// nullopt: usable (also a missing or empty file, which LMDB starts anew);
// else what is wrong, for the log.
std::optional<std::string> check(const std::string& dataFile);

// What can still be read of a file check() refused: the entries (name,
// record) of its entries tree from the newest meta page that leads to
// any, each page read and checked on its own. A page that fails (past a
// truncated end, garbled, another page's number) is skipped with the
// pages under it; the rest is kept. The records are the store's sealed
// ones, so a damaged value still fails its own check when read.
std::vector<std::pair<std::string, std::string>> salvage(const std::string& dataFile);

// The same, and what it could not read, for the log. Where the walk lost
// pages (a file cut short loses its newest pages first: the root and the
// branches), the leaf pages no readable branch leads to are read as well,
// leaving out those the free tree lists; `keySize` (0: any) keeps only
// entries whose names have that size, as the store's all do.
struct Salvage {
    std::vector<std::pair<std::string, std::string>> entries;
    // Whole pages in the file, and the pages its newest meta page used.
    std::uint64_t pagesInFile { 0 };
    std::uint64_t pagesInUse { 0 };
    // References to pages that could not be read (cut off, garbled).
    std::size_t unreadablePages { 0 };
    // Entries found only in leaves no readable branch led to.
    std::size_t foundByScan { 0 };
};
Salvage salvageWithReport(const std::string& dataFile, std::size_t keySize = 0);

} // namespace JVSLKVFileCheck

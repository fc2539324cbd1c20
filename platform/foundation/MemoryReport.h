#pragma once
// MemoryReport: where this process's memory is, at one moment. The
// resident size, the allocator's own figures, resident memory by what is
// mapped (each library, the allocator's heap, anonymous maps, thread
// stacks), what the registered holders say they hold (MemoryHolders), and
// the resident size of each program this process started (the web
// engine's processes), so a leak or a big holder shows by name.
//
//   auto report = MemoryReport::now();
//   std::cout << report.toValue().toJSON() << "\n";
//
// Thread-safety: now() runs the holders' measures on the caller's thread.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/MemoryHolders.h"
#include "platform/foundation/Value.h"

struct MemoryReport {
    std::uint64_t resident { 0 };
    // Of it, the process's own pages (heaps, stacks, anonymous maps) and
    // pages of mapped files (programs and libraries), which the system
    // shares with the files and can take back.
    std::uint64_t residentAnonymous { 0 };
    std::uint64_t residentFiles { 0 };
    // In use by the allocator's callers, and free inside its arenas.
    std::uint64_t mallocInUse { 0 };
    std::uint64_t mallocFree { 0 };
    // Resident bytes by what is mapped, largest first, at most kLargest.
    std::vector<std::pair<std::string, std::uint64_t>> mappings;
    std::map<std::string, MemoryHolders::Held> holders;
    struct Program {
        int pid { 0 };
        std::string name;
        std::uint64_t resident { 0 };
    // Of it, the process's own pages (heaps, stacks, anonymous maps) and
    // pages of mapped files (programs and libraries), which the system
    // shares with the files and can take back.
    std::uint64_t residentAnonymous { 0 };
    std::uint64_t residentFiles { 0 };
    };
    // Every program started by this one or by its children.
    std::vector<Program> descendants;

    static constexpr std::size_t kLargest = 12;

    static MemoryReport now();
    // Resident bytes by what is mapped, from a /proc/<pid>/smaps text:
    // each file by its name, "malloc heap", "anonymous", "stacks", and a
    // named anonymous map by its name; largest first.
    static std::vector<std::pair<std::string, std::uint64_t>> groupMappings(std::string_view smaps, std::size_t largest);

    // Kilobytes throughout, as /proc gives them:
    // {"residentKB", "residentAnonymousKB", "residentFilesKB", "mallocInUseKB", "mallocFreeKB", "mappingsKB": {name: kB},
    //  "holders": {name: {"kB", "items"}}, "programs": [{"pid", "name", "residentKB"}]}
    Value toValue() const;
};

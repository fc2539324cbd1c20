/*
 * Checks the memory report from both ends: the grouping of mappings against a fixed smaps text
 * with known sums, and the live figures against things the tests cause themselves. Those are a
 * large block that is mapped and written, a registered holder, and a child and grandchild process.
 * Live figures move for other reasons too, so they are compared with bounds, while the fixed text
 * is compared exactly.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/foundation/MemoryReport.h"

namespace {

// Gives 0 for a name that is not listed, so a missing group fails the "at least" check below like
// one that is too small.
std::uint64_t mapped(const MemoryReport& report, const std::string& name)
{
    for (const auto& [n, bytes] : report.mappings)
        if (n == name)
            return bytes;
    return 0;
}

// Several maps of one library, the allocator's heap, stacks, named and
// anonymous maps and a deleted file, as /proc/<pid>/smaps writes them.
constexpr const char* kSmaps = R"(55d0a0000000-55d0a0001000 r--p 00000000 08:01 131 /usr/bin/kalvorsmart
Size:                  4 kB
Rss:                   4 kB
55d0a1000000-55d0a1400000 rw-p 00000000 00:00 0                          [heap]
Size:               4096 kB
Rss:                3000 kB
7f0000000000-7f0000100000 r-xp 00000000 08:01 200 /usr/lib/x86_64-linux-gnu/libjavascriptcoregtk-4.1.so.0.9.11
Rss:                 900 kB
Pss:                 100 kB
7f0000100000-7f0000110000 rw-p 00100000 08:01 200 /usr/lib/x86_64-linux-gnu/libjavascriptcoregtk-4.1.so.0.9.11
Rss:                  64 kB
7f0000200000-7f0000a00000 rw-p 00000000 00:00 0 
Rss:                2048 kB
7f0000a00000-7f0000b00000 rw-p 00000000 00:00 0 
Rss:                1000 kB
7f0000c00000-7f0000c80000 rw-p 00000000 00:00 0                          [anon:jsc heap]
Rss:                 512 kB
7f0000d00000-7f0000d10000 rw-s 00000000 00:05 77 /memfd:wayland-shm (deleted)
Rss:                  64 kB
7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]
Rss:                  40 kB
7ffd10000000-7ffd10021000 rw-p 00000000 00:00 0                          [stack:4242]
Rss:                  20 kB
ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0                  [vsyscall]
Rss:                   0 kB
)";

TEST(MemoryReport, MappingsAreSummedByWhatIsMappedLargestFirst)
{
    auto groups = MemoryReport::groupMappings(kSmaps, 20);
    // Only the Rss lines count, not Size or Pss. The two unnamed maps give 2048 + 1000 = 3048, the
    // library's two maps 900 + 64 = 964, and the two stacks 40 + 20 = 60. Files go by their last
    // path component, without the "(deleted)" mark, and a named anonymous map goes by the name
    // inside its brackets. A mapping with nothing resident is still listed.
    std::vector<std::pair<std::string, std::uint64_t>> expected {
        { "anonymous", 3048 * 1024 },
        { "malloc heap", 3000 * 1024 },
        { "libjavascriptcoregtk-4.1.so.0.9.11", 964 * 1024 },
        { "jsc heap", 512 * 1024 },
        { "memfd:wayland-shm", 64 * 1024 },
        { "stacks", 60 * 1024 },
        { "kalvorsmart", 4 * 1024 },
        { "[vsyscall]", 0 },
    };
    EXPECT_EQ(groups, expected);

    // The limit applies after sorting, so the two largest remain, and the rest is dropped without
    // a group of its own.
    auto largest = MemoryReport::groupMappings(kSmaps, 2);
    ASSERT_EQ(largest.size(), 2u);
    EXPECT_EQ(largest[1].first, "malloc heap");
    EXPECT_TRUE(MemoryReport::groupMappings("", 5).empty());
    // Lines that only look like figures outside a mapping count for nothing.
    EXPECT_TRUE(MemoryReport::groupMappings("Rss: 100 kB\nnot a header\nRss: 5 kB\n", 5).empty());
}

TEST(MemoryReport, MemoryThisProcessTouchesShowsInItsResidentSizeAndMappings)
{
    auto before = MemoryReport::now();
    constexpr std::size_t kSize = 48u << 20;
    void* block = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    // Fresh anonymous pages take up no memory until they are written, so without this the block
    // would not show in the resident size.
    std::memset(block, 0x5a, kSize);
    // Measured while the block is still mapped; after munmap its pages would be gone from the
    // figures.
    auto after = MemoryReport::now();
    munmap(block, kSize);

    // The 4 MiB of slack allows for other pages of the process being given back between the two
    // measurements.
    EXPECT_GE(after.resident, before.resident + kSize - (4u << 20));
    EXPECT_GE(after.residentAnonymous, before.residentAnonymous + kSize - (4u << 20));
    EXPECT_GT(after.residentFiles, 0u) << "the program's own file is mapped";
    // The resident size also counts shared memory, so the two parts may add up to less than the
    // whole.
    EXPECT_LE(after.residentAnonymous + after.residentFiles, after.resident);
    // Other threads' allocations may come and go meanwhile; the block itself dominates.
    EXPECT_GE(mapped(after, "anonymous"), kSize);
    Value line = after.toValue();
    // Kilobytes are rounded to the nearest: 1535 bytes give 1 and 1536 give 2.
    EXPECT_EQ(line["residentKB"].intValue(), std::int64_t((after.resident + 512) / 1024));
    EXPECT_EQ(line["residentAnonymousKB"].intValue(), std::int64_t((after.residentAnonymous + 512) / 1024));
    EXPECT_EQ(line["residentFilesKB"].intValue(), std::int64_t((after.residentFiles + 512) / 1024));
    EXPECT_GE(line["mappingsKB"]["anonymous"].intValue(), std::int64_t(kSize / 1024));
}

TEST(MemoryReport, HoldersSayWhatTheyHoldUntilTheyGo)
{
    // Holders are registered for the whole process under a name, and now() asks them for their
    // current figures. Here 3 MiB has to come out as 3072 kB.
    MemoryHolders::set("test ledger", [] { return MemoryHolders::Held { 3u << 20, 7 }; });
    auto report = MemoryReport::now();
    ASSERT_TRUE(report.holders.count("test ledger"));
    EXPECT_EQ(report.holders["test ledger"].bytes, 3u << 20);
    EXPECT_EQ(report.holders["test ledger"].items, 7u);
    Value line = report.toValue();
    EXPECT_EQ(line["holders"]["test ledger"]["kB"].intValue(), 3072);
    EXPECT_EQ(line["holders"]["test ledger"]["items"].intValue(), 7);

    // A later holder of the same name takes its place.
    MemoryHolders::set("test ledger", [] { return MemoryHolders::Held { 1024, 1 }; });
    EXPECT_EQ(MemoryHolders::measure()["test ledger"].bytes, 1024u);
    // The entry would otherwise outlive this test and appear in every later report of the process.
    MemoryHolders::remove("test ledger");
    EXPECT_FALSE(MemoryReport::now().holders.count("test ledger"));
}

TEST(MemoryReport, ProgramsStartedByThisOneAndByItsChildrenAreListed)
{
    // The pipe tells the parent when both processes exist: each writes one byte once it is
    // running, and the report is taken only after both bytes are in.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A child that starts a grandchild, then both wait to be ended.
        if (fork() == 0) {
            char one = 'g';
            (void)!write(ready[1], &one, 1);
            // Stays alive until killed, so it is there to be listed. Should pause return, _exit
            // ends the process without running the test program's exit handlers a second time.
            pause();
            _exit(0);
        }
        char one = 'c';
        (void)!write(ready[1], &one, 1);
        pause();
        _exit(0);
    }
    // With the parent's write end closed, read returns 0 if both processes die early, and the test
    // fails instead of hanging.
    close(ready[1]);
    char got[2];
    ASSERT_EQ(read(ready[0], got, 1) + read(ready[0], got + 1, 1), 2);
    close(ready[0]);

    auto report = MemoryReport::now();
    // A copy of its own, which must stay unchanged because child_entry points into it and is used
    // again after the processes are ended.
    auto family = report.descendants;
    auto child_entry = std::find_if(family.begin(), family.end(), [&](const auto& p) { return p.pid == child; });
    bool grandchild = std::any_of(family.begin(), family.end(), [&](const auto& p) { return p.pid != child; });

    // The grandchild first: once its parent is gone it is no longer ours to find.
    for (const auto& p : family)
        if (p.pid != child)
            kill(p.pid, SIGKILL);
    kill(child, SIGKILL);
    // Collects the child so that it does not stay behind as a zombie. The checks on the findings
    // come after this, since a failed ASSERT returns at once and would leave both processes
    // running.
    waitpid(child, nullptr, 0);

    ASSERT_NE(child_entry, family.end());
    EXPECT_GT(child_entry->resident, 0u);
    EXPECT_FALSE(child_entry->name.empty());
    EXPECT_TRUE(grandchild);
}

} // namespace

/*
 * Packs small gzip tars with libarchive, unpacks them with TarGzArchive::extract and checks where
 * the limit on entries takes hold. Each archive lies next to the target folder and not in it, so
 * counting the names under the target gives just what was unpacked. One test passes small limits
 * by hand, the other relies on the default one.
 */
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/TarGzArchive.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// With the name alone this is an empty regular file, so { "c/d" } needs nothing more.
struct TarEntry {
    std::string name;
    bool folder { false };
    std::string content;
};

// A gzip tar of `entries`, written by libarchive as any packer would.
void writeTarGz(const fs::path& path, const std::vector<TarEntry>& entries)
{
    // The ASSERT macros leave only this function, which is why it returns void; the calling test
    // goes on after a failure here.
    archive* out = archive_write_new();
    archive_write_add_filter_gzip(out);
    archive_write_set_format_pax_restricted(out);
    ASSERT_EQ(archive_write_open_filename(out, path.c_str()), ARCHIVE_OK);
    for (const auto& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        archive_entry_set_filetype(entry, e.folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, e.folder ? 0755 : 0644);
        // A tar header stands before its data and carries the size, so the size has to be set
        // before the header is written.
        archive_entry_set_size(entry, la_int64_t(e.content.size()));
        ASSERT_EQ(archive_write_header(out, entry), ARCHIVE_OK);
        if (!e.content.empty()) {
            ASSERT_EQ(archive_write_data(out, e.content.data(), e.content.size()), la_ssize_t(e.content.size()));
        }
        archive_entry_free(entry);
    }
    // Closing writes the end of the archive and flushes the gzip filter; until then the file is
    // not complete.
    archive_write_close(out);
    archive_write_free(out);
}

// The names are distinct, so no entry overwrites another and the files on disk can be compared
// with the number of entries: a count of 3 gives f0, f1 and f2.
std::vector<TarEntry> emptyTarFiles(std::size_t count)
{
    std::vector<TarEntry> entries;
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back({ "f" + std::to_string(i) });
    return entries;
}

// Counts folders as well as files at any depth, but not `dir` itself: a, a/b, c and c/d make 4.
std::size_t namesUnpackedUnder(const fs::path& dir)
{
    std::size_t count = 0;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it)
        ++count;
    return count;
}

} // namespace

// Empty files cost no bytes, so only a count of entries bounds what an
// archive from outside makes on disk; folders count as entries too.
TEST(TarGzArchiveTest, AnArchiveOfMoreEntriesThanTheLimitIsRefused)
{
    struct Case {
        const char* what;
        std::vector<TarEntry> entries;
        std::size_t limit;
        bool unpacks;
    };
    // The cases sit on both sides of a limit of 4. The last one has only two files but three
    // folders, so it passes the limit only if folders are counted.
    const Case cases[] = {
        { "as many files as the limit", emptyTarFiles(4), 4, true },
        { "one file more", emptyTarFiles(5), 4, false },
        { "folders and files", { { "a", true }, { "a/b", false, "x" }, { "c", true }, { "c/d" } }, 4, true },
        { "a folder more", { { "a", true }, { "a/b", false, "x" }, { "c", true }, { "d", true }, { "c/e" } }, 4, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        auto archive = dir / "bundle.tar.gz";
        writeTarGz(archive, c.entries);
        fs::create_directory(dir / "target");
        // The size limit stays at its default, which these few bytes do not come near, so a
        // refusal can be put down to the entries.
        auto files = TarGzArchive::extract(archive.string(), (dir / "target").string(),
            TarGzArchive::kDefaultSizeLimit, c.limit);
        ASSERT_EQ(files.has_value(), c.unpacks) << (files ? "unpacked" : files.error().message());
        if (!files) {
            EXPECT_EQ(files.error().domain(), TarGzArchive::kErrorDomain);
            EXPECT_EQ(files.error().code(), TarGzArchive::TooManyEntries);
        }
        // Nothing past the limit reached the disk.
        EXPECT_LE(namesUnpackedUnder(dir / "target"), c.limit);
    }
}

TEST(TarGzArchiveTest, TheDefaultLimitHoldsAnArchiveOfTinyFilesBack)
{
    testsupport::TempDir dir;
    auto archive = dir / "many.tar.gz";
    // One entry over the default is the smallest archive that must be refused.
    writeTarGz(archive, emptyTarFiles(TarGzArchive::kDefaultEntryLimit + 1));
    fs::create_directory(dir / "target");
    auto files = TarGzArchive::extract(archive.string(), (dir / "target").string());
    ASSERT_FALSE(files);
    EXPECT_EQ(files.error().code(), TarGzArchive::TooManyEntries);
    // Equality, not just an upper bound: the entries up to the limit are unpacked before the one
    // too many is met, and they stay on disk after the refusal.
    EXPECT_EQ(namesUnpackedUnder(dir / "target"), TarGzArchive::kDefaultEntryLimit);
}

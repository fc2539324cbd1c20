/*
 * Checks file operations on real files in a temporary folder: creating, listing, moving, copying
 * and removing, with the error codes for failures, and the atomic write. The atomic write has to
 * replace a file whole, so a reader sees the old contents or the new ones and no leftover file
 * stays beside it. Several tests count the entries of the folder, which works because each test
 * has a folder of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/DiskWrites.h"
#include "platform/foundation/NSFileManager.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class NSFileManagerTest : public ::testing::Test {
protected:
    // Makes an absolute path in this test's folder, since the file manager takes strings and not
    // path objects.
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    std::shared_ptr<NSFileManager> fm { NSFileManager::defaultManager() };
    testsupport::TempDir m_dir;
};

} // namespace

TEST_F(NSFileManagerTest, CreatesReadsListsAndRemoves)
{
    bool isDir = true;
    EXPECT_FALSE(fm->fileExistsAtPath(path("a")));
    ASSERT_TRUE(fm->createDirectoryAtPath(path("a/b/c"), true));
    EXPECT_TRUE(fm->fileExistsAtPath(path("a/b/c"), isDir));
    EXPECT_TRUE(isDir);
    // An existing folder is fine with intermediates, an error without.
    EXPECT_TRUE(fm->createDirectoryAtPath(path("a/b/c"), true));
    auto again = fm->createDirectoryAtPath(path("a/b/c"), false);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().code(), NSFileManager::kFileWriteFileExistsError);
    // The parent "x" does not exist and intermediates were not asked for, so creation fails.
    EXPECT_FALSE(fm->createDirectoryAtPath(path("x/y"), false));

    ASSERT_TRUE(fm->createFileAtPath(path("a/file.bin"), Bytes { 1, 2, 3 }));
    // isDir is still true from the folder check, so the call has to write false into it for the
    // next line to pass.
    EXPECT_TRUE(fm->fileExistsAtPath(path("a/file.bin"), isDir));
    EXPECT_FALSE(isDir);
    EXPECT_EQ(fm->contentsAtPath(path("a/file.bin")), (Bytes { 1, 2, 3 }));
    EXPECT_FALSE(fm->contentsAtPath(path("a/missing")));
    // A folder exists but has no contents to read, so it gives the same empty result as a missing
    // file.
    EXPECT_FALSE(fm->contentsAtPath(path("a")));

    auto attributes = fm->attributesOfItemAtPath(path("a/file.bin"));
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->fileSize, 3u);
    EXPECT_FALSE(attributes->isDirectory);
    // A rough lower bound: it catches a date counted from another epoch or left at zero without
    // depending on the exact time.
    EXPECT_GT(attributes->modificationDate.timeIntervalSince1970(), 1.6e9);
    auto missing = fm->attributesOfItemAtPath(path("nope"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code(), NSFileManager::kFileNoSuchFileError);

    auto names = fm->contentsOfDirectoryAtPath(path("a"));
    ASSERT_TRUE(names);
    // Names come back sorted and just for the folder itself; "c", which lies inside "b", is not
    // listed.
    EXPECT_EQ(*names, (std::vector<std::string> { "b", "file.bin" }));
    EXPECT_FALSE(fm->contentsOfDirectoryAtPath(path("nope")));

    // The folder still holds a file and nested folders, so removal has to be recursive.
    ASSERT_TRUE(fm->removeItemAtPath(path("a")));
    EXPECT_FALSE(fm->fileExistsAtPath(path("a")));
    auto gone = fm->removeItemAtPath(path("a"));
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().code(), NSFileManager::kFileNoSuchFileError);
}

// Test programs turn the flushes off; the app keeps them. With them on, a
// write still replaces the file whole and leaves nothing beside it.
TEST_F(NSFileManagerTest, AtomicWritesThatReachTheDiskReplaceTheFileWhole)
{
    ASSERT_FALSE(DiskWrites::reachDisk()) << "test programs start with the flushes off";
    writeFile(m_dir / "state.json", "old contents");
    Bytes fresh = bytesFromString("new contents");
    // The switch affects the whole process. It is turned off again straight after the write and
    // before the assertion, which could leave the test early.
    DiskWrites::setReachDisk(true);
    auto written = NSFileManager::writeAtomically(path("state.json"), fresh);
    DiskWrites::setReachDisk(false);
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(readFile(m_dir / "state.json"), "new contents");
    // One entry means state.json alone; a temporary file left by the write would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.path()), fs::directory_iterator()), 1);
}

TEST_F(NSFileManagerTest, MoveAndCopyRefuseToOverwrite)
{
    writeFile(m_dir / "src/inner.txt", "inner");
    writeFile(m_dir / "taken", "x");
    ASSERT_TRUE(fm->copyItemAtPath(path("src"), path("copy")));
    EXPECT_EQ(readFile(m_dir / "copy/inner.txt"), "inner");
    EXPECT_EQ(readFile(m_dir / "src/inner.txt"), "inner");

    // The refused move must leave both sides untouched: "taken" keeps its contents, and "src" is
    // still there for the move that follows.
    auto overwrite = fm->moveItemAtPath(path("src"), path("taken"));
    ASSERT_FALSE(overwrite);
    EXPECT_EQ(overwrite.error().code(), NSFileManager::kFileWriteFileExistsError);
    EXPECT_FALSE(fm->copyItemAtPath(path("src"), path("taken")));
    EXPECT_EQ(readFile(m_dir / "taken"), "x");

    ASSERT_TRUE(fm->moveItemAtPath(path("src"), path("moved")));
    EXPECT_FALSE(fs::exists(m_dir / "src"));
    EXPECT_EQ(readFile(m_dir / "moved/inner.txt"), "inner");
    // After the successful move the source is gone, so moving it a second time fails.
    EXPECT_FALSE(fm->moveItemAtPath(path("src"), path("again")));
}

TEST_F(NSFileManagerTest, AtomicWriteKeepsTheOldFileUntilTheNewOneIsComplete)
{
    writeFile(m_dir / "state.json", "old contents");
    Bytes fresh = bytesFromString("new contents, somewhat longer than before");
    bool hookRan = false;
    NSFileManager::AtomicWriteOptions options;
    // This callback runs inside the write, after part of the new data has been written, and so can
    // look at the file in the middle of the operation.
    options.afterPartialWrite = [&] {
        hookRan = true;
        // Half-way through, readers still see the whole old file.
        EXPECT_EQ(readFile(m_dir / "state.json"), "old contents");
    };
    ASSERT_TRUE(NSFileManager::writeAtomically(path("state.json"), fresh, options));
    // Without this check, a callback that never ran would let the test pass with nothing examined
    // half-way.
    EXPECT_TRUE(hookRan);
    EXPECT_EQ(readFile(m_dir / "state.json"), stringFromBytes(fresh));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.path()), fs::directory_iterator()), 1);
    // The finished file is readable and writable by its owner and closed to group and others, the
    // same as mode 0600.
    EXPECT_EQ(fs::status(m_dir / "state.json").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);

    // Into a folder that does not exist: an error naming the path, nothing written.
    auto failed = NSFileManager::writeAtomically(path("no/such/dir/file"), fresh);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().message().find("no/such/dir"), std::string::npos);
}

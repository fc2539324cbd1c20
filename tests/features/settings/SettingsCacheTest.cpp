// Cache measuring and cleaning in real folders: archives counted and
// deleted, other files left, a link removed as a link and never followed,
// a folder that cannot be emptied reported as a failure, and both answers
// arriving on the main queue once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "features/settings/JVSettingCache.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/webimage/JVWebImageDiskCache.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are made first, so a path such as bundle.tar.gz/inner.bin yields a folder with an
// archive's name. The temporary stream closes at the end of its statement, so the bytes are
// written before the caller measures.
void writeBytes(const fs::path& path, std::size_t count)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(count, 'x');
}

// The cache under test is one shared object that outlives each test, so SetUp points it at folders
// of this test's own and TearDown takes those overrides back.
class SettingsCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        cache = JVSettingCache::sharedInstance();
        cache->setCachesDirectoryForTesting((dir / "Caches").string());
        cache->setPanelDirectoryForTesting((dir / "panel").string());
        // Only Caches is made here; the panel folder exists once a test writes into it.
        fs::create_directories(dir / "Caches");
        // The tests expect exact byte totals, so pictures kept by an earlier test are dropped
        // first. A null manager or disk cache skips the step.
        if (auto images = JVWebImageManager::sharedManager(); images && images->diskCache())
            images->diskCache()->removeAll();
    }
    void TearDown() override
    {
        std::error_code ec;
        // One test takes write permission from this folder, and it must come back before the tree
        // can be deleted. Most tests never create the folder; the error_code overload lets them
        // pass here without a throw.
        fs::permissions(dir / "Caches" / "locked.tar.gz", fs::perms::owner_all, ec);
        cache->setCachesDirectoryForTesting(std::nullopt);
        cache->setPanelDirectoryForTesting(std::nullopt);
    }

    // Runs one cleaning to its answer and returns the error, so an empty optional means success
    // and EXPECT_FALSE(clean()) reads as "no failure".
    std::optional<NSError> clean()
    {
        int answers = 0;
        std::optional<NSError> failure;
        bool onMain = false;
        cache->clean([&](const std::optional<NSError>& error) {
            ++answers;
            failure = error;
            onMain = DispatchQueue::isMainThread();
        });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 10.0));
        // The wait above ends at the first answer. Draining the queue gives a second one the
        // chance to arrive before the count is checked.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers, 1);
        EXPECT_TRUE(onMain);
        return failure;
    }

    testsupport::TempDir dir;
    testsupport::TempDir outside;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<JVSettingCache> cache;
};

TEST_F(SettingsCache, ArchivesCountAndGoOtherFilesStay)
{
    writeBytes(dir / "Caches" / "panel.tar.gz", 1048576);
    writeBytes(dir / "Caches" / "panel.zip", 5000);
    writeBytes(dir / "Caches" / "bundle.tar.gz" / "inner.bin", 2048);
    writeBytes(dir / "panel" / "p1" / "main.js", 1024);
    // The 5000 bytes of panel.zip stay out of the sum: 1048576 + 2048 + 1024 = 1051648. The
    // archive-named folder counts by what it holds, and panel files count whatever their names.
    EXPECT_EQ(cache->measure(), 1048576u + 2048u + 1024u);

    std::string measured;
    cache->refresh([&](const std::string& text) { measured = text; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !measured.empty(); }, 10.0));
    // 1051648 / 1048576 is about 1.003, shown as 1.00; the two trailing spaces belong to the text.
    EXPECT_EQ(measured, "1.00M  ");
    EXPECT_EQ(cache->cachedText(), "1.00M  ") << "kept for the rows to show at once";

    EXPECT_FALSE(clean());
    EXPECT_FALSE(fs::exists(dir / "Caches" / "panel.tar.gz"));
    EXPECT_FALSE(fs::exists(dir / "Caches" / "bundle.tar.gz")) << "a folder named like an archive goes too";
    EXPECT_TRUE(fs::exists(dir / "Caches" / "panel.zip"));
    // Cleaning renews the stored text without another refresh. At two decimals even 1024 leftover
    // bytes would read 0.00, so this line speaks for the text, not for the panel folder.
    EXPECT_EQ(cache->cachedText(), "0.00M  ");
}

TEST_F(SettingsCache, ALinkIsRemovedAsALinkAndNeverFollowed)
{
    writeBytes(outside / "keep" / "precious.txt", 4096);
    writeBytes(outside / "keep.tar.gz", 8192);
    fs::create_directory_symlink(outside / "keep", dir / "Caches" / "evil.tar.gz");
    fs::create_symlink(outside / "keep.tar.gz", dir / "Caches" / "other.tar.gz");
    EXPECT_EQ(cache->measure(), 0u) << "what a link points at is not the app's cache";

    EXPECT_FALSE(clean());
    // symlink_status asks about the link itself; a plain exists would follow it and answer for the
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "Caches" / "evil.tar.gz")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "Caches" / "other.tar.gz")));
    EXPECT_TRUE(fs::exists(outside / "keep" / "precious.txt")) << "nothing outside Caches is touched";
    EXPECT_TRUE(fs::exists(outside / "keep.tar.gz"));
}

// Permissions do not bind the superuser: run as root, the folder is handed
// to an ordinary account and the cleaning runs under it, then root returns.
class OrdinaryAccount {
public:
    static constexpr uid_t kNobody = 65534;
    explicit OrdinaryAccount(const fs::path& tree)
    {
        // An ordinary user is already bound by permissions. Nothing is switched, so the destructor
        // has nothing to undo.
        if (::geteuid() != 0) {
            m_ready = true;
            return;
        }
        // lchown changes a link's own owner, never its target's. The iterator does not yield the
        // starting folder, hence the separate call after the loop.
        for (auto it = fs::recursive_directory_iterator(tree); it != fs::recursive_directory_iterator(); ++it)
            (void)::lchown(it->path().c_str(), kNobody, kNobody);
        (void)::lchown(tree.c_str(), kNobody, kNobody);
        // Process-wide (every thread, the cleaner's too), and undone below.
        m_ready = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        // Set even when a switch failed, so that a group changed before a refused user change is
        // still put back.
        m_switched = true;
    }
    ~OrdinaryAccount()
    {
        // The reverse of the constructor's order: the superuser's rights must be back before the
        // group can be changed freely.
        if (m_switched) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    bool ready() const { return m_ready; }

private:
    bool m_ready { false };
    bool m_switched { false };
};

TEST_F(SettingsCache, AFolderThatCannotBeEmptiedIsAFailureNotASuccess)
{
    writeBytes(dir / "Caches" / "locked.tar.gz" / "inner" / "file.bin", 100);
    writeBytes(dir / "Caches" / "fine.tar.gz", 100);
    // Read and execute without write: the folder can be listed and entered, but its entry "inner"
    // cannot be removed, so the folder never becomes empty.
    fs::permissions(dir / "Caches" / "locked.tar.gz", fs::perms::owner_read | fs::perms::owner_exec);
    std::optional<NSError> failure;
    {
        // Built after the files and the permissions, since it hands over only what already exists.
        // The block returns to root before the checks, and also when the ASSERT leaves early.
        OrdinaryAccount account(dir / "Caches");
        ASSERT_TRUE(account.ready()) << "could not leave the superuser: " << std::strerror(errno);
        failure = clean();
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), 1501);
    EXPECT_NE(failure->localizedDescription().find("locked.tar.gz"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "Caches" / "fine.tar.gz")) << "the rest is still cleaned";
}

TEST_F(SettingsCache, AnUnreadableFileIsCountedAndDeleted)
{
    writeBytes(dir / "Caches" / "secret.tar.gz", 300);
    // Deleting a file needs write permission on its folder, not on the file, so the cleaning
    // succeeds as well.
    fs::permissions(dir / "Caches" / "secret.tar.gz", fs::perms::none);
    EXPECT_EQ(cache->measure(), 300u) << "its size comes from its attributes, not its bytes";
    EXPECT_FALSE(clean());
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "Caches" / "secret.tar.gz")));
}

TEST_F(SettingsCache, AMissingFolderAddsNothing)
{
    // These overrides replace the ones from SetUp with paths that were never created; a missing
    // folder measures as 0 and is no cleaning failure.
    cache->setCachesDirectoryForTesting((dir / "nowhere").string());
    cache->setPanelDirectoryForTesting((dir / "nopanel").string());
    EXPECT_EQ(cache->measure(), 0u);
    EXPECT_FALSE(clean());
}

} // namespace

/*
 * Checks that the app's folders lie under the data root and are created when first asked for, and
 * that group identifiers and relative names cannot lead out of their folder. The fixture points
 * the shared ProcessInfo at a root inside a temporary folder, and the folder functions pick it up
 * from there. The safeJoin cases need no fixture, as they only compare the resulting paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SandboxPaths.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class SandboxPathsTest : public ::testing::Test {
protected:
    // Only the path is set; the folder is not made, so the tests can see the code under test
    // create it.
    void SetUp() override { ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string()); }
    // The shared ProcessInfo outlives the test, so the override is cleared before the temporary
    // folder goes.
    void TearDown() override { ProcessInfo::processInfo()->setDataRoot({}); }
    std::string root() const { return (m_dir / "root").string(); }

    testsupport::TempDir m_dir;
};

} // namespace

TEST_F(SandboxPathsTest, FoldersLiveUnderTheRootAndAreCreatedOnFirstUse)
{
    EXPECT_FALSE(fs::exists(root()));
    struct Case {
        std::string (*function)();
        const char* relative;
    };
    const Case cases[] = {
        { NSHomeDirectory, "" },
        { NSTemporaryDirectory, "/tmp" },
        { documentsDirectory, "/Documents" },
        { libraryDirectory, "/Library" },
        { cachesDirectory, "/Library/Caches" },
        { preferencesDirectory, "/Library/Preferences" },
        { applicationSupportDirectory, "/Library/Application Support" },
    };
    for (const auto& c : cases) {
        std::string path = c.function();
        EXPECT_EQ(path, root() + c.relative);
        EXPECT_TRUE(fs::is_directory(path)) << path;
    }
    struct stat st {};
    ASSERT_EQ(::stat(root().c_str(), &st), 0);
    // The mask drops the file type bits; what is left must give access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SandboxPathsTest, AppGroupContainersAcceptOnlyPlainIdentifiers)
{
    auto group = appGroupContainerDirectory("group.com.kalvor.smart");
    ASSERT_TRUE(group);
    EXPECT_EQ(*group, root() + "/AppGroups/group.com.kalvor.smart");
    EXPECT_TRUE(fs::is_directory(*group));
    // Dots, dashes and underscores are allowed inside an identifier, and the file manager gives
    // the same kind of path.
    EXPECT_EQ(NSFileManager::defaultManager()->containerURLForSecurityApplicationGroupIdentifier("group.a-b_c"),
        root() + "/AppGroups/group.a-b_c");

    // Besides separators and dot names, a leading dot, a space and bytes outside ASCII are
    // refused.
    const char* escapes[] = { "", ".", "..", "../../etc", "group/../..", "/etc", "group.a/b", ".hidden", "a b",
        "group.\xE4\xB8\xAD" };
    for (const char* id : escapes) {
        EXPECT_FALSE(appGroupContainerDirectory(id)) << id;
        EXPECT_FALSE(NSFileManager::defaultManager()->containerURLForSecurityApplicationGroupIdentifier(id)) << id;
    }
    // The explicit length keeps the NUL and the "x" in the view; without it the text would end at
    // "group".
    EXPECT_FALSE(appGroupContainerDirectory(std::string_view("group\0x", 7)));
    // Nothing was created outside the groups folder by the attempts.
    EXPECT_FALSE(fs::exists(m_dir / "etc"));
    // The two accepted identifiers made one folder each, and the refused ones none.
    EXPECT_EQ(std::distance(fs::directory_iterator(root() + "/AppGroups"), fs::directory_iterator()), 2);
}

TEST(SafeJoinTest, KeepsRelativeNamesInsideTheirFolder)
{
    struct Case {
        std::string relative;
        std::optional<std::string> expected;
    };
    // Empty parts are dropped, so "a//b/" gives "/base/a/b", but dot parts are refused rather than
    // resolved: "a/./b" fails although it would stay inside. "..." is an ordinary name.
    const Case cases[] = {
        { "file.json", "/base/file.json" },
        { "panel/123_1.0/index.js", "/base/panel/123_1.0/index.js" },
        { "a//b/", "/base/a/b" },
        { "...", "/base/..." },
        { "..", std::nullopt },
        { "../x", std::nullopt },
        { "a/../../x", std::nullopt },
        { "a/./b", std::nullopt },
        { "/etc/passwd", std::nullopt },
        { "", std::nullopt },
        { "//", std::nullopt },
        { std::string("a\0b", 3), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeJoin("/base", c.relative), c.expected) << c.relative;
    EXPECT_EQ(safeJoin("/base/", "x"), "/base/x");

    for (const char* ok : { "a", "a.b", "...", "name with space" })
        EXPECT_TRUE(isSafePathComponent(ok)) << ok;
    // A component is a single name, so "a/b" fails here although safeJoin takes names with several
    // parts.
    for (const char* bad : { "", ".", "..", "a/b", "/" })
        EXPECT_FALSE(isSafePathComponent(bad)) << bad;
}

/*
 * Checks that a keychain gives back the bytes stored under a pair of names, and which folder it
 * keeps them in. The data root belongs to the shared ProcessInfo, so the fixture saves it before
 * each test, lets the test point it at folders inside a temporary directory, and puts it back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/JVLoginKeychain.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class JVLoginKeychainTest : public ::testing::Test {
protected:
    void SetUp() override { m_previousRoot = ProcessInfo::processInfo()->dataRoot(); }
    void TearDown() override { ProcessInfo::processInfo()->setDataRoot(m_previousRoot); }
    void useRoot(const char* name) { ProcessInfo::processInfo()->setDataRoot((m_dir / name).string()); }

    testsupport::TempDir m_dir;
    std::string m_previousRoot;
};

const Bytes kSecret { 's', 'e', 'c', 'r', 'e', 't' };

} // namespace

TEST_F(JVLoginKeychainTest, RecordsAreReadBackAndRemoved)
{
    JVLoginKeychain keychain((m_dir / "keychain").string());
    ASSERT_TRUE(keychain.setData(kSecret, "svc", "user"));
    EXPECT_EQ(keychain.dataForKey("svc", "user"), kSecret);
    // Both names have to match: sharing only the first or only the second finds nothing, which is
    // an empty optional.
    EXPECT_EQ(keychain.dataForKey("svc", "other"), std::nullopt);
    EXPECT_EQ(keychain.dataForKey("other", "user"), std::nullopt);
    ASSERT_TRUE(keychain.removeDataForKey("svc", "user"));
    EXPECT_EQ(keychain.dataForKey("svc", "user"), std::nullopt);
}

// A keychain made once for the process keeps its records under the data
// root in use, not under one the process has left (and maybe removed).
TEST_F(JVLoginKeychainTest, TheDefaultFolderFollowsTheDataRoot)
{
    useRoot("first");
    JVLoginKeychain keychain;
    EXPECT_EQ(keychain.directory(), (m_dir / "first/Library/Keychain").string());
    ASSERT_TRUE(keychain.setData(kSecret, "svc", "user"));

    useRoot("second");
    // The keychain object is still the one made under "first", so the folder has to follow the
    // root after construction.
    EXPECT_EQ(keychain.directory(), (m_dir / "second/Library/Keychain").string());
    EXPECT_EQ(keychain.dataForKey("svc", "user"), std::nullopt);
    // A different value under the same two names: reading kSecret back under "first" then shows
    // that this write left the other root's record alone.
    ASSERT_TRUE(keychain.setData(Bytes { 'b' }, "svc", "user"));
    EXPECT_TRUE(fs::exists(m_dir / "second/Library/Keychain/sealing.key"));

    useRoot("first");
    EXPECT_EQ(keychain.dataForKey("svc", "user"), kSecret);
}

TEST_F(JVLoginKeychainTest, AGivenFolderStaysWhateverTheDataRoot)
{
    useRoot("first");
    JVLoginKeychain keychain((m_dir / "own").string());
    ASSERT_TRUE(keychain.setData(kSecret, "svc", "user"));
    useRoot("second");
    EXPECT_EQ(keychain.directory(), (m_dir / "own").string());
    EXPECT_EQ(keychain.dataForKey("svc", "user"), kSecret);
    // Nothing was created under the new root, not even an empty default folder.
    EXPECT_FALSE(fs::exists(m_dir / "second/Library/Keychain"));
}

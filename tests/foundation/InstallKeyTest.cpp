// The installation's random keys: made once per name and kept for the
// owner alone; a broken key file is an error, never silently replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/crypto/JVInstallKey.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

// Nothing in the test creates "Keys", so the folder whose permissions are checked below is the one
// keyNamed made.
TEST(InstallKeyTest, EachNameGetsOneRandomKeyOnlyTheOwnerReads)
{
    testsupport::TempDir dir;
    std::string folder = (dir.path() / "Keys").string();
    auto first = JVInstallKey::keyNamed("device-cache", folder);
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(first->size(), JVInstallKey::kKeySize);
    // A failed second call becomes an empty key, which cannot equal the first one, so an error
    // also shows up as a mismatch.
    EXPECT_EQ(JVInstallKey::keyNamed("device-cache", folder).value_or(Bytes {}), *first) << "kept, not made again";
    auto other = JVInstallKey::keyNamed("other", folder);
    ASSERT_TRUE(other);
    EXPECT_NE(*other, *first);

    // Masking with perms::all leaves just the nine access bits, compared exactly: 0700 for the
    // folder and 0600 for the key file.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(fs::path(folder) / "device-cache.key").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().extension(), ".key") << "no temporary file left: " << entry.path();
}

TEST(InstallKeyTest, BadNamesAndBrokenFilesAreErrors)
{
    testsupport::TempDir dir;
    std::string folder = dir.path().string();
    for (const char* name : { "", "../up", "a/b", ".hidden", "sp ace" })
        EXPECT_FALSE(JVInstallKey::keyNamed(name, folder)) << name;

    // A valid key is made first, then cut to five bytes. The unnamed stream closes at the end of
    // its statement, so the next call reads the finished file.
    ASSERT_TRUE(JVInstallKey::keyNamed("short", folder));
    std::ofstream(fs::path(folder) / "short.key", std::ios::trunc) << "12345";
    EXPECT_FALSE(JVInstallKey::keyNamed("short", folder));
    EXPECT_EQ(fs::file_size(fs::path(folder) / "short.key"), 5u) << "what it sealed may still be recovered";
}

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/sdk/JVSDKFile.h"
#include "foundation/sdk/JVSDKUserDefault.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

class DeviceFactsFileTest : public testing::Test {
protected:
    DeviceFactsFileTest() : m_files((m_dir / "Documents").string(), (m_dir / "Caches").string()) { }

    TempDir m_dir;
    JVSDKFile m_files;
};

TEST_F(DeviceFactsFileTest, PathsStayInsideTheirFolders)
{
    EXPECT_EQ(m_files.jvsdk_getAtDocumentPath("a/b.json"), (m_dir / "Documents/a/b.json").string());
    EXPECT_EQ(m_files.jvsdk_getAtCachePath("panel"), (m_dir / "Caches/panel").string());
    for (const char* escape : { "../secret", "a/../../b", "/etc/passwd", "", "." })
        EXPECT_EQ(m_files.jvsdk_getAtCachePath(escape), std::nullopt) << escape;
    EXPECT_FALSE(m_files.jvsdk_fileExistsAtDocumentPath("../Caches"));

}

// The shared helper works in the sandbox's folders of the data root in use,
// not of the one at its first use.
TEST_F(DeviceFactsFileTest, TheSharedHelperFollowsTheDataRoot)
{
    const std::string previous = ProcessInfo::processInfo()->dataRoot();
    auto& shared = JVSDKFile::sharedInstance();
    for (const char* name : { "first", "second" }) {
        const fs::path root = m_dir / name;
        ProcessInfo::processInfo()->setDataRoot(root.string());
        EXPECT_EQ(shared.documentPath(), (root / "Documents").string());
        EXPECT_EQ(shared.cachePath(), (root / "Library/Caches").string());
        EXPECT_EQ(shared.jvsdk_getAtDocumentPath("home/list"), (root / "Documents/home/list").string());
        EXPECT_EQ(shared.jvsdk_getAtCachePath("panel"), (root / "Library/Caches/panel").string());
    }
    ProcessInfo::processInfo()->setDataRoot(previous);
    EXPECT_EQ(shared.documentPath(), previous + "/Documents");
}

TEST_F(DeviceFactsFileTest, FileOperations)
{
    const std::string dir = *m_files.jvsdk_getAtCachePath("panel/abc_1.0");
    EXPECT_FALSE(m_files.jvsdk_fileExistsAtPath(dir));
    EXPECT_TRUE(m_files.jvsdk_mkdirAtPath(dir));   // with its missing parents
    EXPECT_TRUE(fs::is_directory(dir));

    // An existing folder is left as it is.
    writeFile(fs::path(dir) / "main.js", "12345");
    EXPECT_TRUE(m_files.jvsdk_mkdirAtPath(dir));
    EXPECT_EQ(readFile(fs::path(dir) / "main.js"), "12345");
    EXPECT_EQ(m_files.jvsdk_fileSizeAtPath(dir + "/main.js"), 5);
    EXPECT_EQ(m_files.jvsdk_fileSizeAtPath(dir + "/missing"), 0);

    // Creating a file empties whatever was there.
    EXPECT_TRUE(m_files.jvsdk_createFileAtPath(dir + "/main.js"));
    EXPECT_EQ(m_files.jvsdk_fileSizeAtPath(dir + "/main.js"), 0);

    writeFile(m_dir / "Documents/state.bin", "x");
    EXPECT_TRUE(m_files.jvsdk_fileExistsAtDocumentPath("state.bin"));

    const std::string panels = *m_files.jvsdk_getAtCachePath("panel");
    EXPECT_TRUE(m_files.jvsdk_delFileAtPath(panels));   // with everything inside
    EXPECT_FALSE(m_files.jvsdk_fileExistsAtPath(panels));
    EXPECT_FALSE(m_files.jvsdk_delFileAtPath(panels));

    // A file where a folder should go: nothing can be made there.
    writeFile(m_dir / "Caches/blocker", "");
    EXPECT_FALSE(m_files.jvsdk_mkdirAtPath((m_dir / "Caches/blocker/sub").string()));
    EXPECT_FALSE(m_files.jvsdk_createFileAtPath((m_dir / "Caches/blocker/file").string()));
    EXPECT_FALSE(m_files.jvsdk_mkdirAtPath(""));
    EXPECT_FALSE(m_files.jvsdk_createFileAtPath(""));
    EXPECT_FALSE(m_files.jvsdk_delFileAtPath(""));
}

TEST(DeviceFactsUserDefaultTest, ValuesAreWrittenOutAtOnce)
{
    TempDir root;
    ProcessInfo::processInfo()->setDataRoot(root.path().string());
    NSUserDefaults::resetStandardUserDefaults();

    JVSDKUserDefault::jvsdk_setUserDefault(Value::dict({ { "a", 1 } }), "sdk.key");
    EXPECT_EQ(JVSDKUserDefault::jvsdk_getUserDefault("sdk.key"), Value::dict({ { "a", 1 } }));
    const auto reader = NSUserDefaults::withFile(NSUserDefaults::standardUserDefaults()->filePath());
    EXPECT_EQ(reader->objectForKey("sdk.key"), Value::dict({ { "a", 1 } }));

    JVSDKUserDefault::jvsdk_removeUserDefault("sdk.key");
    EXPECT_TRUE(JVSDKUserDefault::jvsdk_getUserDefault("sdk.key").isNil());
    EXPECT_TRUE(JVSDKUserDefault::jvsdk_getUserDefault("never.set").isNil());

    JVSDKUserDefault::jvsdk_setUserDefault(Value("x"), "sdk.other");
    JVSDKUserDefault::jvsdk_setUserDefault(Value(), "sdk.other");   // nil removes
    EXPECT_TRUE(JVSDKUserDefault::jvsdk_getUserDefault("sdk.other").isNil());

    NSUserDefaults::resetStandardUserDefaults();
    ProcessInfo::processInfo()->setDataRoot("");
}

} // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/helpers/JVFileUtils.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/support/TestSupport.h"

namespace {

std::string infoPlist(const std::string& entries)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)"
        + entries + "</dict></plist>\n";
}

// Makes a bundle folder, installs it as the main bundle, and puts the
// previous main bundle back afterwards.
class HelpersBundleTest : public ::testing::Test {
protected:
    void install(const std::string& folder, const std::string& entries)
    {
        auto path = m_dir / folder;
        testsupport::writeFile(path / "Info.plist", infoPlist(entries));
        m_bundle = NSBundle::bundleWithPath(path.string());
        ASSERT_TRUE(m_bundle);
        NSBundle::setMainBundle(m_bundle);
    }
    void TearDown() override
    {
        NSBundle::setMainBundle(nullptr);
        NSLocale::setPreferredLanguages(std::nullopt);
    }

    testsupport::TempDir m_dir;
    std::shared_ptr<NSBundle> m_bundle;
};

} // namespace

TEST_F(HelpersBundleTest, MainBundleFacts)
{
    install("App.bundle",
        "<key>CFBundleIdentifier</key><string>com.example.app</string>"
        "<key>CFBundleShortVersionString</key><string>2.4.1</string>"
        "<key>CFBundleName</key><string>Plain</string>"
        "<key>Custom</key><integer>5</integer>");
    EXPECT_EQ(JV_MainBundleId(), "com.example.app");
    EXPECT_EQ(JV_MainBundleVersion(), "2.4.1");
    EXPECT_EQ(JV_AppVersion(), "2.4.1");
    EXPECT_EQ(JV_MainBundleName(), "Plain");
    EXPECT_EQ(JV_MainBundleInfoWithKey("Custom"), Value(5));
    EXPECT_TRUE(JV_MainBundleInfoWithKey("Missing").isNil());
    EXPECT_FALSE(JV_IsExtensionBundle());
}

TEST_F(HelpersBundleTest, NamePrefersTheLocalisedDisplayName)
{
    install("Named.bundle",
        "<key>CFBundleDisplayName</key><string>Display</string><key>CFBundleName</key><string>Plain</string>");
    EXPECT_EQ(jv_bundleName(*m_bundle), "Display");

    testsupport::writeFile(m_dir / "Localised.bundle" / "en.lproj" / "InfoPlist.strings", "\"CFBundleDisplayName\" = \"Local\";\n");
    install("Localised.bundle", "<key>CFBundleDisplayName</key><string>Display</string>");
    NSLocale::setPreferredLanguages(std::vector<std::string> { "en" });
    EXPECT_EQ(jv_bundleName(*m_bundle), "Local");
}

TEST_F(HelpersBundleTest, ExtensionNeedsAPointIdentifierText)
{
    struct Case {
        const char* folder;
        const char* entries;
        bool expected;
    };
    const Case cases[] = {
        { "Ext1.bundle",
            "<key>NSExtension</key><dict><key>NSExtensionPointIdentifier</key><string>com.apple.usernotifications.service</string></dict>",
            true },
        { "Ext2.bundle", "<key>NSExtension</key><dict></dict>", false },
        { "Ext3.bundle", "<key>NSExtension</key><dict><key>NSExtensionPointIdentifier</key><integer>1</integer></dict>", false },
        { "Ext4.bundle", "<key>NSExtension</key><string>yes</string>", false },
    };
    for (const auto& c : cases) {
        install(c.folder, c.entries);
        EXPECT_EQ(JV_IsExtensionBundle(), c.expected) << c.folder;
    }
}

TEST(HelpersFileTest, FilePathJoinsNonEmptyParts)
{
    EXPECT_EQ(JV_FilePath("/a"), "/a");
    EXPECT_EQ(JV_FilePath("/a", ""), "/a");
    EXPECT_EQ(JV_FilePath("", "b"), std::nullopt);
    EXPECT_EQ(JV_FilePath("/a", "b"), "/a/b");
    EXPECT_EQ(JV_FilePath("/a/", "b"), "/a/b");
    EXPECT_EQ(JV_FilePath("/a", "/b"), "/a/b");
    EXPECT_EQ(JV_FilePath("/", "b"), "/b");
}

TEST(HelpersFileTest, FileOperationsOnRealFiles)
{
    testsupport::TempDir dir;
    const std::string root = dir.path().string();
    testsupport::writeFile(dir / "data.bin", std::string(1234, 'x'));

    EXPECT_TRUE(JV_FileExist(root, "data.bin"));
    EXPECT_EQ(JV_FileSize(root, "data.bin"), 1234u);
    EXPECT_EQ(JV_FileSize(root + "/data.bin"), 1234u);
    EXPECT_FALSE(JV_FileExist(root, "missing"));
    EXPECT_EQ(JV_FileSize(root, "missing"), 0u);
    EXPECT_EQ(JV_FileSize(""), 0u);

    EXPECT_TRUE(JV_DirectoryMake(root, "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    testsupport::writeFile(dir / "a/b/c/keep", "k");
    EXPECT_FALSE(JV_DirectoryMake(root, "a/b/c"));
    EXPECT_EQ(testsupport::readFile(dir / "a/b/c/keep"), "k");
    EXPECT_FALSE(JV_DirectoryMake(root, "data.bin"));

    EXPECT_TRUE(JV_FileRemove(root, "a"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
    EXPECT_FALSE(JV_FileRemove(root, "a"));
    EXPECT_FALSE(JV_FileRemove(""));
}

TEST(HelpersFileTest, SandboxFoldersLiveUnderTheDataRoot)
{
    testsupport::TempDir root;
    ProcessInfo::processInfo()->setDataRoot(root.path().string());
    const std::string docs = JV_DocDirectory();
    const std::string caches = JV_CacheDirectory();
    ProcessInfo::processInfo()->setDataRoot({});
    EXPECT_TRUE(std::filesystem::is_directory(docs));
    EXPECT_TRUE(std::filesystem::is_directory(caches));
    EXPECT_EQ(docs, (root / "Documents").string());
    EXPECT_EQ(caches, (root / "Library/Caches").string());
}

/*
 * Builds a small app bundle in a temporary folder and checks how NSBundle finds strings,
 * localizations, resource paths and Info.plist values in it. SetUp writes the files and opens the
 * bundle; tests that depend on language call prefer() and then ask the same m_bundle again, so its
 * answers have to follow the current setting. The preferred languages, the main-bundle override
 * and the process's bundle directory are shared by the whole process, so TearDown clears these
 * three before the next test runs.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/support/TestSupport.h"

using testsupport::writeFile;

namespace {

// The development region "en" makes English the fallback for languages the bundle lacks. The
// display name is also translated in zh-Hans.lproj/InfoPlist.strings, while the version is not, so
// one lookup can be seen to change with the language and the other to stay.
const char* kInfoPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>com.example.fixture</string>
  <key>CFBundleDevelopmentRegion</key><string>en</string>
  <key>CFBundleDisplayName</key><string>Fixture</string>
  <key>CFBundleShortVersionString</key><string>2.3.4</string>
</dict></plist>)";

class NSBundleTest : public ::testing::Test {
protected:
    // The keys only_en, base_only, root_only and hant_only each live in one table, so the value
    // returned tells which table answered. "both" stands in several tables with different text,
    // which shows the table that wins.
    void SetUp() override
    {
        auto b = m_dir / "Fixture.app";
        writeFile(b / "Info.plist", kInfoPlist);
        writeFile(b / "en.lproj/Localizable.strings",
            "\"both\" = \"Both (en)\";\n\"only_en\" = \"English only\";\n\"given\" = \"From table\";");
        writeFile(b / "en.lproj/Errors.strings", "\"e1\" = \"Error one\";");
        writeFile(b / "zh-Hans.lproj/Localizable.strings", "/* zh */ \"both\" = \"\xE4\xB8\xA4\xE8\x80\x85\";");
        writeFile(b / "zh-Hans.lproj/InfoPlist.strings", "CFBundleDisplayName = \"\xE5\x8D\xA1\xE6\xB2\x83\";");
        writeFile(b / "zh-Hant.lproj/Localizable.strings",
            "\"both\" = \"\xE5\x85\xA9\xE8\x80\x85\";\n\"hant_only\" = \"Hant\";");
        writeFile(b / "de.lproj/Localizable.strings", "\"both\" = \"Beide\""); // no ';': malformed
        writeFile(b / "Base.lproj/Localizable.strings", "\"base_only\" = \"Base\";");
        writeFile(b / "Localizable.strings", "\"root_only\" = \"Root\";");
        writeFile(b / "custom.json", "{}");
        // The same file name exists in two languages and not at the top level, so the path
        // returned shows which language folder was picked.
        writeFile(b / "en.lproj/welcome.png", "en image");
        writeFile(b / "zh-Hans.lproj/welcome.png", "zh image");
        // This nested bundle has no Info.plist. It must still open, with an empty identifier.
        writeFile(b / "JVNavigationRes.bundle/jv_navi_back.png", "back");
        writeFile(b / "JVNavigationRes.bundle/jv_navi_close.png", "close");
        writeFile(b / "JVNavigationRes.bundle/readme.txt", "text");
        // Lies beside Fixture.app, not in it. Because "../secret.txt" is a real file, an empty
        // result for it means the name was refused, not that nothing was there.
        writeFile(m_dir / "secret.txt", "outside the bundle");
        m_bundle = NSBundle::bundleWithPath(b.string());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // m_bundle without checking it again.
        ASSERT_TRUE(m_bundle);
    }
    // Runs after a failed assertion too, so a test that stops early does not pass its languages or
    // main bundle on to the next one.
    void TearDown() override
    {
        NSLocale::setPreferredLanguages(std::nullopt);
        NSBundle::setMainBundle(nullptr);
        ProcessInfo::processInfo()->setBundleDirectory({});
    }
    static void prefer(std::vector<std::string> languages) { NSLocale::setPreferredLanguages(std::move(languages)); }

    // Declared before m_bundle and so destroyed after it: the directory object outlives this
    // reference to the bundle.
    testsupport::TempDir m_dir;
    std::shared_ptr<NSBundle> m_bundle;
};

} // namespace

// Checks the whole lookup chain: the preferred languages in order, the development region, Base,
// the top-level table, then the given value and last the key itself.
TEST_F(NSBundleTest, LocalizedStringsFallBackInOrder)
{
    struct Case {
        std::vector<std::string> preferred;
        const char* key;
        const char* value;
        const char* table;
        const char* expected;
    };
    // The first rows match tags that differ from the folder names: zh-CN has no script but finds
    // zh-Hans, and zh-TW and zh-HK find zh-Hant. With { fr-FR, zh-HK } the missing French is
    // passed over. In the hant_only row the first language has a table but lacks the key, so the
    // search goes on to the second language before it tries English.
    const Case cases[] = {
        { { "zh-Hans-CN" }, "both", "", "", "\xE4\xB8\xA4\xE8\x80\x85" },
        { { "zh-CN" }, "both", "", "", "\xE4\xB8\xA4\xE8\x80\x85" },
        { { "zh-TW" }, "both", "", "", "\xE5\x85\xA9\xE8\x80\x85" },
        { { "fr-FR", "zh-HK" }, "both", "", "", "\xE5\x85\xA9\xE8\x80\x85" },
        { { "zh-Hans-CN", "zh-Hant-TW" }, "hant_only", "", "", "Hant" },
        // Development region, then Base, then the top-level table.
        { { "zh-Hans-CN" }, "only_en", "", "", "English only" },
        { { "zh-Hans-CN" }, "base_only", "", "", "Base" },
        { { "zh-Hans-CN" }, "root_only", "", "", "Root" },
        // A malformed table counts as empty: German falls through to English.
        { { "de-DE" }, "both", "", "", "Both (en)" },
        // No preferred language available: the development region.
        { { "fr" }, "both", "", "", "Both (en)" },
        { { "en-GB" }, "both", "", "", "Both (en)" },
        // The value given, else the key.
        { { "zh-Hans-CN" }, "missing", "Fallback", "", "Fallback" },
        { { "zh-Hans-CN" }, "missing", "", "", "missing" },
        { { "en" }, "given", "Ignored", "", "From table" },
        // Other tables follow the same chain.
        { { "zh-Hans-CN" }, "e1", "", "Errors", "Error one" },
        { { "en" }, "both", "", "Errors", "both" },
        { { "en" }, "e1", "", "../Errors", "e1" },
    };
    // An empty table name stands for Localizable. A named table does not fall back to it: "both"
    // looked up in Errors gives the key "both", although Localizable has a value.
    for (const auto& c : cases) {
        prefer(c.preferred);
        EXPECT_EQ(m_bundle->localizedStringForKey(c.key, c.value, c.table), c.expected)
            << c.key << " for " << c.preferred.front() << " in '" << c.table << "'";
    }
}

TEST_F(NSBundleTest, PreferredLocalizations)
{
    // The list is sorted, and Base.lproj is left out because it is a fallback and not a language.
    EXPECT_EQ(m_bundle->localizations(), (std::vector<std::string> { "de", "en", "zh-Hans", "zh-Hant" }));
    EXPECT_EQ(m_bundle->developmentLocalization(), "en");
    struct Case {
        std::vector<std::string> preferred;
        std::vector<std::string> expected;
    };
    // The result follows the user's order and uses the bundle's own folder names, so { zh-Hant-TW,
    // en-US } gives { zh-Hant, en }. French alone gives the development region, but { fr, de-AT }
    // gives just de: once a language matches, the region is not added.
    const Case cases[] = {
        { { "zh-CN" }, { "zh-Hans" } },
        { { "zh-Hant-TW", "en-US" }, { "zh-Hant", "en" } },
        { { "en-GB" }, { "en" } },
        { { "fr" }, { "en" } },
        { { "fr", "de-AT" }, { "de" } },
    };
    for (const auto& c : cases) {
        prefer(c.preferred);
        EXPECT_EQ(m_bundle->preferredLocalizations(), c.expected) << c.preferred.front();
    }
    // Results keep the spelling of the available list: zh-Hans-CN comes back as "zh_CN". The exact
    // en-GB wins over en, pt-PT takes the general pt and not pt-BR, and ja has no match and adds
    // nothing.
    EXPECT_EQ(NSBundle::preferredLocalizationsFromArray({ "en", "en-GB", "pt", "pt-BR", "zh_CN" },
                  { "en-GB", "pt-PT", "zh-Hans-CN", "ja" }),
        (std::vector<std::string> { "en-GB", "pt", "zh_CN" }));
}

TEST_F(NSBundleTest, ResourcesAndSubBundles)
{
    std::string root = m_bundle->bundlePath();
    prefer({ "zh-Hans-CN" });
    // The extension may be passed apart, as part of the name, or with its leading dot; the three
    // forms must give one path.
    EXPECT_EQ(m_bundle->pathForResource("custom", "json"), root + "/custom.json");
    EXPECT_EQ(m_bundle->pathForResource("custom.json", ""), root + "/custom.json");
    EXPECT_EQ(m_bundle->pathForResource("custom", ".json"), root + "/custom.json");
    EXPECT_EQ(m_bundle->pathForResource("welcome", "png"), root + "/zh-Hans.lproj/welcome.png");
    prefer({ "en-US" });
    EXPECT_EQ(m_bundle->pathForResource("welcome", "png"), root + "/en.lproj/welcome.png");
    EXPECT_EQ(m_bundle->pathForResource("jv_navi_back", "png", "JVNavigationRes.bundle"),
        root + "/JVNavigationRes.bundle/jv_navi_back.png");
    EXPECT_FALSE(m_bundle->pathForResource("nothing", "json"));

    auto navPath = m_bundle->pathForResource("JVNavigationRes", "bundle");
    ASSERT_TRUE(navPath);
    auto nav = NSBundle::bundleWithPath(*navPath);
    ASSERT_TRUE(nav);
    // Comparing shared_ptrs compares addresses, so the path with a trailing slash must yield the
    // very same bundle object, not an equal second one.
    EXPECT_EQ(nav, NSBundle::bundleWithPath(*navPath + "/"));
    EXPECT_EQ(nav->pathForResource("jv_navi_close", "png"), *navPath + "/jv_navi_close.png");
    // The listing is sorted by name and leaves out readme.txt, whose type differs.
    EXPECT_EQ(nav->pathsForResourcesOfType("png"),
        (std::vector<std::string> { *navPath + "/jv_navi_back.png", *navPath + "/jv_navi_close.png" }));
    EXPECT_EQ(nav->bundleIdentifier(), "");
    // A plain file and a missing path both give no bundle.
    EXPECT_FALSE(NSBundle::bundleWithPath(root + "/custom.json"));
    EXPECT_FALSE(NSBundle::bundleWithPath(root + "/missing"));
}

TEST_F(NSBundleTest, NamesFromOutsideNeverLeaveTheBundle)
{
    struct Case {
        const char* name;
        const char* type;
        const char* subdirectory;
    };
    // The climb out of the bundle is tried in the name, the type and the subdirectory, as are
    // absolute paths. "JVNavigationRes.bundle/../.." starts in a folder that exists and ends in
    // m_dir, where secret.txt lies, so checking just the start of the path would not stop it.
    const Case cases[] = {
        { "../secret", "txt", "" },
        { "secret", "txt", ".." },
        { "secret", "txt", "../" },
        { "secret", "txt", "JVNavigationRes.bundle/../.." },
        { "/etc/passwd", "", "" },
        { "passwd", "", "/etc" },
        { "..", "", "" },
        { "secret", "txt/../../secret.txt", "" },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(m_bundle->pathForResource(c.name, c.type, c.subdirectory))
            << c.name << " " << c.type << " " << c.subdirectory;
    // The listing call has to refuse as well: ".." holds secret.txt, so an unchecked search would
    // return one entry.
    EXPECT_TRUE(m_bundle->pathsForResourcesOfType("txt", "..").empty());
}

TEST_F(NSBundleTest, InfoDictionaryXMLOrBinaryAndLocalizedValues)
{
    EXPECT_EQ(m_bundle->bundleIdentifier(), "com.example.fixture");
    EXPECT_EQ(m_bundle->infoDictionary()["CFBundleShortVersionString"].stringValue(), "2.3.4");
    // The zh-Hans InfoPlist.strings replaces the display name in both lookups. The version has no
    // translation, so it still comes from Info.plist.
    prefer({ "zh-Hans-CN" });
    EXPECT_EQ(m_bundle->objectForInfoDictionaryKey("CFBundleDisplayName").stringValue(), "\xE5\x8D\xA1\xE6\xB2\x83");
    EXPECT_EQ(m_bundle->localizedInfoDictionary()["CFBundleDisplayName"].stringValue(), "\xE5\x8D\xA1\xE6\xB2\x83");
    EXPECT_EQ(m_bundle->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue(), "2.3.4");
    prefer({ "en" });
    EXPECT_EQ(m_bundle->objectForInfoDictionaryKey("CFBundleDisplayName").stringValue(), "Fixture");
    EXPECT_TRUE(m_bundle->objectForInfoDictionaryKey("Missing").isNil());

    // The same key is read from a binary property list, so the format has to be recognised from
    // the contents: the file name is Info.plist either way.
    auto binary = Value::dict({ { "CFBundleIdentifier", "com.example.binary" } }).toPlist(Value::PlistFormat::Binary);
    ASSERT_TRUE(binary);
    writeFile(m_dir / "Binary.bundle/Info.plist", stringFromBytes(*binary));
    EXPECT_EQ(NSBundle::bundleWithPath((m_dir / "Binary.bundle").string())->bundleIdentifier(), "com.example.binary");

    // An Info.plist that cannot be parsed does not stop the bundle from opening. It yields an
    // empty dictionary, and the development region then defaults to "en".
    writeFile(m_dir / "Broken.bundle/Info.plist", "<plist><dict><key>unclosed");
    auto broken = NSBundle::bundleWithPath((m_dir / "Broken.bundle").string());
    EXPECT_TRUE(broken->infoDictionary().isDictionary());
    EXPECT_EQ(broken->infoDictionary().count(), 0u);
    EXPECT_EQ(broken->developmentLocalization(), "en");
}

TEST_F(NSBundleTest, MainBundleFollowsTheProcessOptionsOrAnOverride)
{
    ProcessInfo::processInfo()->setBundleDirectory((testsupport::sourceDir() / "app/bundle").string());
    auto main = NSBundle::mainBundle();
    EXPECT_EQ(main->bundleIdentifier(), "com.kalvor.smart");
    EXPECT_EQ(main->infoDictionary()["CFBundleShortVersionString"].stringValue(), "1.0.0");
    EXPECT_EQ(main->infoDictionary()["CFBundleVersion"].stringValue(), "1");
    prefer({ "zh-Hans-CN" });
    EXPECT_EQ(main->localizedStringForKey("confirm", "", ""), "\xE7\xA1\xAE\xE5\xAE\x9A");
    prefer({ "en-US" });
    EXPECT_EQ(main->localizedStringForKey("confirm", "", ""), "OK");
    // Asking again with nothing changed returns the same object, since this compares pointers.
    EXPECT_EQ(NSBundle::mainBundle(), main);

    // An explicit main bundle takes precedence over the process's bundle directory, which still
    // points at the app's folder here.
    NSBundle::setMainBundle(m_bundle);
    EXPECT_EQ(NSBundle::mainBundle()->bundleIdentifier(), "com.example.fixture");
    // The override has to be cleared before the directory counts again. The directory is then
    // changed, so the last check fails if the main bundle found earlier is simply kept.
    NSBundle::setMainBundle(nullptr);
    ProcessInfo::processInfo()->setBundleDirectory(m_bundle->bundlePath());
    EXPECT_EQ(NSBundle::mainBundle()->bundlePath(), m_bundle->bundlePath());
}

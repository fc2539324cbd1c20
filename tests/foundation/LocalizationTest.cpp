/*
 * Tests the lookup of localized strings, the choice of the app's language and the grouping of data
 * into titled sections. The fixture writes a small bundle to a temporary directory and makes
 * Chinese the preferred language. A lookup goes through a loader, which tries the table for the
 * preferred language, then the default language's table, and at last gives back the key. The
 * preferred languages, the main bundle and the shared loader outlive a single test, so the fixture
 * resets them afterwards.
 */
#include <gtest/gtest.h>

#include "foundation/localization/JVLanguageLoader.h"
#include "foundation/localization/JVLocalizedCollation.h"
#include "foundation/localization/JVIndexedCollation.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/JVLocalizedCount.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/localization/NSStringJVPinyin.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// A bundle with English, Chinese and French tables; the user prefers Chinese.
class LocalizationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The keys are spread on purpose: "both" is in two tables, "onlyEn" and "onlyFr" are in
        // one each, and "emptyZh" has text in English but an empty string in Chinese.
        writeFile(m_dir / "en.lproj/Localizable.strings",
            "\"both\" = \"Both (en)\";\n\"onlyEn\" = \"Only English\";\n\"emptyZh\" = \"Empty in Chinese\";\n");
        writeFile(m_dir / "zh-Hans.lproj/Localizable.strings",
            "\"both\" = \"两者\";\n\"emptyZh\" = \"\";\n\"sentinel\" = \"@_UNFIND_@x\";\n");
        writeFile(m_dir / "fr.lproj/Localizable.strings", "\"onlyFr\" = \"Seulement français\";\n");
        m_bundle = NSBundle::bundleWithPath(m_dir.path().string());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // bundle without checking it.
        ASSERT_TRUE(m_bundle);
        NSLocale::setPreferredLanguages(std::vector<std::string> { "zh-Hans-CN" });
    }

    void TearDown() override
    {
        NSLocale::setPreferredLanguages(std::nullopt);
        // This has to come before the shared loader is registered again, because that call reads
        // mainBundle(). The other way round, the loader would keep this test's bundle.
        NSBundle::setMainBundle(nullptr);
        JVLanguageLoader::sharedInstance().setDelegate(nullptr);
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
    }

    // Declared before the bundle so that it is destroyed after it, since members go in reverse
    // order.
    TempDir m_dir;
    std::shared_ptr<NSBundle> m_bundle;
};

TEST_F(LocalizationTest, LookupFallbacks)
{
    struct Case {
        const char* key;
        const char* defaultLanguage;
        const char* text;
        // A miss returns the key, so the text alone can't tell a miss from a translation that
        // equals its key. This flag can.
        bool exists;
    };
    // Chinese is preferred throughout. "onlyFr" is therefore found only when French is the default
    // language, and "emptyZh" stays empty and doesn't fall back to the English text.
    const Case cases[] = {
        { "both", "en", "两者", true },
        { "onlyEn", "en", "Only English", true },            // the English table stands in
        { "nowhere", "en", "nowhere", false },               // the key shows as itself
        { "emptyZh", "en", "", true },                       // an empty translation is a translation
        { "sentinel", "en", "@_UNFIND_@x", true },
        { "onlyFr", "fr", "Seulement français", true },      // the registered default language
        { "onlyFr", "en", "onlyFr", false },
        { "onlyFr", "de", "onlyFr", false },                 // no such directory: no default bundle
        { "onlyFr", "", "onlyFr", false },                   // empty means English
        { "", "en", "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " / " << c.defaultLanguage);
        // A new loader for each row keeps the default bundle of one row from answering in the
        // next.
        JVLanguageLoader loader;
        loader.registerLocalizedBundle_defaultLangugae(m_bundle, c.defaultLanguage);
        EXPECT_EQ(loader.localizedString(c.key), c.text);
        EXPECT_EQ(loader.isExistLocalized(c.key), c.exists);
    }
}

TEST_F(LocalizationTest, DefaultBundleIsTheLanguageDirectory)
{
    JVLanguageLoader loader;
    loader.registerLocalizedBundle_defaultLangugae(m_bundle, "fr");
    ASSERT_TRUE(loader.defaultBundle());
    EXPECT_EQ(loader.defaultBundle()->bundlePath(), (m_dir / "fr.lproj").string());

    // Replacing the bundle alone keeps the default bundle.
    loader.registerLocalizedBundle(nullptr);
    // With no bundle, only the French default table is left. It has "onlyFr" but not "both", so
    // the second lookup falls through to the key.
    EXPECT_EQ(loader.bundle(), nullptr);
    EXPECT_EQ(loader.localizedString("onlyFr"), "Seulement français");
    EXPECT_EQ(loader.localizedString("both"), "both");

    loader.registerLocalizedBundle_defaultLangugae(m_bundle, "xx");
    // An unknown language clears the default bundle; the French one from before is not kept.
    EXPECT_EQ(loader.defaultBundle(), nullptr);
}

// Gives the answers that a test puts in its two fields and records each call made after a lookup.
class RecordingDelegate : public JVLanguageLoaderDelegate {
public:
    // When set, this text is the result and the lookup ends there.
    std::optional<std::string> before;
    // When set, this text replaces whatever the lookup found; nullopt lets the found text stand.
    std::optional<std::string> after;
    // Key, found flag and text of each call, in call order.
    std::vector<std::tuple<std::string, bool, std::string>> afterCalls;

    std::optional<std::string> beforeLocalizedWithKey(const std::string&) override { return before; }
    std::optional<std::string> afterLocalizedWithKey(const std::string& key, bool isFound,
        const std::string& localizedString) override
    {
        afterCalls.emplace_back(key, isFound, localizedString);
        return after;
    }
};

TEST_F(LocalizationTest, DelegateSteersTheLookup)
{
    JVLanguageLoader loader;
    loader.registerLocalizedBundle_defaultLangugae(m_bundle, "en");
    // The test holds the only strong reference, which the reset at the end relies on.
    auto delegate = std::make_shared<RecordingDelegate>();
    loader.setDelegate(delegate);

    // Answers that are nil leave the lookup alone, but the delegate hears the outcome.
    EXPECT_EQ(loader.localizedString("both"), "两者");
    EXPECT_EQ(loader.localizedString("nowhere"), "nowhere");
    ASSERT_EQ(delegate->afterCalls.size(), 2u);
    EXPECT_EQ(delegate->afterCalls[0], std::make_tuple(std::string("both"), true, std::string("两者")));
    EXPECT_EQ(delegate->afterCalls[1], std::make_tuple(std::string("nowhere"), false, std::string("nowhere")));

    delegate->after = "replaced";
    // The Chinese table still has "both", yet the answer given after the lookup wins.
    EXPECT_EQ(loader.localizedString("both"), "replaced");

    delegate->before = "first";
    delegate->afterCalls.clear();
    // Both answers are set at this point. The result is "first" and not "replaced", and the empty
    // record shows that the second callback isn't reached.
    EXPECT_EQ(loader.localizedString("both"), "first");
    EXPECT_TRUE(delegate->afterCalls.empty());

    // The loader holds its delegate weakly.
    delegate.reset();
    // Resetting the only owner is enough to detach the delegate. Its answer "first" no longer
    // applies, and the table's text comes back.
    EXPECT_EQ(loader.delegate(), nullptr);
    EXPECT_EQ(loader.localizedString("both"), "两者");
}

TEST_F(LocalizationTest, JvLocalizedUsesTheSharedLoader)
{
    NSBundle::setMainBundle(m_bundle);
    // The main bundle has to be set first, because mainBundle() is evaluated here, when the loader
    // is registered.
    JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
    EXPECT_EQ(jv_localized("both"), "两者");
    EXPECT_EQ(jv_localized("onlyEn"), "Only English");
    EXPECT_EQ(jv_localized("nowhere"), "nowhere");

    NSLocale::setPreferredLanguages(std::vector<std::string> { "en-GB" });
    // The loader isn't registered again after the language change, so the preferred language has
    // to be consulted at lookup time and not fixed at registration.
    EXPECT_EQ(jv_localized("both"), "Both (en)");
}

TEST_F(LocalizationTest, CountsTakeTheSingularFormForOne)
{
    // Replaces the English table from SetUp. Of these keys only "dev" has a "_one" partner.
    writeFile(m_dir / "en.lproj/Localizable.strings",
        "\"dev\" = \"%@ devices\";\n\"dev_one\" = \"%@ device\";\n\"tip\" = \"%d lamps\";\n"
        "\"plain\" = \"Devices\";\n\"limit\" = \"At most %ld characters\";\n"
        "\"alien\" = \"%s of %n %ld\";\n");
    // A new bundle object is opened after the file is rewritten, so the result doesn't depend on
    // what the fixture's bundle may have read already.
    NSBundle::setMainBundle(NSBundle::bundleWithPath(m_dir.path().string()));
    JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
    NSLocale::setPreferredLanguages(std::vector<std::string> { "en-GB" });
    struct Case {
        const char* key;
        std::int64_t count;
        const char* text;
    };
    // A count of 1 looks for the key with "_one" added: "dev" gives "1 device", while "tip" has no
    // such entry and keeps its general form, "1 lamps". 0, 12 and -3 use the general form. Text
    // without a placeholder ignores the count, and an unknown key comes back as itself.
    for (const Case& c : { Case { "dev", 0, "0 devices" }, Case { "dev", 1, "1 device" }, Case { "dev", 12, "12 devices" },
             Case { "tip", 1, "1 lamps" }, Case { "tip", -3, "-3 lamps" }, Case { "plain", 1, "Devices" },
             Case { "missing", 1, "missing" }, Case { "limit", 58, "At most 58 characters" },
             // A translation's own conversions are text, never a format.
             Case { "alien", 64, "%s of %n 64" } })
        EXPECT_EQ(jv_localizedCount(c.key, c.count), c.text) << c.key << " " << c.count;
}

TEST_F(LocalizationTest, LanguageCodes)
{
    // Traditional Chinese becomes "tw" and Simplified becomes "zh", with or without a region.
    // Other languages lose what follows the hyphen, so "pt-BR" gives "pt". Empty stays empty.
    const std::pair<const char*, const char*> cases[] = {
        { "zh-Hant-TW", "tw" },
        { "zh-Hant", "tw" },
        { "zh-Hans", "zh" },
        { "zh-Hans-CN", "zh" },
        { "pt-BR", "pt" },
        { "en", "en" },
        { "", "" },
    };
    for (const auto& [language, code] : cases)
        EXPECT_EQ(jv_languageCodeOfLanguage(language), code) << language;
}

TEST_F(LocalizationTest, SystemLanguageFollowsTheMainBundle)
{
    // Empty tables are enough here: the directory alone makes the bundle offer the language. These
    // two join the English, Chinese and French ones from SetUp.
    writeFile(m_dir / "zh-Hant.lproj/Localizable.strings", "");
    writeFile(m_dir / "pt-BR.lproj/Localizable.strings", "");
    NSBundle::setMainBundle(NSBundle::bundleWithPath(m_dir.path().string()));

    struct Case {
        const char* preferred;
        const char* language;
        const char* code;
        bool chinese;
    };
    // The language is named as the bundle's directory names it and not as the user's preference
    // does: "zh-Hans-CN" gives "zh-Hans", and "en-US" gives "en". "pt-BR" stays whole because the
    // bundle has that very directory.
    const Case cases[] = {
        { "zh-Hant-TW", "zh-Hant", "tw", true },
        { "zh-Hans-CN", "zh-Hans", "zh", true },
        { "pt-BR", "pt-BR", "pt", false },
        { "en-US", "en", "en", false },
        { "ja-JP", "en", "en", false },    // nothing matches: the development language
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preferred);
        // Only the preference changes between rows. The main bundle stays, so the functions have
        // to work out the language again on each call.
        NSLocale::setPreferredLanguages(std::vector<std::string> { c.preferred });
        EXPECT_EQ(JV_SystemLanguage(), c.language);
        EXPECT_EQ(jv_systemLanguage(), c.language);
        EXPECT_EQ(JV_SystemLanguageCode(), c.code);
        EXPECT_EQ(JV_IsChineseLanguage(), c.chinese);
        EXPECT_EQ(jv_isChineseLanguate(), c.chinese);
    }
}

TEST_F(LocalizationTest, NoLocalisationGivesNoLanguage)
{
    TempDir bare;
    NSBundle::setMainBundle(NSBundle::bundleWithPath(bare.path().string()));
    // The preferred language is still Chinese from SetUp. Without a language directory in the
    // bundle that counts for nothing: the answer is nullopt, not an empty string, and the check
    // for Chinese is false.
    EXPECT_EQ(JV_SystemLanguage(), std::nullopt);
    EXPECT_EQ(JV_SystemLanguageCode(), std::nullopt);
    EXPECT_FALSE(JV_IsChineseLanguage());
}

TEST_F(LocalizationTest, CollationIndexFollowsTheAppLanguage)
{
    NSBundle::setMainBundle(m_bundle);
    struct Case {
        const char* preferred;
        const char* text;
        const char* title;
    };
    // The same text moves with the app's language: "张三" is filed under Z by its reading in
    // Chinese, but under "#" in English, which has no section for it.
    const Case cases[] = {
        { "zh-Hans-CN", "张三", "Z" },
        { "zh-Hans-CN", "北京", "B" },
        { "zh-Hans-CN", "apple", "A" },
        { "zh-Hans-CN", "42", "#" },
        { "en-US", "zebra", "Z" },
        { "en-US", "张三", "#" },
        { "en-US", "", "#" },
    };
    for (const auto& c : cases) {
        NSLocale::setPreferredLanguages(std::vector<std::string> { c.preferred });
        EXPECT_EQ(jv_collationIndex(c.text), c.title) << c.preferred << " " << c.text;
    }
}

TEST_F(LocalizationTest, CollationGroupsIntoSections)
{
    const auto english = JVIndexedCollation::collationForLocale("en");
    // Grouping happens in the constructor. The empty second argument means that there is no
    // selector, so each string is its own collation text.
    JVLocalizedCollation collation(
        Value::array({ "bob", "Alice", "42 Street", "张三", "alice", "#hash", "Bea" }), {}, english);
    ASSERT_TRUE(collation.collationTitles());
    // Sections without an entry are left out, so 3 of the 27 English titles remain, in section
    // order.
    EXPECT_EQ(*collation.collationTitles(), (std::vector<std::string> { "A", "B", "#" }));
    const Value& result = collation.collationResult();
    EXPECT_EQ(result.count(), 3u);
    // Entries are also sorted within their section, by the collation and not by input order.
    EXPECT_EQ(result["A"], Value::array({ "alice", "Alice" }));
    EXPECT_EQ(result["B"], Value::array({ "Bea", "bob" }));
    // Digits, symbols and scripts without a section of their own go last.
    EXPECT_EQ(result["#"].count(), 3u);

    const auto chinese = JVIndexedCollation::collationForLocale("zh-Hans");
    JVLocalizedCollation names(Value::array({ "赵六", "张三", "李四", "Lily" }), {}, chinese);
    // The readings Zhao and Zhang share Z, and Li joins the Latin name "Lily" under L.
    EXPECT_EQ(*names.collationTitles(), (std::vector<std::string> { "L", "Z" }));
    EXPECT_EQ(names.collationResult()["Z"], Value::array({ "张三", "赵六" }));
    EXPECT_EQ(names.collationResult()["L"].count(), 2u);
}

TEST_F(LocalizationTest, CollationWithASelector)
{
    const auto english = JVIndexedCollation::collationForLocale("en");
    // Supplies the text to group by when the entries aren't strings; nullopt says that an entry
    // has none.
    const auto byName = [](const Value& v) -> std::optional<std::string> {
        if (const auto* name = v["name"].asString())
            return *name;
        return std::nullopt;
    };
    JVLocalizedCollation rooms(Value::array({ Value::dict({ { "name", "kitchen" }, { "id", 1 } }),
                                   Value::dict({ { "name", "Hall" }, { "id", 2 } }),
                                   Value::dict({ { "name", "garage" }, { "id", 3 } }) }),
        byName, english);
    EXPECT_EQ(*rooms.collationTitles(), (std::vector<std::string> { "G", "H", "K" }));
    // Sections hold the whole entries and not just their names, so the id can be read back.
    EXPECT_EQ(rooms.collationResult()["H"][0]["id"].intValue(), 2);

    // An object without a collation text stops the grouping: nothing is set.
    JVLocalizedCollation mixed(Value::array({ "alpha", 7, "beta" }), {}, english);
    // The 7 has no text, and "alpha", which comes before it, isn't kept either. Callers get no
    // partial result.
    EXPECT_FALSE(mixed.collationTitles());
    EXPECT_TRUE(mixed.collationResult().isNil());

    // Changing the inputs later does not group again.
    mixed.setData(Value::array({ "alpha" }));
    EXPECT_FALSE(mixed.collationTitles());

    JVLocalizedCollation empty(Value::array(), {}, english);
    // No data is a valid grouping with no sections: the titles are present but empty, unlike the
    // stopped grouping above, where they are absent.
    ASSERT_TRUE(empty.collationTitles());
    EXPECT_TRUE(empty.collationTitles()->empty());
    EXPECT_EQ(empty.collationResult().count(), 0u);
}

} // namespace

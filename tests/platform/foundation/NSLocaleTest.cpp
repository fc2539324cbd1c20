/*
 * Checks how preferred languages and the current locale are worked out from environment variables
 * or overrides, and how identifiers are split, normalised and given display names. The variables
 * and overrides belong to the whole process, so the tests that depend on them hold a
 * ScopedLocaleEnv for as long as they read results. The last test passes its identifiers
 * explicitly and needs no such guard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/foundation/NSLocale.h"

namespace {

// Sets the locale variables for one test and clears the overrides.
class ScopedLocaleEnv {
public:
    // An empty optional unsets the variable instead of leaving the machine's value, so results do
    // not vary with who runs the test. LC_MESSAGES is not a parameter and is unset each time, or a
    // value from the shell could get into the results.
    ScopedLocaleEnv(std::optional<std::string> language, std::optional<std::string> lcAll,
        std::optional<std::string> lang)
    {
        set("LANGUAGE", language);
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", std::nullopt);
        set("LANG", lang);
        // An override left in place would hide the variables just set.
        NSLocale::setPreferredLanguages(std::nullopt);
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
    }
    ~ScopedLocaleEnv()
    {
        for (auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        NSLocale::setPreferredLanguages(std::nullopt);
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
    }

private:
    void set(const char* name, const std::optional<std::string>& value)
    {
        // The old value is copied into m_saved before setenv runs, because setenv may invalidate
        // the pointer getenv returned.
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Name and former value. An empty optional means the variable was unset, which the destructor
    // restores with unsetenv; setting it to an empty string would be a different state.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace

TEST(NSLocaleTest, PreferredLanguagesAndCurrentLocaleFromTheEnvironment)
{
    struct Case {
        const char* name;
        std::optional<std::string> language, lcAll, lang;
        std::vector<std::string> preferred;
        const char* current;
    };
    // LANGUAGE orders the languages but does not pick the locale: "zh_TW:en_US:en" gives three
    // languages while the current locale stays en_US from LANG. A Chinese language gains a script,
    // so zh_CN becomes zh-Hans-CN, yet the locale identifier remains zh_CN. C.UTF-8 gives en-US,
    // whereas nothing set gives plain en.
    const Case cases[] = {
        { "LANG only", std::nullopt, std::nullopt, "zh_CN.UTF-8", { "zh-Hans-CN" }, "zh_CN" },
        { "LC_ALL beats LANG", std::nullopt, "de_DE.UTF-8", "en_US.UTF-8", { "de-DE" }, "de_DE" },
        { "LANGUAGE list", "zh_TW:en_US:en", std::nullopt, "en_US.UTF-8", { "zh-Hant-TW", "en-US", "en" }, "en_US" },
        { "duplicates dropped", "en_US:en_US.UTF-8", std::nullopt, "en_US.UTF-8", { "en-US" }, "en_US" },
        { "C locale", std::nullopt, std::nullopt, "C.UTF-8", { "en-US" }, "en_US" },
        { "nothing set", std::nullopt, std::nullopt, std::nullopt, { "en" }, "en_US" },
        { "bare chinese", "zh", std::nullopt, std::nullopt, { "zh-Hans" }, "en_US" },
        { "modifier dropped", std::nullopt, std::nullopt, "pt_BR.UTF-8@euro", { "pt-BR" }, "pt_BR" },
    };
    for (const auto& c : cases) {
        // Built inside the loop, so each case's variables are put back before the next case saves
        // and sets its own.
        ScopedLocaleEnv env(c.language, c.lcAll, c.lang);
        EXPECT_EQ(NSLocale::preferredLanguages(), c.preferred) << c.name;
        EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), c.current) << c.name;
    }
}

TEST(NSLocaleTest, OverridesWinOverTheEnvironment)
{
    // LANG differs from both overrides, so a fall back to the environment would show up as en_US.
    ScopedLocaleEnv env(std::nullopt, std::nullopt, "en_US.UTF-8");
    NSLocale::setPreferredLanguages(std::vector<std::string> { "zh-Hant-HK", "fr" });
    NSLocale::setCurrentLocaleIdentifier("fr_FR");
    // The list comes back as given, in the same order. The extra parentheses keep the macro from
    // splitting its arguments at the comma inside the braces.
    EXPECT_EQ(NSLocale::preferredLanguages(), (std::vector<std::string> { "zh-Hant-HK", "fr" }));
    EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), "fr_FR");
    EXPECT_EQ(NSLocale::currentLocale().countryCode(), "FR");
}

TEST(NSLocaleTest, CodesAndDisplayNames)
{
    struct Case {
        const char* input;
        const char* identifier;
        const char* language;
        const char* script;
        const char* country;
        const char* tag;
    };
    // Normalising fixes case and separator and drops the codeset: en-us gives en_US and the tag
    // en-US. No script is added here, so zh_CN keeps an empty script and the tag zh-CN, unlike in
    // the preferred languages above.
    const Case cases[] = {
        { "zh-Hans-CN", "zh_Hans_CN", "zh", "Hans", "CN", "zh-Hans-CN" },
        { "zh_CN.UTF-8", "zh_CN", "zh", "", "CN", "zh-CN" },
        { "en-us", "en_US", "en", "", "US", "en-US" },
        { "pt_BR", "pt_BR", "pt", "", "BR", "pt-BR" },
        { "de", "de", "de", "", "", "de" },
    };
    for (const auto& c : cases) {
        NSLocale l(c.input);
        EXPECT_EQ(l.localeIdentifier(), c.identifier) << c.input;
        EXPECT_EQ(l.languageCode(), c.language) << c.input;
        EXPECT_EQ(l.scriptCode(), c.script) << c.input;
        EXPECT_EQ(l.countryCode(), c.country) << c.input;
        EXPECT_EQ(NSLocale::canonicalLanguageIdentifierFromString(c.input), c.tag) << c.input;
    }

    NSLocale en("en_US");
    EXPECT_EQ(en.localizedStringForCountryCode("DE"), "Germany");
    EXPECT_EQ(en.localizedStringForLanguageCode("zh"), "Chinese");
    EXPECT_EQ(en.localizedStringForLocaleIdentifier("zh_Hans_CN"), "Chinese (Simplified, China)");
    EXPECT_EQ(en.localizedStringForScriptCode("Hant"), "Traditional Han");
    // The language of the answer comes from the locale asked, here Chinese, and not from the
    // process's current locale.
    EXPECT_EQ(NSLocale("zh_Hans").localizedStringForCountryCode("CN"), "\xE4\xB8\xAD\xE5\x9B\xBD"); // 中国
    EXPECT_EQ(NSLocale("de").localizedStringForLanguageCode("en"), "Englisch");
    // An unknown or empty code gives an empty string, not the code echoed back.
    EXPECT_EQ(en.localizedStringForCountryCode("QQ"), "");
    EXPECT_EQ(en.localizedStringForLanguageCode(""), "");

    auto countries = NSLocale::ISOCountryCodes();
    EXPECT_NE(std::find(countries.begin(), countries.end(), "CN"), countries.end());
    auto languages = NSLocale::ISOLanguageCodes();
    EXPECT_NE(std::find(languages.begin(), languages.end(), "zh"), languages.end());
    EXPECT_FALSE(NSLocale::availableLocaleIdentifiers().empty());
}

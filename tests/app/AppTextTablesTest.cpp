// The app's two text tables: a key stands once in each, since the loader
// keeps the last of two entries and the earlier one only misleads whoever
// edits it (a Chinese user read a text the table's reader thought was gone).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

TEST(AppTextTables, NoKeyStandsTwiceInEitherLanguage)
{
    static const std::regex entry(R"re(^"([^"]+)"\s*=)re");
    for (const char* language : { "en", "zh-Hans" }) {
        SCOPED_TRACE(language);
        std::ifstream in(testsupport::sourceDir() / "app" / "bundle" / (std::string(language) + ".lproj") / "Localizable.strings");
        ASSERT_TRUE(in);
        std::map<std::string, int> lineOf;
        std::vector<std::string> twice;
        int number = 0, entries = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, entry))
                continue;
            ++entries;
            auto [at, fresh] = lineOf.emplace(m[1], number);
            if (!fresh)
                twice.push_back(m[1].str() + " (lines " + std::to_string(at->second) + " and " + std::to_string(number) + ")");
        }
        EXPECT_GT(entries, 1000) << "the table was read";
        EXPECT_TRUE(twice.empty()) << ::testing::PrintToString(twice);
    }
}

namespace {

// Each key of a table with its text, as the loader reads them.
std::map<std::string, std::string> textTable(const char* language)
{
    static const std::regex entry(R"re(^"((?:[^"\\]|\\.)+)"\s*=\s*"((?:[^"\\]|\\.)*)")re");
    std::map<std::string, std::string> texts;
    std::ifstream in(testsupport::sourceDir() / "app" / "bundle" / (std::string(language) + ".lproj") / "Localizable.strings");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, entry))
            texts[m[1]] = m[2];
    }
    return texts;
}

std::size_t placeholders(const std::string& text)
{
    std::size_t count = 0;
    for (auto at = text.find("%@"); at != std::string::npos; at = text.find("%@", at + 2))
        ++count;
    return count;
}

} // namespace

// A key only one table has shows the other language's user the key or the
// wrong language; a text with fewer "%@" than the other drops what fills it.
TEST(AppTextTables, EveryKeyStandsInBothLanguagesWithTheSamePlaceholders)
{
    auto en = textTable("en"), zh = textTable("zh-Hans");
    ASSERT_GT(en.size(), 1000u);
    std::vector<std::string> englishOnly, chineseOnly, mismatched;
    for (const auto& [key, text] : en) {
        auto other = zh.find(key);
        if (other == zh.end())
            englishOnly.push_back(key);
        else if (placeholders(text) != placeholders(other->second))
            mismatched.push_back(key);
    }
    for (const auto& [key, text] : zh)
        if (!en.count(key))
            chineseOnly.push_back(key);
    EXPECT_TRUE(englishOnly.empty()) << "no Chinese text: " << ::testing::PrintToString(englishOnly);
    EXPECT_TRUE(chineseOnly.empty()) << "no English text: " << ::testing::PrintToString(chineseOnly);
    EXPECT_TRUE(mismatched.empty()) << "placeholders differ: " << ::testing::PrintToString(mismatched);
}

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

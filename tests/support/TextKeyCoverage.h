#pragma once
// Which text keys a folder of the app's sources names and which of them a
// language's string table (app/bundle) lacks, so a program can check that
// its screens read in every language. A key is named by jv_localized("k")
// or by a quoted literal that is a key of the English table (a constant
// handed to jv_localized later). Header-only.
//
//   auto missing = testsupport::keysMissingFrom("zh-Hans", "features/scene");
//   EXPECT_TRUE(missing.empty());
//
// Thread-safety: none needed (reads files).

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/TestSupport.h"

namespace testsupport {

inline std::set<std::string> stringTableKeys(const std::string& language)
{
    std::ifstream in(sourceDir() / "app" / "bundle" / (language + ".lproj") / "Localizable.strings");
    std::set<std::string> keys;
    static const std::regex entry(R"re(^"([^"]+)"\s*=)re");
    for (std::string line; std::getline(in, line);)
        if (std::smatch m; std::regex_search(line, m, entry))
            keys.insert(m[1]);
    return keys;
}

// Keys the sources under `folder` (relative to the source tree) name that
// the `language` table has no entry for.
inline std::set<std::string> keysMissingFrom(const std::string& language, const std::string& folder)
{
    const auto english = stringTableKeys("en");
    const auto table = language == "en" ? english : stringTableKeys(language);
    static const std::regex call(R"re(jv_localized\("([^"\\]+)"\))re");
    static const std::regex literal(R"re("([A-Za-z0-9_]+)")re");
    std::set<std::string> missing;
    for (const auto& file : std::filesystem::recursive_directory_iterator(sourceDir() / folder)) {
        const auto ext = file.path().extension();
        if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
            if (!table.count((*it)[1]))
                missing.insert((*it)[1]);
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
            if (english.count((*it)[1]) && !table.count((*it)[1]))
                missing.insert((*it)[1]);
    }
    return missing;
}

} // namespace testsupport

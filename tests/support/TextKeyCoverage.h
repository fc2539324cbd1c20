#pragma once
// Which text keys a folder of the app's sources names and which of them a
// language's string table (app/bundle) lacks, so a program can check that
// its screens read in every language. A key is named by a literal that
// jv_localized takes (either side of a choice too), a literal handed to a
// function of the same file that localises its text parameter, or a
// quoted literal that is a key of the English table (a constant handed to
// jv_localized later). Header-only.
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
#include <vector>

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

// The text inside the parentheses opening at `open`, quotes respected.
inline std::string argumentsAt(const std::string& source, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < source.size(); ++i) {
        char c = source[i];
        if (c == '"') {
            for (++i; i < source.size() && source[i] != '"'; ++i)
                if (source[i] == '\\')
                    ++i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return source.substr(open + 1, i - open - 1);
        }
    }
    return {};
}

// The literals of `text` that stand whole: not joined to other text by "+"
// (a prefix or a suffix of a key made at run time is no key) nor compared.
inline std::vector<std::string> wholeLiterals(const std::string& text)
{
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
        auto before = text.find_last_not_of(" \t\n", std::size_t(it->position()) - (it->position() > 0 ? 1 : 0));
        auto after = text.find_first_not_of(" \t\n", std::size_t(it->position() + it->length()));
        bool joined = (it->position() > 0 && before != std::string::npos && text[before] == '+')
            || (after != std::string::npos && text[after] == '+');
        // Nor an operand of a comparison that picks the key.
        bool compared = (it->position() > 0 && before != std::string::npos && before > 0 && text[before] == '='
                            && (text[before - 1] == '=' || text[before - 1] == '!'))
            || (after != std::string::npos && after + 1 < text.size() && (text[after] == '=' || text[after] == '!')
                && text[after + 1] == '=');
        if (!joined && !compared && !(*it)[1].str().empty())
            found.push_back((*it)[1]);
    }
    return found;
}

// Every text a source hands to jv_localized: the literals of each call's
// argument (both sides of a choice), and those handed to a function of the
// file that localises its one text parameter (showState("key")).
inline std::set<std::string> localizedKeysOf(const std::string& source)
{
    std::set<std::string> keys;
    static const std::regex call(R"re(\bjv_localized\s*\()re");
    for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
        for (auto& key : wholeLiterals(argumentsAt(source, std::size_t(it->position() + it->length() - 1))))
            keys.insert(key);
    static const std::regex helper(
        R"re(\b(\w+)\s*\(\s*(?:const\s+)?(?:char\s*\*|std::string\s*&?|std::string_view)\s*(\w+)\s*\)\s*(?:const\s*)?\{)re");
    for (std::sregex_iterator it(source.begin(), source.end(), helper), end; it != end; ++it) {
        std::string name = (*it)[1], parameter = (*it)[2];
        if (name == "jv_localized")
            continue;
        auto body = source.substr(std::size_t(it->position() + it->length()), 2000);
        body = body.substr(0, body.find("\n}"));
        if (!std::regex_search(body, std::regex("\\bjv_localized\\s*\\(\\s*" + parameter + "\\b")))
            continue;
        std::regex use("\\b" + name + "\\s*\\(");
        for (std::sregex_iterator u(source.begin(), source.end(), use), uend; u != uend; ++u) {
            auto arguments = argumentsAt(source, std::size_t(u->position() + u->length() - 1));
            for (auto& key : wholeLiterals(arguments.substr(0, arguments.find(','))))
                keys.insert(key);
        }
    }
    return keys;
}

// Keys the sources under `folder` (relative to the source tree) name that
// the `language` table has no entry for.
inline std::set<std::string> keysMissingFrom(const std::string& language, const std::string& folder)
{
    const auto english = stringTableKeys("en");
    const auto table = language == "en" ? english : stringTableKeys(language);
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
        for (const auto& key : localizedKeysOf(source))
            if (!table.count(key))
                missing.insert(key);
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
            if (english.count((*it)[1]) && !table.count((*it)[1]))
                missing.insert((*it)[1]);
    }
    return missing;
}

} // namespace testsupport

#pragma once
// A desktop's reading of a desktop entry, written from the Desktop Entry
// rules alone so the app's writer is checked against an independent reader.

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// A desktop's reading of one entry: keys of one group (the [Desktop Entry]
// group, or an action's "Desktop Action ID") with their string escapes
// undone; a line outside "key=value" or before the first group fails, and
// so does a group that is absent.
inline std::optional<std::map<std::string, std::string>> readDesktopEntry(const std::string& text,
    const std::string& wanted = "Desktop Entry")
{
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line;
    bool anyGroup = false, group = false, found = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            anyGroup = true;
            group = line.substr(1, line.size() - 2) == wanted;
            if (group && found)
                return std::nullopt;
            found = found || group;
            continue;
        }
        auto eq = line.find('=');
        if (!anyGroup || eq == std::string::npos)
            return std::nullopt;
        if (!group)
            continue;
        if (keys.contains(line.substr(0, eq)))
            return std::nullopt;
        std::string raw = line.substr(eq + 1), value;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                value += raw[i];
                continue;
            }
            if (++i == raw.size())
                return std::nullopt;
            switch (raw[i]) {
            case 's': value += ' '; break;
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            case '\\': value += '\\'; break;
            default: return std::nullopt;
            }
        }
        keys[line.substr(0, eq)] = value;
    }
    if (!found)
        return std::nullopt;
    return keys;
}

// Exec's words: quoted words with '"', '`', '$' and '\' escaped inside;
// reserved characters outside quotes, or a field code other than "%%",
// fail (a launcher would expand or refuse them).
inline std::optional<std::vector<std::string>> execWords(const std::string& exec)
{
    static const std::string kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (c == ' ') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"') {
            for (++i; i < exec.size() && exec[i] != '"'; ++i) {
                if (exec[i] == '\\') {
                    if (++i == exec.size() || std::string("\"`$\\").find(exec[i]) == std::string::npos)
                        return std::nullopt;
                }
                if (exec[i] == '%') {
                    if (++i == exec.size() || exec[i] != '%')
                        return std::nullopt;
                }
                word += exec[i];
            }
            if (i == exec.size())
                return std::nullopt;
            continue;
        }
        if (kReserved.find(c) != std::string::npos)
            return std::nullopt;
        if (c == '%') {
            if (++i == exec.size() || exec[i] != '%')
                return std::nullopt;
        }
        word += c;
    }
    if (inWord)
        words.push_back(word);
    return words;
}

} // namespace testsupport

#pragma once
// JVDesktopEntry: the text of a freedesktop.org desktop entry that
// launches one program with fixed arguments. Every value is escaped the
// way the Desktop Entry rules read it back: string values turn "\\",
// newline, tab and carriage return into escapes (and a leading space into
// "\s"); every Exec argument is double-quoted with '"', '`', '$' and '\\'
// escaped inside and '%' doubled, so no text in a name or an argument can
// end its field, add an argument or become a field code.
//
//   JVDesktopEntry entry { .name = "Lamp", .icon = "/d/icon.png",
//       .program = "/usr/bin/kalvorsmart", .arguments = { "--open", url } };
//   std::string text = entry.text();

#include <string>
#include <string_view>
#include <vector>

struct JVDesktopEntry {
    // A launcher's extra action ("Desktop Action" group): the same program
    // with its own arguments. The id is made of letters, digits and '-'.
    struct Action {
        std::string id;
        std::string name;
        std::string icon;
        std::vector<std::string> arguments;
    };

    std::string name;
    std::string comment;
    std::string icon;
    std::string program;
    std::vector<std::string> arguments;
    std::vector<Action> actions;

    std::string text() const;

    // One string value, escaped.
    static std::string escapeValue(std::string_view value);
    // The Exec value (before string escaping): each word quoted.
    static std::string execLine(const std::string& program, const std::vector<std::string>& arguments);
    // Two lower-case hex digits a byte.
    static std::string hex(std::string_view key);
    // A file name for `key` made only of lower-case hex digits after `prefix`.
    static std::string fileNameFor(std::string_view prefix, std::string_view key);
};

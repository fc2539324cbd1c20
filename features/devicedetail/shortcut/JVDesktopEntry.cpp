/*
 * Turns a set of fields into the text of a launcher file. The main group comes first, then, if
 * there are actions, the list of their ids and one group for each. Command lines pass through two
 * layers, word quoting and then string escaping, while names, comments and icons need only the
 * second.
 */
#include "features/devicedetail/shortcut/JVDesktopEntry.h"

namespace {

std::string quotedExecWord(std::string_view word)
{
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace

std::string JVDesktopEntry::escapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        // Readers drop blanks after the '=', so only a leading space needs an escape.
        case ' ': out += i == 0 ? "\\s" : " "; break;
        default:
            // Other control characters have no escape: they cannot stay in one line.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                out += ' ';
            else
                out += c;
        }
    }
    return out;
}

std::string JVDesktopEntry::execLine(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string line = quotedExecWord(program);
    for (const auto& a : arguments)
        line += ' ' + quotedExecWord(a);
    return line;
}

std::string JVDesktopEntry::hex(std::string_view key)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned: a negative char would give a negative index into kDigits.
    // The key "a-" becomes "612d".
    for (unsigned char c : key) {
        out += kDigits[c >> 4];
        out += kDigits[c & 0xf];
    }
    return out;
}

std::string JVDesktopEntry::fileNameFor(std::string_view prefix, std::string_view key)
{
    return std::string(prefix) + hex(key) + ".desktop";
}

std::string JVDesktopEntry::text() const
{
    std::string out = "[Desktop Entry]\n"
                      "Type=Application\n"
                      "Version=1.0\n";
    out += "Name=" + escapeValue(name) + "\n";
    if (!comment.empty())
        out += "Comment=" + escapeValue(comment) + "\n";
    if (!icon.empty())
        out += "Icon=" + escapeValue(icon) + "\n";
    // Quoting comes first and escaping second, since a reader undoes them in the opposite order.
    // The argument a$b is quoted as "a\$b" and stands in the file as "a\\$b".
    out += "Exec=" + escapeValue(execLine(program, arguments)) + "\n";
    out += "Terminal=false\n"
           "StartupNotify=false\n";
    if (actions.empty())
        return out;
    out += "Actions=";
    // The ids are written as they are, here and in the group headings below, and the two must
    // match for a launcher to find the group.
    for (const auto& a : actions)
        out += a.id + ";";
    out += "\n";
    for (const auto& a : actions) {
        out += "\n[Desktop Action " + a.id + "]\n";
        out += "Name=" + escapeValue(a.name) + "\n";
        if (!a.icon.empty())
            out += "Icon=" + escapeValue(a.icon) + "\n";
        out += "Exec=" + escapeValue(execLine(program, a.arguments)) + "\n";
    }
    return out;
}

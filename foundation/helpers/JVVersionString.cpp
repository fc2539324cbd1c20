#include "foundation/helpers/JVVersionString.h"

#include <vector>

#include "foundation/helpers/JVTextScan.h"

namespace {

std::vector<std::string> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string removeAll(std::string text, std::string_view what)
{
    for (std::size_t at; (at = text.find(what)) != std::string::npos;)
        text.erase(at, what.size());
    return text;
}

int compareVersions(std::string_view a, std::string_view b)
{
    if (a == b)
        return 0;
    auto partsA = split(a, "-");
    auto partsB = split(b, "-");
    auto releaseA = split(partsA[0], ".");
    auto releaseB = split(partsB[0], ".");
    while (releaseA.size() < releaseB.size())
        releaseA.emplace_back("0");
    while (releaseB.size() < releaseA.size())
        releaseB.emplace_back("0");
    for (std::size_t i = 0; i < releaseA.size(); ++i) {
        auto x = jvtext::leadingInt64(releaseA[i]);
        auto y = jvtext::leadingInt64(releaseB[i]);
        if (x != y)
            return x > y ? 1 : -1;
    }
    const bool tagA = partsA.size() == 2;
    const bool tagB = partsB.size() == 2;
    if (!tagA && !tagB)
        return 0;
    if (!tagA)
        return 1;
    if (!tagB)
        return -1;
    auto strip = [](const std::string& tag) { return removeAll(removeAll(jvtext::asciiLowercase(tag), "rc."), "beta."); };
    return compareVersions(strip(partsA[1]), strip(partsB[1]));
}

} // namespace

JVVersionString::JVVersionString(const Value& text)
{
    if (const std::string* s = text.asString())
        m_text = *s;
}

JVVersionString::JVVersionString(std::u16string_view characters)
    : m_text(jvtext::fromUTF16(characters))
{
}

std::size_t JVVersionString::length() const
{
    return jvtext::toUTF16(m_text).size();
}

char16_t JVVersionString::characterAtIndex(std::size_t index) const
{
    auto units = jvtext::toUTF16(m_text);
    return index < units.size() ? units[index] : u'\0';
}

int JVVersionString::compareToVersion(std::string_view other) const
{
    return compareVersions(m_text, other);
}

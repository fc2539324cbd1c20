#pragma once
// JVVersionString: a text that compares as a dotted version number.
//
// Numbers are compared part by part ("1.10" > "1.9", "1.2" == "1.2.0"). A
// release ranks above its pre-releases ("2.0-beta.1" < "2.0"); two
// pre-release tags compare by what is left after "rc." and "beta." are
// removed, case aside. A text with more than one "-" has no tag at all.
//
//   if (JVVersionString::versionWithString(cadv).compareToVersion("1.0.1") == 1) ...
//
// Everywhere else it is just its text. Thread-safety: a plain value.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

class JVVersionString {
public:
    static JVVersionString versionWithString(const Value& text) { return JVVersionString(text); }

    JVVersionString() = default;
    // initWithString: keeps the text when `text` is a text, else stays empty.
    explicit JVVersionString(const Value& text);
    // initWithCharactersNoCopy:length:freeWhenDone: — the value keeps its own copy.
    explicit JVVersionString(std::u16string_view characters);

    const std::string& string() const { return m_text; }
    // In UTF-16 code units, like the platform's strings.
    std::size_t length() const;
    char16_t characterAtIndex(std::size_t index) const;

    // True for an equal text.
    bool isEqual(std::string_view other) const { return m_text == other; }
    bool isEqual(const JVVersionString& other) const { return this == &other || m_text == other.m_text; }

    // -1, 0 or 1 as this version is older than, the same as or newer than `other`.
    int compare(std::string_view other) const { return compareToVersion(other); }
    int compareToVersion(std::string_view other) const;
    int compareToVersion(const JVVersionString& other) const { return compareToVersion(other.m_text); }

private:
    std::string m_text;
};

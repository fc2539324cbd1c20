#pragma once
// UITextInputMode: the keyboard a text arrives from, as far as a field can
// tell. There is one keyboard on this platform, the system's, so the mode
// is read from what it typed: text holding emoji comes from the emoji
// keyboard ("emoji"); anything else, and a deletion, from the user's
// language keyboard (the current locale's language, "en" if it has none).
// A field's delegate reads textInputMode() while it is asked about a change.
//
//   if (field.textInputMode().primaryLanguage == "emoji") return false;
//
// Thread-safety: pure functions.

#include <string>
#include <string_view>

struct UITextInputMode {
    static constexpr const char* kEmoji = "emoji";

    std::string primaryLanguage;

    static UITextInputMode forInsertedText(std::string_view text);
    // The text has an emoji in it: a pictograph shown as emoji, or one made
    // so by the emoji variation selector, a keycap, a skin tone, a flag or a tag.
    // Text symbols such as "©" or "™" are not emoji.
    static bool containsEmoji(std::string_view text);
};

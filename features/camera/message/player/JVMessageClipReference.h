#pragma once
// JVMessageClipReference: a message clip's reference taken apart for the
// player, and the times the player shows.
//
//   auto ref = JVMessageClipReference::split("https://h/ipc/clips/7@Key0123");
//   // ref.url "https://h/ipc/clips/7", ref.key "Key0123"
//
// The address is the text before the first "@" and the key the text after
// the last one; a text without "@" is a plain address with no key.
//
// Thread-safety: pure functions; any thread.

#include <cstdint>
#include <string>
#include <string_view>

struct JVMessageClipReference {
    std::string url;
    std::string key;

    static JVMessageClipReference split(std::string_view reference);
    // "m:ss" of milliseconds, whole seconds rounded up (75 s read 1:15).
    static std::string timeText(std::uint64_t milliseconds);
};

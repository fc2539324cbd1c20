#pragma once
// The kinds of analytics events, carried as suffixes of the event name from
// the caller to the processing, which strips them before storage.

#include <string>
#include <string_view>

namespace JVAPMKind {
inline constexpr std::string_view kStart = ".@?!#onstart";
inline constexpr std::string_view kTrack = ".@?!#ontrack";
inline constexpr std::string_view kFinish = ".@?!#onfinish";
inline constexpr std::string_view kCompress = ".@?!#compress";
inline constexpr std::string_view kAutoTrack = ".@?!#autotrack";

inline bool has(std::string_view name, std::string_view suffix) { return name.ends_with(suffix); }
inline std::string strip(std::string_view name, std::string_view suffix)
{
    return std::string(name.ends_with(suffix) ? name.substr(0, name.size() - suffix.size()) : name);
}
} // namespace JVAPMKind

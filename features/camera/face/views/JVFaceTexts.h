#pragma once
// The face screens' texts built from localised words: a localised text is
// only ever filled, never handed to printf, so a translation's stray "%"
// prints as itself. "%@", "%d", "%ld", "%lu" take the next value; "%1$@"
// style names the value by number; "%%" is one "%".
//
//   jvFaceFill(jv_localized("ipc_ai_fr_message_content"), { "3" });   // "3 new faces ..."
//   jvFaceTime("1767000000", "HH:mm:ss");                              // local time of day
//
// Thread-safety: any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

std::string jvFaceFill(std::string_view format, const std::vector<std::string>& values);
// Seconds since 1970 in the device's time zone; text that is no number reads as 0.
std::string jvFaceTime(std::int64_t seconds, std::string_view format);
std::string jvFaceTime(const std::string& seconds, std::string_view format);
// A person's name, or the "unnamed" text.
std::string jvFaceNameOrUnnamed(const std::string& name);

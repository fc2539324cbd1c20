#pragma once
// JVAppVersion: app version texts compared part by part ("1.10.0" is newer
// than "1.9.3"), so an offer is judged by its number, never by whether one
// text happens to contain the other. A part counts by its leading digits;
// missing parts count as 0 ("2.1" equals "2.1.0").
//
//   JVAppVersion::isNewer("2.0.1", "2.0.0");   // true
//
// Thread-safety: pure functions.

#include <string_view>

namespace JVAppVersion {

// -1, 0 or 1 as `a` is older than, equal to or newer than `b`.
int compare(std::string_view a, std::string_view b);
// True when `offered` is a real version (at least one digit) newer than `own`.
bool isNewer(std::string_view offered, std::string_view own);

} // namespace JVAppVersion

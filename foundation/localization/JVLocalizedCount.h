#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A count's text: the key's "_one" form for one where a table has it, with
// the count put in place of its first "%@", "%ld" or "%d" (as text: the
// translation is never used as a format, so one that changed or added a
// conversion shows as written rather than crash).
std::string jv_localizedCount(std::string_view key, std::int64_t count);

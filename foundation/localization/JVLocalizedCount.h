#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A count's text: the key's "_one" form for one where a table has it, with
// the count put in place of its "%@" or "%d".
std::string jv_localizedCount(std::string_view key, std::int64_t count);

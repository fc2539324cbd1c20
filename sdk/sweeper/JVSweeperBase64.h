#pragma once
// The laser module's lenient Base64: the standard alphabet, every other
// character skipped (line breaks, spaces), padding optional. nullopt when
// what is left cannot be Base64 (one character over a group of four, or a
// "=" followed by more data).
//
//   auto bytes = jv_sweeperBase64Decode("AAEC\nAw==");   // 00 01 02 03
//
// Thread-safety: pure; any thread.

#include <optional>
#include <string_view>

#include "platform/foundation/Bytes.h"

std::optional<Bytes> jv_sweeperBase64Decode(std::string_view text);

#pragma once
// The parser of string tables (".strings" files), the format of every
// localised text in a bundle:
//
//   /* Shown on the login button */
//   "login_title" = "Sign in";
//   // line comments too
//   "quote" = "She said \"hi\"\n";
//   "caf\U00E9" = "café";
//   plain_key = plain_value;
//
// UTF-8 (with or without a byte-order mark) and UTF-16 (either byte order,
// with a mark or recognisable by its zero bytes) are read; a table written
// as an XML or binary property list of strings is accepted too. A later
// entry with the same key replaces an earlier one.
//
// Malformed input (an unterminated string or comment, a missing ';', text in
// a bad encoding) gives nullopt: the caller treats the table as empty and
// never sees half a table.

#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

using StringsTable = std::map<std::string, std::string, std::less<>>;

std::optional<StringsTable> parseStringsFile(const Bytes& data);

#pragma once
// Home and room names as the cloud keeps them: rid of bidi controls,
// trimmed of white space and line breaks, not empty, at most kLimit
// characters (the cloud refuses longer ones). Screens read the name from their model and pass it here
// before any call.
//
//   auto name = JVFamilyNames::checked(typed);
//   if (!name) return failure(name.error());
//
// Pure functions; any thread.

#include <cstddef>
#include <string>

#include "platform/foundation/NSError.h"

namespace JVFamilyNames {

inline constexpr std::size_t kLimit = 25;

std::string trimmed(const std::string& text);
// Characters (code points) of UTF-8 text.
std::size_t length(const std::string& text);
// The trimmed name, or kNameEmpty / kNameTooLong with the text a user reads.
Result<std::string> checked(const std::string& text);

} // namespace JVFamilyNames

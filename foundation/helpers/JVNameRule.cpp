#include "foundation/helpers/JVNameRule.h"

#include "platform/foundation/Utf8.h"

namespace JVNameRule {

bool isBlank(std::string_view name)
{
    return name.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool fits(std::string_view name)
{
    return utf8CharacterCount(name) <= kMaxCharacters;
}

} // namespace JVNameRule

#include "features/family/biz/JVFamilyNames.h"

#include "features/family/biz/JVFamilyErrors.h"

namespace JVFamilyNames {

std::string trimmed(const std::string& text)
{
    constexpr const char* kSpace = " \t\r\n\v\f";
    auto first = text.find_first_not_of(kSpace);
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

std::size_t length(const std::string& text)
{
    std::size_t characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80;
    return characters;
}

Result<std::string> checked(const std::string& text)
{
    std::string name = trimmed(text);
    if (name.empty())
        return std::unexpected(JVFamilyErrors::make(JVFamilyErrors::kNameEmpty, "a name is needed"));
    if (length(name) > kLimit)
        return std::unexpected(JVFamilyErrors::make(JVFamilyErrors::kNameTooLong,
            "a name has at most " + std::to_string(kLimit) + " characters"));
    return name;
}

} // namespace JVFamilyNames

#include "features/family/biz/JVFamilyNames.h"

#include "features/family/biz/JVFamilyErrors.h"
#include "foundation/helpers/JVNameRule.h"
#include "foundation/localization/NSStringJVLocalized.h"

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
    std::string name = trimmed(JVNameRule::withoutBidiControls(text));
    if (name.empty())
        return std::unexpected(JVFamilyErrors::make(JVFamilyErrors::kNameEmpty, jv_localized("device_name_is_null")));
    if (length(name) > kLimit)
        return std::unexpected(
            JVFamilyErrors::make(JVFamilyErrors::kNameTooLong, jv_localized("jv_modify_device_name_length_limit")));
    return name;
}

} // namespace JVFamilyNames

#include "sdk/activator/JVRegisterString.h"

namespace {

bool registerStringCharactersFit(std::string_view text)
{
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

} // namespace

std::optional<JVRegisterString> JVRegisterString::parse(std::string_view text)
{
    if (text.size() != kLength || !registerStringCharactersFit(text))
        return std::nullopt;
    return JVRegisterString { std::string(text.substr(0, 2)), std::string(text.substr(2, 8)),
        std::string(text.substr(10, 4)) };
}

std::string JVRegisterString::tokenOf(std::string_view text)
{
    if (text.size() != kLength)
        return {};
    return std::string(text.substr(2, 8));
}

std::optional<JVRegisterString> JVRegisterString::fromParts(std::string region, std::string token, std::string secret)
{
    if (region.size() != 2 || token.size() != 8 || secret.size() != 4)
        return std::nullopt;
    return parse(region + token + secret);
}

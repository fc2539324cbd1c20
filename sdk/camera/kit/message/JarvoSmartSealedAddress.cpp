/*
 * Splits and checks the text in one pass, and copies the two parts only once every test has
 * passed.
 */
#include "sdk/camera/kit/message/JarvoSmartSealedAddress.h"

#include <algorithm>

std::optional<JarvoSmartSealedAddress> JarvoSmartSealedAddress::parse(std::string_view text)
{
    auto at = text.find('@');
    // Searching again after the first "@" turns away "a@b@c", where the split would be ambiguous.
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos)
        return std::nullopt;
    std::string_view address = text.substr(0, at), key = text.substr(at + 1);
    constexpr std::string_view scheme = "https://";
    if (!address.starts_with(scheme) || address.size() == scheme.size())
        return std::nullopt;
    if (key.size() < 16 || key.size() > 64
        || !std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           }))
        return std::nullopt;
    return JarvoSmartSealedAddress { std::string(address), std::string(key) };
}

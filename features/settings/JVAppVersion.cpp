/*
 * Splits each version text at its dots into numbers and compares the numbers from left to right;
 * the first difference decides. Both public functions rest on the same splitting, so unusual text
 * is read alike on either side of a comparison.
 */
#include "features/settings/JVAppVersion.h"

#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint64_t> versionParts(std::string_view text)
{
    std::vector<std::uint64_t> parts;
    std::size_t at = 0;
    // The test includes the end position so that an empty last piece is still read: "2." gives 2
    // and 0. For an empty text the single 0 is dropped below.
    while (at <= text.size()) {
        std::size_t dot = text.find('.', at);
        std::string_view piece = text.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
        std::uint64_t number = 0;
        // Stops at the first character that is no digit: "3b2" counts as 3, "b2" as 0.
        for (char c : piece) {
            if (c < '0' || c > '9')
                break;
            // Saturate: a part this long is no version anyone ships.
            number = number > 100000000000ULL ? number : number * 10 + std::uint64_t(c - '0');
        }
        parts.push_back(number);
        if (dot == std::string_view::npos)
            break;
        at = dot + 1;
    }
    // Trailing zeros are dropped, so "2.1.0" becomes 2, 1, and "0.0" becomes an empty list.
    while (!parts.empty() && parts.back() == 0)
        parts.pop_back();
    return parts;
}

bool hasDigit(std::string_view text)
{
    for (char c : text)
        if (c >= '0' && c <= '9')
            return true;
    return false;
}

} // namespace

int JVAppVersion::compare(std::string_view a, std::string_view b)
{
    auto left = versionParts(a);
    auto right = versionParts(b);
    std::size_t n = std::max(left.size(), right.size());
    // For "1.10.0" and "1.9.3" the first parts are equal; then 10 against 9 returns 1, and the 3
    // is never looked at.
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t l = i < left.size() ? left[i] : 0;
        std::uint64_t r = i < right.size() ? right[i] : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

bool JVAppVersion::isNewer(std::string_view offered, std::string_view own)
{
    return hasDigit(offered) && compare(offered, own) > 0;
}

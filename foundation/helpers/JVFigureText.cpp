#include "foundation/helpers/JVFigureText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {
// Hundredths of a written figure: a float would lose the last digits of a
// large disk. Digits past the second decimal are dropped as the text shows none.
std::uint64_t hundredths(const std::string& figure)
{
    // A figure below nothing holds nothing.
    if (figure.find('-') != std::string::npos)
        return 0;
    std::uint64_t whole = 0;
    int decimals = -1;
    for (char c : figure) {
        if (c == '.') {
            decimals = 0;
        } else if (c >= '0' && c <= '9' && decimals < 2) {
            if (whole > (UINT64_MAX - 9) / 10)
                return UINT64_MAX;
            whole = whole * 10 + std::uint64_t(c - '0');
            if (decimals >= 0)
                ++decimals;
        }
    }
    for (decimals = std::max(decimals, 0); decimals < 2; ++decimals)
        whole = whole > UINT64_MAX / 10 ? UINT64_MAX : whole * 10;
    return whole;
}
} // namespace

std::string jv_figure_left(const std::string& total, const std::string& used, const std::string& unit)
{
    std::uint64_t t = hundredths(total), u = hundredths(used);
    std::uint64_t left = t > u ? t - u : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%llu.%02llu", static_cast<unsigned long long>(left / 100),
        static_cast<unsigned long long>(left % 100));
    return text + unit;
}

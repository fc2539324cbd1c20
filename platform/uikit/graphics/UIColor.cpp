/*
 * Every factory ends in the one constructor, which clamps the components to 0 to 1, so parsing,
 * mixing and alpha changes cannot yield an out-of-range colour. Deriving methods return new
 * objects, which lets each named colour be one shared instance. argb() packs the components back
 * into bytes, and description() prints that value.
 */
#include "platform/uikit/graphics/UIColor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

JV_REGISTER_CLASS(UIColor);

namespace {
// NaN needs its own test because std::clamp would pass it through.
double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }
}

UIColor::UIColor(double red, double green, double blue, double alpha)
    : m_red(clamp01(red)), m_green(clamp01(green)), m_blue(clamp01(blue)), m_alpha(clamp01(alpha))
{
}

UIColorPtr UIColor::colorWithRed(double r, double g, double b, double a) { return std::make_shared<UIColor>(r, g, b, a); }
UIColorPtr UIColor::colorWithWhite(double w, double a) { return std::make_shared<UIColor>(w, w, w, a); }

UIColorPtr UIColor::colorWithHex(std::uint32_t rgb, double alpha)
{
    return colorWithRed(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

// Takes 3, 6 or 8 hex digits with or without a leading '#', and returns null for anything else.
UIColorPtr UIColor::colorWithHexString(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6 && text.size() != 8)
        return nullptr;
    std::uint32_t v = 0;
    for (char ch : text) {
        if (!std::isxdigit(static_cast<unsigned char>(ch)))
            return nullptr;
        // At most eight digits get here, which just fill 32 bits, so v cannot overflow.
        v = v * 16 + std::uint32_t(std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : std::tolower(ch) - 'a' + 10);
    }
    if (text.size() == 3) {
        // Multiplying by 17 doubles a digit: 8 becomes 136, which is 0x88, so "F80" reads as
        // "FF8800".
        std::uint32_t r = (v >> 8) & 0xF, g = (v >> 4) & 0xF, b = v & 0xF;
        return colorWithHex((r * 17) << 16 | (g * 17) << 8 | b * 17);
    }
    // Alpha comes first in the eight-digit form, the same order description() prints: "80FF0000"
    // is red at 128/255.
    if (text.size() == 8)
        return colorWithHex(v & 0xFFFFFF, ((v >> 24) & 0xFF) / 255.0);
    return colorWithHex(v);
}

// The static is built on the first call, once even if several threads race, and each later call
// returns the same object.
#define JV_FIXED_COLOR(name, r, g, b, a)                                      \
    UIColorPtr UIColor::name()                                                \
    {                                                                         \
        static const UIColorPtr color = std::make_shared<UIColor>(r, g, b, a); \
        return color;                                                         \
    }
JV_FIXED_COLOR(blackColor, 0, 0, 0, 1)
JV_FIXED_COLOR(whiteColor, 1, 1, 1, 1)
JV_FIXED_COLOR(clearColor, 0, 0, 0, 0)
JV_FIXED_COLOR(redColor, 1, 0, 0, 1)
JV_FIXED_COLOR(greenColor, 0, 1, 0, 1)
JV_FIXED_COLOR(blueColor, 0, 0, 1, 1)
JV_FIXED_COLOR(grayColor, 0.5, 0.5, 0.5, 1)
JV_FIXED_COLOR(lightGrayColor, 2.0 / 3, 2.0 / 3, 2.0 / 3, 1)
JV_FIXED_COLOR(darkGrayColor, 1.0 / 3, 1.0 / 3, 1.0 / 3, 1)
JV_FIXED_COLOR(orangeColor, 1, 0.5, 0, 1)
JV_FIXED_COLOR(yellowColor, 1, 1, 0, 1)
JV_FIXED_COLOR(systemBlueColor, 0, 122 / 255.0, 1, 1)
JV_FIXED_COLOR(labelColor, 0, 0, 0, 1)
JV_FIXED_COLOR(placeholderColor, 199 / 255.0, 199 / 255.0, 205 / 255.0, 1)
#undef JV_FIXED_COLOR

UIColorPtr UIColor::colorWithAlphaComponent(double alpha) const { return colorWithRed(m_red, m_green, m_blue, alpha); }

UIColorPtr UIColor::interpolatedTo(const UIColor& o, double t) const
{
    // t is not limited here; going from 0.2 to 0.6 with t = 3 gives 1.4, which the constructor
    // clamps to 1.
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return colorWithRed(mix(m_red, o.m_red), mix(m_green, o.m_green), mix(m_blue, o.m_blue), mix(m_alpha, o.m_alpha));
}

std::uint32_t UIColor::argb() const
{
    // Rounds to nearest, so 0.5 becomes 128. Clamped components stay within 255 and cannot spill
    // into the next byte.
    auto byte = [](double v) { return std::uint32_t(std::lround(v * 255)); };
    return byte(m_alpha) << 24 | byte(m_red) << 16 | byte(m_green) << 8 | byte(m_blue);
}

bool UIColor::isEqual(const UIColor& o) const
{
    // Far finer than a byte step, so two colours with the same argb() may still be unequal.
    constexpr double eps = 1e-9;
    return std::abs(m_red - o.m_red) < eps && std::abs(m_green - o.m_green) < eps && std::abs(m_blue - o.m_blue) < eps
        && std::abs(m_alpha - o.m_alpha) < eps;
}

std::string UIColor::description() const
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%08X", unsigned(argb()));
    return buf;
}

bool UIColorEqual(const UIColorPtr& a, const UIColorPtr& b)
{
    // Two nulls are equal; a null and a colour are not.
    if (!a || !b)
        return !a && !b;
    return a->isEqual(*b);
}

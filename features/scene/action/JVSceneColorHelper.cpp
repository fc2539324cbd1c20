/*
 * Builds fixed-width hexadecimal colour texts and converts between hex, RGB and HSV. Writing rests
 * on getHexByDecimal, whose padded parts the other encoders join; reading goes through rgbBytes,
 * which rejects malformed text before a colour is made from it. White light takes a longer path: a
 * temperature becomes an RGB text, that text is parsed back into hue and saturation, and the
 * requested brightness then replaces the computed one. No state is kept between calls.
 */
#include "features/scene/action/JVSceneColorHelper.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace {

int channel(double value) { return int(std::clamp(std::trunc(value), 0.0, 255.0)); }

std::string trimmedUpper(const std::string& text)
{
    auto first = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    auto last = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    // For blank text the forward search stops at the end and the backward one at the beginning, so
    // the range would be reversed; the comparison yields an empty string instead.
    std::string out = first < last ? std::string(first, last) : std::string();
    for (auto& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The red, green and blue bytes of a text, when it has them.
std::optional<std::array<int, 3>> rgbBytes(const std::string& text)
{
    std::string hex = trimmedUpper(text);
    if (hex.size() <= 5)
        return std::nullopt;
    if (hex.starts_with("0X"))
        hex.erase(0, 2);
    if (hex.starts_with("#"))
        hex.erase(0, 1);
    if (hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    // With only hex digits left, std::stoi below cannot throw.
    if (!std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    std::array<int, 3> out {};
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = std::stoi(hex.substr(i * 2, 2), nullptr, 16);
    return out;
}

std::array<double, 3> hsvOfRgb(double r, double g, double b)
{
    double top = std::max({ r, g, b }), low = std::min({ r, g, b }), span = top - low;
    double h = 0;
    // Grey has no hue, so it stays 0 and the division by a zero span is avoided.
    if (span > 0) {
        if (top == r)
            h = std::fmod((g - b) / span, 6.0);
        else if (top == g)
            h = (b - r) / span + 2;
        else
            h = (r - g) / span + 4;
        h /= 6;
        // Red on top with more blue than green gives a negative angle: (1, 0, 0.5) yields -0.5 /
        // 6, which wraps to about 0.917.
        if (h < 0)
            h += 1;
    }
    return { h, top > 0 ? span / top : 0, top };
}

} // namespace

std::string JVSceneColorHelper::getHexByDecimal(std::int64_t value, std::int64_t num)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::uint64_t rest = std::uint64_t(std::max<std::int64_t>(0, value));
    std::string out;
    // Digits come out lowest first, hence the insertion at the front. Zero and negative values
    // produce none here and are made up of padding alone.
    for (int i = 0; i < 9 && rest > 0; ++i, rest /= 16)
        out.insert(out.begin(), kDigits[rest % 16]);
    // Padding never shortens: 256 with two digits asked gives "100", so callers that join parts
    // must keep each one within its width or the later parts shift.
    if (std::int64_t(out.size()) < num)
        out.insert(0, std::size_t(num) - out.size(), '0');
    return out;
}

std::string JVSceneColorHelper::rgbHexWithRed_green_blue(std::int64_t red, std::int64_t green, std::int64_t blue)
{
    return getHexByDecimal(red, 2) + getHexByDecimal(green, 2) + getHexByDecimal(blue, 2);
}

std::string JVSceneColorHelper::rgbHexWithRed_green_blue_alpha(std::int64_t red, std::int64_t green, std::int64_t blue,
    std::int64_t alpha)
{
    return rgbHexWithRed_green_blue(red, green, blue) + getHexByDecimal(alpha, 2);
}

std::string JVSceneColorHelper::encodeNewHsvWithH(std::int64_t h, std::int64_t s, std::int64_t v)
{
    return getHexByDecimal(h, 4) + getHexByDecimal(s, 4) + getHexByDecimal(v, 4);
}

std::string JVSceneColorHelper::rgbhlsvWithR(std::int64_t r, std::int64_t g, std::int64_t b, std::int64_t hh, std::int64_t hl,
    std::int64_t ss, std::int64_t vv)
{
    std::string out;
    for (auto part : { r, g, b, hh, hl, ss, vv })
        out += getHexByDecimal(part, 2);
    return out;
}

UIColorPtr JVSceneColorHelper::colorWithHexString(const std::string& text)
{
    auto rgb = rgbBytes(text);
    if (!rgb)
        return UIColor::clearColor();
    return UIColor::colorWithRed((*rgb)[0] / 255.0, (*rgb)[1] / 255.0, (*rgb)[2] / 255.0, 1);
}

std::array<double, 3> JVSceneColorHelper::hsvWithRgb(const std::string& hex)
{
    auto colour = colorWithHexString(hex);
    return hsvOfRgb(colour->red(), colour->green(), colour->blue());
}

std::string JVSceneColorHelper::rgbWithBright(std::int64_t, std::int64_t temp)
{
    // The kelvin product is whole; the rest runs in single precision.
    float kelvin = float(temp * 6500) / 1000.0f + 2500.0f;
    // In hundreds of kelvin: temp 0 gives 25, temp 1000 gives 90.
    float t = kelvin / 100.0f;
    auto curve = [](double a, double b, double c, float from) {
        double x = std::trunc(double(from));
        return a + b * x + c * std::log(x);
    };
    int red = 255, green = 0, blue = 0;
    // Below 66 red stays full and green and blue follow the curves; from 66 on blue is full and
    // red falls instead. For temp 0, green is 162 and blue 70, so the text is "FFA246".
    if (t < 66) {
        green = channel(curve(-155.25485562709179, -0.44596950469579133, 104.49216199393888, t - 2));
        blue = t <= 20 ? 0 : channel(curve(-254.76935184120902, 0.8274096064007395, 115.67994401066147, t - 10));
    } else {
        red = channel(curve(351.97690566805693, 0.114206453784165, -40.25366309332127, t - 55));
        green = channel(curve(325.4494125711974, 0.07943456536662342, -28.0852963507957, t - 50));
        blue = 255;
    }
    return rgbHexWithRed_green_blue(red, green, blue);
}

std::array<double, 3> JVSceneColorHelper::hsvWithBright(std::int64_t bright, std::int64_t temp)
{
    auto white = hsvWithRgb(rgbWithBright(bright, temp));
    // Only hue and saturation come from the white; its own brightness is dropped. The quotient is
    // not clamped here, rgbOfHue does that for hsvColorWithBright.
    return { white[0], white[1], double(bright) / 1000.0 };
}

UIColorPtr JVSceneColorHelper::hsvColorWithBright(std::int64_t bright, std::int64_t temp)
{
    auto hsv = hsvWithBright(bright, temp);
    auto rgb = rgbOfHue(hsv[0], hsv[1], hsv[2]);
    return UIColor::colorWithRed(rgb[0], rgb[1], rgb[2], 1);
}

std::array<double, 3> JVSceneColorHelper::rgbOfHue(double h, double s, double v)
{
    h = std::clamp(h, 0.0, 1.0);
    s = std::clamp(s, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    // The remainder folds a hue of 1 back to sector 0, so both ends of the range give the same
    // red.
    double hh = std::fmod(h * 6.0, 6.0);
    int sector = int(hh);
    double f = hh - sector, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 1: return { q, v, p };
    case 2: return { p, v, t };
    case 3: return { p, q, v };
    case 4: return { t, p, v };
    case 5: return { v, p, q };
    default: return { v, t, p };
    }
}
